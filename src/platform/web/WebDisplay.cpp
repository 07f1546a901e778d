// The page's picture on the canvas: converted to RGBA only when it changed since the last one
// shown (nothing is pushed otherwise), then put with putImageData; the page scales the canvas
// with CSS. Full screen is the canvas through the Fullscreen API at the surface's size.
#include <emscripten.h>

#include <cstring>
#include <vector>

#include "platform/DisplayBackend.h"
#include "platform/MemoryFullscreenSurface.h"
#include "platform/web/WebBackend.h"

namespace plat::web {
namespace {

struct Shown {
    std::vector<uint8_t> bits;  // the page memory last shown
    PixelFormat format;
    uint32_t palette[256] = {};
    std::vector<uint8_t> rgba;
    // The full-screen surfaces the game holds; the page asks before it tells the game to leave.
    int fullscreenOpen = 0;
};

Shown& S() {
    static Shown shown;
    return shown;
}

// Channels widened as the framework's pictures and PNG files widen them (c × 255 / max), so the
// canvas shows the very pixels of the headless page.
constexpr uint32_t Widen(uint32_t c, uint32_t max) { return c * 255 / max; }

uint32_t PixelColour(const uint8_t* row, int x, int depth, const uint32_t* palette) {
    switch (depth) {
    case 1: return palette ? palette[(row[x >> 3] >> (7 - (x & 7))) & 1] : 0;
    case 4: return palette ? palette[(x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4] : 0;
    case 8: return palette ? palette[row[x]] : 0;
    case 15: {
        uint32_t p = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
        uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        return Widen(r, 31) << 16 | Widen(g, 31) << 8 | Widen(b, 31);
    }
    case 16: {
        uint32_t p = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
        uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        return Widen(r, 31) << 16 | Widen(g, 63) << 8 | Widen(b, 31);
    }
    case 24: return uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    default: return uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x];
    }
}

// clang-format off
EM_JS(void, PutPixels, (const char* selector, const uint8_t* rgba, int width, int height), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    if (canvas.width != width || canvas.height != height) { canvas.width = width; canvas.height = height; }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
});
// clang-format on

// The canvas asks for full screen itself: the frame after the key or the click is still within
// the activation browsers give a page after the player's input (emscripten's own request
// waits for the next event handler, a key or click that may never come). The page's CSS
// keeps the aspect ratio there. When the browser refuses, or the player leaves through the
// browser's own key (Escape), the game is told as the player tells it: Alt+Enter, so it goes
// back to its window mode instead of keeping the full-screen page in the window.
// clang-format off
EM_JS(void, EnterFullscreen, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas || !canvas.requestFullscreen || document.fullscreenElement) return;
    var backToWindow = function() {
        if (Module._velkor_web_fullscreen_open()) Module.velkorPressAltEnter();
    };
    canvas.requestFullscreen().then(function() {
        document.addEventListener('fullscreenchange', function left() {
            if (document.fullscreenElement) return;
            document.removeEventListener('fullscreenchange', left);
            backToWindow();
        });
    }).catch(function(e) {
        console.warn('TRN6: the browser refused full screen (' + e.message + '); the game stays in its window');
        backToWindow();
    });
});
EM_JS(void, LeaveFullscreen, (), {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
});
// clang-format on

bool Unchanged(const void* bits, const PixelFormat& format, const uint32_t* palette) {
    const Shown& s = S();
    size_t size = size_t(format.pitch) * size_t(format.height);
    return s.format.depth == format.depth && s.format.width == format.width && s.format.height == format.height &&
           s.format.pitch == format.pitch && s.bits.size() == size && std::memcmp(s.bits.data(), bits, size) == 0 &&
           (format.depth > 8 || !palette || std::memcmp(s.palette, palette, sizeof s.palette) == 0);
}

bool Show(const void* bits, const PixelFormat& format, const uint32_t* palette) {
    if (format.width <= 0 || format.height <= 0 || RowBytes(format.depth, format.width) == 0) return false;
    if (Unchanged(bits, format, palette)) return true;
    Shown& s = S();
    const uint8_t* source = static_cast<const uint8_t*>(bits);
    s.bits.assign(source, source + size_t(format.pitch) * size_t(format.height));
    s.format = format;
    if (palette) std::memcpy(s.palette, palette, sizeof s.palette);
    s.rgba.resize(size_t(format.width) * size_t(format.height) * 4);
    uint8_t* out = s.rgba.data();
    for (int y = 0; y < format.height; ++y) {
        const uint8_t* row = source + size_t(y) * size_t(format.pitch);
        for (int x = 0; x < format.width; ++x, out += 4) {
            uint32_t c = PixelColour(row, x, format.depth, palette);
            out[0] = uint8_t(c >> 16);
            out[1] = uint8_t(c >> 8);
            out[2] = uint8_t(c);
            out[3] = 255;
        }
    }
    PutPixels(kCanvas, s.rgba.data(), format.width, format.height);
    return true;
}

class CanvasFullscreen : public MemoryFullscreenSurface {
public:
    CanvasFullscreen(int width, int height, int depth) : MemoryFullscreenSurface(width, height, depth) {
        ++S().fullscreenOpen;
        EnterFullscreen(kCanvas);
    }
    ~CanvasFullscreen() override {
        --S().fullscreenOpen;
        LeaveFullscreen();
    }
    bool Flip() override { return Show(Bits(), Format(), Palette()); }
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int velkor_web_fullscreen_open() { return S().fullscreenOpen > 0; }

bool PresentToCanvas(HWND, const void* bits, const PixelFormat& format, const uint32_t* palette) {
    return Show(bits, format, palette);
}

FullscreenSurface* OpenCanvasFullscreen(HWND, int width, int height, int depth) {
    int displayDepth = MemoryFullscreenSurface::DisplayDepthFor(width, height, depth);
    if (displayDepth == 0) return nullptr;
    return new CanvasFullscreen(width, height, displayDepth);
}

}  // namespace plat::web
