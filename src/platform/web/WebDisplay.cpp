// The page's picture on the canvas: converted to RGBA only when it changed since the last one
// shown (nothing is pushed otherwise, platform/RgbaFrame.h), then put with putImageData; the
// page scales the canvas with CSS. Full screen is the canvas through the Fullscreen API at the
// surface's size.
#include <emscripten.h>

#include "platform/MemoryFullscreenSurface.h"
#include "platform/RgbaFrame.h"
#include "platform/web/WebBackend.h"

namespace plat::web {
namespace {

struct Shown {
    RgbaFrame frame;  // the picture on the canvas
    // The full-screen surfaces the game holds; the page asks before it tells the game to leave.
    int fullscreenOpen = 0;
};

Shown& S() {
    static Shown shown;
    return shown;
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

bool Show(const void* bits, const PixelFormat& format, const uint32_t* palette) {
    RgbaFrame& frame = S().frame;
    switch (frame.Take(bits, format, palette)) {
    case RgbaFrame::Update::kRefused: return false;
    case RgbaFrame::Update::kUnchanged: return true;
    case RgbaFrame::Update::kChanged: break;
    }
    PutPixels(kCanvas, frame.Pixels(), frame.Width(), frame.Height());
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
