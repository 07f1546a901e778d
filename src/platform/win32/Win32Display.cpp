// Presenting pages with GDI: the page's pixels go into a DIB section of the window in the
// page's own layout (palette pictures through the DIB's colour table), which is drawn to the
// client with BitBlt, or StretchBlt with the aspect ratio kept when the client has another
// size. Full screen is a borderless window over the whole display that shows a 640 × 480
// surface the same way; see OpenFullscreen.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/DisplayBackend.h"
#include "platform/MemoryFullscreenSurface.h"
#include "platform/PictureFit.h"
#include "platform/WindowBackend.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32Windows.h"

namespace plat::win32 {
namespace {

constexpr DWORD kFrameMs = 16;  // about 60 pictures a second; GDI has no vertical sync

struct DibInfo {
    BITMAPINFOHEADER header;
    DWORD colours[256];  // colour table, or the three masks of a 5-6-5 picture
};

// The window's DIB section in the picture's layout, made anew when the layout changes.
bool EnsureDib(NativeWindow& w, const PixelFormat& format, const uint32_t* palette) {
    bool paletted = format.depth <= 8;
    if (w.dib && w.dibDepth == format.depth && w.dibWidth == format.width && w.dibHeight == format.height) {
        if (paletted && palette) {
            RGBQUAD table[256];
            for (int i = 0; i < 256; ++i)
                table[i] = RGBQUAD{BYTE(palette[i]), BYTE(palette[i] >> 8), BYTE(palette[i] >> 16), 0};
            ::SetDIBColorTable(w.memoryDc, 0, 256, table);
        }
        return true;
    }
    if (w.memoryDc) {
        ::SelectObject(w.memoryDc, w.oldBitmap);
        ::DeleteDC(w.memoryDc);
        w.memoryDc = nullptr;
    }
    if (w.dib) ::DeleteObject(w.dib);
    w.dib = nullptr;
    w.dibBits = nullptr;
    DibInfo info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = format.width;
    info.header.biHeight = -format.height;  // top-down rows, as page memory has them
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(format.depth == 15 ? 16 : format.depth);
    info.header.biCompression = BI_RGB;  // 16 bits under BI_RGB is 5-5-5
    if (format.depth == 16) {
        info.header.biCompression = BI_BITFIELDS;
        info.colours[0] = 0xF800;
        info.colours[1] = 0x07E0;
        info.colours[2] = 0x001F;
    } else if (paletted) {
        info.header.biClrUsed = 1u << format.depth;
        for (int i = 0; i < (1 << format.depth); ++i) {
            uint32_t c = palette ? palette[i] : 0;
            info.colours[i] = c & 0x00FFFFFF;  // RGBQUAD in memory: blue, green, red, 0
        }
    }
    HDC screen = ::GetDC(nullptr);
    w.dib = ::CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &w.dibBits, nullptr, 0);
    w.memoryDc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (!w.dib || !w.memoryDc || !w.dibBits) {
        ReportError("PresentToWindow: no %d x %d DIB section at %d bits (%lu)", format.width, format.height,
                    format.depth, ::GetLastError());
        if (w.dib) ::DeleteObject(w.dib);
        if (w.memoryDc) ::DeleteDC(w.memoryDc);
        w.dib = nullptr;
        w.memoryDc = nullptr;
        return false;
    }
    w.oldBitmap = ::SelectObject(w.memoryDc, w.dib);
    w.dibDepth = format.depth;
    w.dibWidth = format.width;
    w.dibHeight = format.height;
    return true;
}

bool ShowPicture(HWND handle, const void* bits, const PixelFormat& format, const uint32_t* palette) {
    NativeWindow* w = Find(handle);
    if (!w || !EnsureDib(*w, format, palette)) return false;
    ::GdiFlush();
    int dibPitch = RowBytes(format.depth, format.width);
    size_t rowBytes = size_t(std::min(dibPitch, format.pitch));
    for (int y = 0; y < format.height; ++y)
        std::memcpy(static_cast<uint8_t*>(w->dibBits) + size_t(y) * size_t(dibPitch),
                    static_cast<const uint8_t*>(bits) + size_t(y) * size_t(format.pitch), rowBytes);
    w->pictureWidth = format.width;
    w->pictureHeight = format.height;
    // An idle game would otherwise present as fast as the CPU allows.
    DWORD since = ::GetTickCount() - w->lastPresentMs;
    if (since < kFrameMs) ::Sleep(kFrameMs - since);
    w->lastPresentMs = ::GetTickCount();
    HDC dc = ::GetDC(w->hwnd);
    Blit(*w, dc);
    ::ReleaseDC(w->hwnd, dc);
    return true;
}

// Full screen as a borderless window over the display: the mode of the desktop stays as it
// is, the 640 × 480 picture is scaled into it, and nothing can be lost on Alt+Tab.
class CoveringSurface : public MemoryFullscreenSurface {
public:
    CoveringSurface(HWND window, int width, int height, int displayDepth)
        : MemoryFullscreenSurface(width, height, displayDepth), window(window) {}
    ~CoveringSurface() override {
        NativeWindow* w = Find(window);
        if (!w) return;
        w->fullscreen = false;
        w->pictureWidth = w->pictureHeight = 0;
        ApplyGeometry(window);
        // A window maximised before is maximised again, with the size it had before it was.
        if (w->zoomedBeforeFullscreen) {
            w->zoomedBeforeFullscreen = false;
            ::SetWindowPlacement(w->hwnd, &w->placementBeforeFullscreen);
        }
        InvalidateRect(window, nullptr, false);
    }
    bool Flip() override { return ShowPicture(window, Bits(), Format(), Palette()); }

private:
    HWND window;
};

}  // namespace

