// The log channel in the browser: the page's console is the viewer (no sockets there). The
// viewer's own side does not exist in a page.
#include <emscripten.h>

#include <string>

#include "platform/LogChannel.h"

namespace plat {
namespace {

// clang-format off
EM_JS(void, ConsoleLog, (const char* text), { console.log(UTF8ToString(text)); });
// clang-format on

}  // namespace

bool SendToViewer(const char* text, size_t sizeWithZero) {
    if (!text || sizeWithZero == 0) return false;
    ConsoleLog(std::string(text, sizeWithZero - 1).c_str());
    return true;
}

std::string ViewerSocketPath() { return ""; }

int OpenViewerSocket(std::string& error) {
    error = "a web page cannot be a log viewer: the log lines are in the browser's console";
    return -1;
}

ViewerReceive ReceiveViewerMessage(int, std::string&, int) { return ViewerReceive::Failed; }

void CloseViewerSocket(int) {}

}  // namespace plat
