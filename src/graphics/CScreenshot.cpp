/*
 * Writes a page to disk twice, once through CImage's own format and once as a PNG. Save clears the
 * results of the previous call, copies the page and its palette, then tries the two files
 * independently, so a failure of the first does not stop the second. The outcome stays in the
 * members until the next Save, with the two failure texts joined by a semicolon.
 */
#include "graphics/CScreenshot.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "graphics/PngExport.h"
#include "platform/File.h"
#include "platform/Png.h"

CScreenshot::CScreenshot(std::string igfPath, std::string prefix)
    : igfPath(std::move(igfPath)), prefix(std::move(prefix)) {}

std::string CScreenshot::PngName(const std::string& prefix, const std::tm& when, int n) {
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                  when.tm_hour, when.tm_min, when.tm_sec);
    std::string name = prefix + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    return name + ".png";
}

std::tm CScreenshot::Now() {
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);  // one thread: the static result is not shared
    // Without a local time the zeroed tm makes the stamp -19000100-000000.
    return local ? *local : std::tm{};
}

bool CScreenshot::Save(CGfxPage& page, const std::tm& when) {
    igfSaved = false;
    pngPath.clear();
    error.clear();
    CImage image(page.GetWidth(), page.GetHeight(), page.GetDepth());
    image.GetImage(&page, 0, 0);
    CPalette palette;
    palette.SetSize(256);
    page.GetPalette(palette);

    // Replaced each time, but never through a link someone put in its place.
    igfSaved = image.Save(igfPath.c_str(), false, &palette, plat::kFileReplace) != 0;
    if (!igfSaved) error = igfPath + " could not be written (the log says why)";

    std::vector<uint8_t> rgb, png;
    std::string reason;
    // Pages up to 8 bits hold indices and need the palette; deeper ones carry their colours
    // themselves.
    if (!ImageToRgb(image, image.GetDepth() <= 8 ? &palette : nullptr, rgb) ||
        !plat::EncodePngRgb(image.GetWidth(), image.GetHeight(), rgb.data(), png, reason)) {
        if (reason.empty()) reason = "the page has no pixels to convert";
    } else {
        const size_t slash = igfPath.find_last_of("/\\");
        // Keeps the separator: "a/shot.igf" gives "a/", and a bare file name gives no folder at
        // all.
        const std::string folder = slash == std::string::npos ? "" : igfPath.substr(0, slash + 1);
        // A new file each time: a name already taken (by anything) goes on to the next.
        reason = "every name for this second is taken";
        // Only a taken name moves on to the next n; the first write attempt ends the loop whether
        // it worked or not.
        for (int n = 1; n <= kMaxShotsPerSecond; ++n) {
            std::string candidate = folder + PngName(prefix, when, n);
            if (plat::PathExists(candidate.c_str())) continue;
            if (plat::WriteWholeFile(candidate.c_str(), plat::kFileCreateNew, png.data(), png.size(), reason))
                pngPath = candidate;
            else
                reason = candidate + ": " + reason;
            break;
        }
    }
    if (pngPath.empty()) {
        LogError("CScreenshot::Save: no PNG written: %s. Check the folder and its free space.", reason.c_str());
        error += std::string(error.empty() ? "" : "; ") + "no PNG: " + reason;
    }
    return igfSaved && !pngPath.empty();
}