void Blit(NativeWindow& w, HDC target) {
    ::RECT client;
    ::GetClientRect(w.hwnd, &client);
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    if (!w.dib || client.right <= 0 || client.bottom <= 0) {
        ::FillRect(target, &client, black);
        return;
    }
    if (client.right == w.dibWidth && client.bottom == w.dibHeight) {
        ::BitBlt(target, 0, 0, w.dibWidth, w.dibHeight, w.memoryDc, 0, 0, SRCCOPY);
        return;
    }
    FitBox box = FitPicture(client.right, client.bottom, w.dibWidth, w.dibHeight);
    // The bars around the picture, then the picture with sharp pixels.
    ::RECT bars[4] = {{0, 0, client.right, box.y},
                      {0, box.y + box.height, client.right, client.bottom},
                      {0, box.y, box.x, box.y + box.height},
                      {box.x + box.width, box.y, client.right, box.y + box.height}};
    for (const ::RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top) ::FillRect(target, &bar, black);
    ::SetStretchBltMode(target, COLORONCOLOR);
    ::StretchBlt(target, box.x, box.y, box.width, box.height, w.memoryDc, 0, 0, w.dibWidth, w.dibHeight, SRCCOPY);
}

bool PresentToWindow(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette) {
    return ShowPicture(window, bits, format, palette);
}

FullscreenSurface* OpenFullscreen(HWND window, int width, int height, int depth) {
    NativeWindow* w = Find(window);
    const int displayDepth = MemoryFullscreenSurface::DisplayDepthFor(width, height, depth);
    if (!w || w->fullscreen || displayDepth == 0) return nullptr;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoA(::MonitorFromWindow(w->hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        ReportWarning("OpenFullscreen: the size of the display is unknown (%lu)", ::GetLastError());
        return nullptr;
    }
    const ::RECT& screen = monitor.rcMonitor;
    w->placementBeforeFullscreen.length = sizeof w->placementBeforeFullscreen;
    w->zoomedBeforeFullscreen = ::IsZoomed(w->hwnd) && ::GetWindowPlacement(w->hwnd, &w->placementBeforeFullscreen);
    w->fullscreen = true;
    w->pictureWidth = width;
    w->pictureHeight = height;
    ::SetWindowLongPtrA(w->hwnd, GWL_STYLE, LONG_PTR(WS_POPUP | WS_VISIBLE));
    ::SetWindowPos(w->hwnd, HWND_TOP, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                   SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    ::SetForegroundWindow(w->hwnd);
    return new CoveringSurface(window, width, height, displayDepth);
}

}  // namespace plat::win32
