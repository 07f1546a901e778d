// Presenting pages with SDL: a streaming texture in the page's own pixel layout, scaled to
// the window with the aspect ratio kept and sharp pixels, presented with vsync.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/DisplayBackend.h"
#include "platform/MemoryFullscreenSurface.h"
#include "platform/WindowBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlWindows.h"

namespace plat::sdl {
namespace {

constexpr uint32_t kFrameMs = 16;  // pacing of a renderer without vsync: about 60 pictures a second

uint32_t TextureFormat(int depth) {
    switch (depth) {
    case 15: return SDL_PIXELFORMAT_RGB555;
    case 16: return SDL_PIXELFORMAT_RGB565;
    case 24: return SDL_PIXELFORMAT_BGR24;   // bytes blue, green, red
    case 32: return SDL_PIXELFORMAT_RGB888;  // little-endian 0x00RRGGBB: bytes blue, green, red, spare
    default: return SDL_PIXELFORMAT_RGB888;  // palette pictures are looked up into this
    }
}

bool Upload(SdlWindow& w, const void* bits, const PixelFormat& format, const uint32_t* palette) {
    uint32_t textureFormat = TextureFormat(format.depth);
    if (!w.texture || w.textureFormat != textureFormat || w.textureWidth != format.width ||
        w.textureHeight != format.height) {
        if (w.texture) SDL_DestroyTexture(w.texture);
        w.texture =
            SDL_CreateTexture(w.renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING, format.width, format.height);
        if (!w.texture) {
            ReportError("PresentToWindow: SDL cannot make a %d x %d texture: %s", format.width, format.height,
                        SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(w.texture, SDL_ScaleModeNearest);
        w.textureFormat = textureFormat;
        w.textureWidth = format.width;
        w.textureHeight = format.height;
    }
    const uint8_t* source = static_cast<const uint8_t*>(bits);
    if (format.depth > 8) return SDL_UpdateTexture(w.texture, nullptr, source, format.pitch) == 0;
    void* target = nullptr;
    int targetPitch = 0;
    if (SDL_LockTexture(w.texture, nullptr, &target, &targetPitch) != 0) return false;
    for (int y = 0; y < format.height; ++y) {
        const uint8_t* row = source + size_t(y) * size_t(format.pitch);
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + size_t(y) * size_t(targetPitch));
        for (int x = 0; x < format.width; ++x)
            out[x] = palette ? palette[PaletteIndex(row, x, format.depth)] & 0x00FFFFFF : 0;
    }
    SDL_UnlockTexture(w.texture);
    return true;
}

// Waits out the rest of the frame time since the last picture: without vsync, and whenever a
// picture is not presented again, nothing else keeps the game's loop from spinning.
void Pace(SdlWindow& w) {
    uint32_t since = SDL_GetTicks() - w.lastPresentMs;
    if (since < kFrameMs) SDL_Delay(kFrameMs - since);
    w.lastPresentMs = SDL_GetTicks();
}

size_t PictureBytes(const PixelFormat& format) { return size_t(format.pitch) * size_t(format.height); }

// Whether the window already shows this picture at this output size.
bool AlreadyShown(const SdlWindow& w, const void* bits, const PixelFormat& format, const uint32_t* palette,
                  int outputWidth, int outputHeight) {
    if (w.repaint || w.shownDepth != format.depth || w.shownWidth != format.width || w.shownHeight != format.height ||
        w.shownPitch != format.pitch || w.shownOutputWidth != outputWidth || w.shownOutputHeight != outputHeight ||
        w.shownBits.size() != PictureBytes(format))
        return false;
    if (format.depth <= 8 && palette && std::memcmp(w.shownPalette.data(), palette, sizeof(w.shownPalette)) != 0)
        return false;
    return std::memcmp(w.shownBits.data(), bits, w.shownBits.size()) == 0;
}

void RememberShown(SdlWindow& w, const void* bits, const PixelFormat& format, const uint32_t* palette, int outputWidth,
                   int outputHeight) {
    const uint8_t* source = static_cast<const uint8_t*>(bits);
    w.shownBits.assign(source, source + PictureBytes(format));
    w.shownDepth = format.depth;
    w.shownWidth = format.width;
    w.shownHeight = format.height;
    w.shownPitch = format.pitch;
    w.shownOutputWidth = outputWidth;
    w.shownOutputHeight = outputHeight;
    if (format.depth <= 8 && palette) std::memcpy(w.shownPalette.data(), palette, sizeof(w.shownPalette));
    w.repaint = false;
}

bool ShowPicture(HWND handle, const void* bits, const PixelFormat& format, const uint32_t* palette) {
    SdlWindow* w = Find(handle);
    if (!w || !EnsureRenderer(*w)) return false;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(w->renderer, &outputWidth, &outputHeight);
    // A game at rest hands over the same picture sixty times a second; the window keeps
    // showing it, so only the wait is left.
    if (AlreadyShown(*w, bits, format, palette, outputWidth, outputHeight)) {
        Pace(*w);
        return true;
    }
    if (!Upload(*w, bits, format, palette)) return false;
    w->pictureWidth = format.width;
    w->pictureHeight = format.height;
    FitBox box = FitPicture(outputWidth, outputHeight, format.width, format.height);
    SDL_Rect target{box.x, box.y, box.width, box.height};
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer);
    SDL_RenderCopy(w->renderer, w->texture, nullptr, &target);
    if (!w->vsync) Pace(*w);
    SDL_RenderPresent(w->renderer);
    ++w->presents;
    if (w->vsync) w->lastPresentMs = SDL_GetTicks();
    RememberShown(*w, bits, format, palette, outputWidth, outputHeight);
    return true;
}

// Desktop full screen: the window covers the screen and the surface's picture is scaled
// into it; the "display mode" is the surface's own memory.
class DesktopSurface : public MemoryFullscreenSurface {
public:
    DesktopSurface(HWND window, int width, int height, int displayDepth)
        : MemoryFullscreenSurface(width, height, displayDepth), window(window) {}
    ~DesktopSurface() override {
        SdlWindow* w = Find(window);
        if (!w) return;
        if (w->coveringByHand) {
            WindowRecord* record = ws::Find(window);
            bool framed = record && ((record->style & WS_CAPTION) == WS_CAPTION || (record->style & WS_THICKFRAME));
            SDL_SetWindowBordered(w->window, framed ? SDL_TRUE : SDL_FALSE);
        } else {
            SDL_SetWindowFullscreen(w->window, 0);
        }
        w->fullscreen = false;
        w->coveringByHand = false;
        w->pictureWidth = w->pictureHeight = 0;
        w->repaint = true;
        ApplyGeometry(window);
        InvalidateRect(window, nullptr, false);
    }
    bool Flip() override { return ShowPicture(window, Bits(), Format(), Palette()); }

private:
    HWND window;
};

}  // namespace

bool PresentToWindow(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette) {
    return ShowPicture(window, bits, format, palette);
}

FullscreenSurface* OpenFullscreen(HWND window, int width, int height, int depth) {
    SdlWindow* w = Find(window);
    const int displayDepth = MemoryFullscreenSurface::DisplayDepthFor(width, height, depth);
    if (!w || w->fullscreen || displayDepth == 0) return nullptr;
    // Without a window manager (no frame drawn around a framed window) nobody carries out a
    // full-screen request: the window then covers the screen itself, without its frame.
    int top = 0, left = 0, bottom = 0, right = 0;
    bool framed =
        SDL_GetWindowBordersSize(w->window, &top, &left, &bottom, &right) == 0 && (top | left | bottom | right) != 0;
    SDL_Rect screen;
    if (framed) {
        if (SDL_SetWindowFullscreen(w->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            ReportWarning("OpenFullscreen: the desktop refuses full screen: %s", SDL_GetError());
            return nullptr;
        }
    } else {
        int display = SDL_GetWindowDisplayIndex(w->window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) {
            ReportWarning("OpenFullscreen: the size of the screen is unknown: %s", SDL_GetError());
            return nullptr;
        }
        SDL_SetWindowBordered(w->window, SDL_FALSE);
        SDL_SetWindowPosition(w->window, screen.x, screen.y);
        SDL_SetWindowSize(w->window, screen.w, screen.h);
        SDL_RaiseWindow(w->window);
    }
    w->fullscreen = true;
    w->coveringByHand = !framed;
    w->repaint = true;
    w->pictureWidth = width;
    w->pictureHeight = height;
    return new DesktopSurface(window, width, height, displayDepth);
}

}  // namespace plat::sdl
