// A start that fails once the window exists still leaves the process cleanly. The application
// object is made before main, as the game's is, and the window system is first used inside
// Run, after it. The failed start leaves the window, so its class stays registered; at exit the
// application's destructor unregisters that class, so the window system's state must still be
// there then. The sanitizer build reports any use of it after its end.
#include <cstdio>

#include "app/XFrameApp.h"
#include "platform/InputDevices.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

namespace {

class FailingStartApp : public XFrameApp {
public:
    bool Init() override { return CreateDisplay(640, 300, 16, kDisplayFramed); }
    void Exit() override {}
    void Update(float) override {}
    void Render(CGfxPage*) override {}
    void FixedUpdate() override {}
    bool OnMessage(const Message&) override { return false; }
};

FailingStartApp theApp;

}  // namespace

int main() {
    // The input is the last part of the display to start: window and sound are up by then.
    plat::headless::SetInputSystemAvailable(false);
    int code = theApp.Run();
    if (!plat::IsWindow(theApp.GetWindow())) {
        std::puts("the start did not fail after the window was made; this program no longer tests that case");
        return 1;
    }
    std::printf("start failed after the window was made (Run answered %d)\n", code);
    return 0;
}
