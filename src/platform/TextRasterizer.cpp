#include "platform/TextRasterizer.h"

#include "platform/Platform.h"

namespace plat {

std::unique_ptr<FontFace> OpenWindowFontFace(const char* family, int cellHeight, bool bold) {
    std::unique_ptr<FontFace> face;
    if (CurrentBackend() != BackendKind::Headless) face = OpenFontFace(family, cellHeight, bold);
    if (!face) face = OpenBuiltinFontFace(cellHeight);
    return face;
}

}  // namespace plat
