// The SDL side of our windows, shared by the SDL window backend and the SDL display.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/PictureFit.h"
#include "platform/WindowSystem.h"

namespace plat::sdl {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    SDL_Texture* texture = nullptr;
    uint32_t textureFormat = 0;
    int textureWidth = 0, textureHeight = 0;
    // Size of the picture last shown (page or full-screen surface): mouse positions are
    // reported in its pixels.
    int pictureWidth = 0, pictureHeight = 0;
    bool fullscreen = false;      // a full-screen surface owns the window
    bool coveringByHand = false;  // full screen without a window manager: a frameless window
    uint32_t lastPresentMs = 0;   // for pacing when the renderer has no vsync
    // The picture last presented, to present a picture again only when it changed: the page's
    // pixels as they were handed over, their layout, the palette of a palette picture and the
    // size of the output it was scaled to.
    std::vector<uint8_t> shownBits;
    int shownDepth = 0, shownWidth = 0, shownHeight = 0, shownPitch = 0;
    int shownOutputWidth = 0, shownOutputHeight = 0;
    std::array<uint32_t, 256> shownPalette{};
    // The window system lost what the window showed (shown, exposed, resized, mode switched):
    // the next picture is presented even when it did not change.
    bool repaint = true;
    uint64_t presents = 0;  // pictures presented to the window so far
};

SdlWindow* Find(HWND window);
// The renderer of the window, made on first use; null when SDL cannot make one.
SDL_Renderer* EnsureRenderer(SdlWindow& window);
// Puts the window back to the size and place the shared window system holds for it.
void ApplyGeometry(HWND window);

}  // namespace plat::sdl
