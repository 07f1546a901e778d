/*
 * Opens a window's typeface through the active backend, falling back to the built-in face when the
 * backend has no opener or finds none.
 */
#include "platform/TextRasterizer.h"

#include "platform/Backend.h"

namespace plat {

std::unique_ptr<FontFace> OpenWindowFontFace(const char* family, int cellHeight, bool bold) {
    std::unique_ptr<FontFace> face;
    if (ActiveBackend().openFontFace) face = ActiveBackend().openFontFace(family, cellHeight, bold);
    if (!face) face = OpenBuiltinFontFace(cellHeight);
    return face;
}

}  // namespace plat
