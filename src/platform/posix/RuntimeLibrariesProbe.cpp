// Never run or installed. The program opens SDL2, FreeType and fontconfig at run time, where
// dpkg-shlibdeps cannot see them; this program links them the ordinary way so that the
// package's dependencies on them are worked out from it (see cmake/Packaging.cmake). It calls
// the newest SDL function the backend loads (virtual joysticks, SDL 2.24), so the dependency
// asks for a library that has every one of them.
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

int main() {
    return SDL_GetTicks() == 1 && SDL_JoystickAttachVirtualEx(nullptr) == 0 && FT_Init_FreeType(nullptr) == 0 &&
           FcInitLoadConfig() != nullptr;
}
