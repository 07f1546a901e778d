// A page cannot reach the installed typefaces: text drawn straight into the window and the
// console use the built-in face.
#include "platform/TextRasterizer.h"

namespace plat {

std::unique_ptr<FontFace> OpenFontFace(const char*, int, bool) { return nullptr; }

bool InstalledFacesReachable() { return false; }

}  // namespace plat
