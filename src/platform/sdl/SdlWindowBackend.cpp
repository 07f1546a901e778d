#include "platform/WindowBackend.h"
#include "platform/DisplayBackend.h"

namespace plat {
namespace {
class SdlBackend : public WindowBackend {
public:
    bool Start(std::string& reason) override { reason = "not yet"; return false; }
    bool CreateNative(HWND, const WindowRecord&) override { return false; }
    void DestroyNative(HWND) override {}
    void TitleChanged(HWND, const WindowRecord&) override {}
    void GeometryChanged(HWND, const WindowRecord&) override {}
    void VisibilityChanged(HWND, const WindowRecord&) override {}
    bool ActivatesOnShow() const override { return false; }
    void Pump(int) override {}
    bool CanWait() const override { return false; }
    int SystemMetric(int) override { return 0; }
    void CursorChanged(HCURSOR) override {}
    int KeyboardDelay() override { return 1; }
    int KeyboardSpeed() override { return 31; }
    void ShowMessageBox(HWND, const std::string&, const std::string&) override {}
};
}  // namespace
WindowBackend& SdlWindowBackend() { static SdlBackend b; return b; }
namespace sdl {
bool PresentToWindow(HWND, const void*, const PixelFormat&, const uint32_t*) { return false; }
FullscreenSurface* OpenFullscreen(HWND, int, int, int) { return nullptr; }
}
}  // namespace plat
