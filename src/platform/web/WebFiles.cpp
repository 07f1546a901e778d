// A file the player should keep (a screenshot) leaves the page's in-memory file system as a
// download, under its own name.
#include <emscripten.h>

#include "platform/web/WebBackend.h"

namespace plat::web {
namespace {

// clang-format off
EM_JS(void, DownloadFile, (const char* path), {
    var name = UTF8ToString(path);
    var bytes;
    try { bytes = FS.readFile(name); } catch (e) { console.warn('TRN6: cannot offer ' + name + ': ' + e); return; }
    var type = name.toLowerCase().endsWith('.png') ? 'image/png' : 'application/octet-stream';
    var url = URL.createObjectURL(new Blob([bytes], {type: type}));
    var link = document.createElement('a');
    link.href = url;
    link.download = name.substring(name.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
});
// clang-format on

}  // namespace

void OfferDownload(const char* path) { DownloadFile(path); }

}  // namespace plat::web
