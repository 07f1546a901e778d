/*
 * Presents pictures to a window and opens fullscreen surfaces on the headless backend, then reads
 * the outcome back through the headless controls. The fixture selects that backend, resets its
 * window and display state, and opens one 640 by 300 popup for every test. Whatever was presented
 * or flipped last is read from LastFrame. That state is reached through free functions, not
 * through the fixture, so it is reset both before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

using namespace plat;

namespace {

LRESULT Plain(HWND w, uint32_t m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        SelectBackend("headless");
        headless::ResetWindowSystem();
        headless::ResetDisplay();
        WNDCLASS cls;
        cls.className = "Page";
        cls.procedure = Plain;
        RegisterClass(cls);
        window = CreateWindow("Page", "t", WS_POPUP, 0, 0, 640, 300, 0);
    }
    void TearDown() override {
        headless::ResetWindowSystem();
        headless::ResetDisplay();
    }
    HWND window = 0;
};

TEST_F(DisplayTest, PresentKeepsACopyOfThePage) {
    // The pitch counts bytes: 8 bytes hold four 16-bit pixels for a width of 3, so the zero
    // closing each row of the page is padding.
    PixelFormat format{16, 3, 2, 8};
    std::vector<uint16_t> page = {1, 2, 3, 0, 4, 5, 6, 0};
    // Just the step from this serial is checked, so the test does not rely on how many frames came
    // before it.
    uint64_t serial = headless::LastFrame().serial;
    ASSERT_TRUE(PresentToWindow(window, page.data(), format, nullptr));
    page[0] = 99;  // the page moves on; the presented picture does not
    const headless::Frame& frame = headless::LastFrame();
    EXPECT_EQ(frame.serial, serial + 1);
    EXPECT_EQ(frame.format.width, 3);
    EXPECT_EQ(frame.format.pitch, 8);
    const uint16_t* px = reinterpret_cast<const uint16_t*>(frame.bits);
    EXPECT_EQ(px[0], 1);
    // Index 4 is the first pixel of the second row, 8 bytes of pitch over 2 bytes a pixel.
    EXPECT_EQ(px[4], 4);
}

TEST_F(DisplayTest, PalettePagesBringTheirPalette) {
    PixelFormat format{8, 4, 1, 4};
    uint8_t page[4] = {0, 1, 2, 255};
    uint32_t palette[256] = {};
    // The last pixel of the page uses index 255, so the check reaches the final palette entry.
    palette[255] = 0x00FF8040;
    ASSERT_TRUE(PresentToWindow(window, page, format, palette));
    EXPECT_EQ(headless::LastFrame().palette[255], 0x00FF8040u);
}

TEST_F(DisplayTest, BadPresentsAreRefused) {
    uint8_t page[64] = {};
    struct Case {
        const char* what;
        HWND window;
        const void* bits;
        PixelFormat format;
    };
    // Each case spoils one thing in an otherwise acceptable present. Four 16-bit pixels need
    // exactly the 8 bytes of pitch given, while four 32-bit pixels need 16.
    const Case cases[] = {
        {"no window", window + 50, page, {16, 4, 4, 8}},
        {"no pixels", window, nullptr, {16, 4, 4, 8}},
        {"rows shorter than the depth needs", window, page, {32, 4, 4, 8}},
        {"unknown depth", window, page, {12, 4, 4, 8}},
        {"empty", window, page, {16, 0, 4, 8}},
    };
    for (const Case& c : cases) EXPECT_FALSE(PresentToWindow(c.window, c.bits, c.format, nullptr)) << c.what;
}

TEST_F(DisplayTest, FullscreenFlipShowsTheBackBuffer) {
    std::unique_ptr<FullscreenSurface> surface(OpenFullscreen(window, 640, 480, 16));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->DisplayDepth(), 16);
    EXPECT_EQ(headless::FullscreenWindow(), window);
    EXPECT_EQ(OpenFullscreen(window, 640, 480, 16), nullptr) << "the display is taken";
    int pitch = 0;
    auto* bits = static_cast<uint16_t*>(surface->Lock(pitch));
    ASSERT_NE(bits, nullptr);
    // A row of 640 pixels at 2 bytes takes 1280 bytes; a surface may pad its rows, so callers must
    // step by the returned pitch.
    EXPECT_GE(pitch, 1280);
    bits[0] = 0xF800;
    surface->Unlock();
    ASSERT_TRUE(surface->Flip());
    const headless::Frame& frame = headless::LastFrame();
    EXPECT_EQ(frame.format.width, 640);
    EXPECT_EQ(frame.format.height, 480);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(frame.bits)[0], 0xF800);
    // Destroying the surface is what gives the display back, so the window no longer counts as
    // fullscreen afterwards.
    surface.reset();
    EXPECT_EQ(headless::FullscreenWindow(), 0u);
}

TEST_F(DisplayTest, RefusedDepthsLetTheCallerFallBack) {
    headless::SetFullscreenDepths(false, true, false);
    struct Case {
        int depth;
        bool granted;
        int displayDepth;
    };
    const Case cases[] = {{16, false, 0}, {15, false, 0}, {32, false, 0}, {24, true, 24}, {8, true, 8}, {12, false, 0}};
    for (const Case& c : cases) {
        // The surface is released at the end of each pass; otherwise the next open would be
        // refused because the display is taken, not because of its depth.
        std::unique_ptr<FullscreenSurface> surface(OpenFullscreen(window, 640, 480, c.depth));
        EXPECT_EQ(surface != nullptr, c.granted) << c.depth;
        if (surface) EXPECT_EQ(surface->DisplayDepth(), c.displayDepth);
    }
    headless::SetFullscreenDepths(true, true, true);
    headless::SetFullscreen16BitLayout(15);
    std::unique_ptr<FullscreenSurface> surface(OpenFullscreen(window, 640, 480, 16));
    ASSERT_TRUE(surface);
    // A request for 16 can be granted with a 15-bit layout, so pixels must be written for
    // DisplayDepth and not for the depth asked for.
    EXPECT_EQ(surface->DisplayDepth(), 15);
    EXPECT_EQ(OpenFullscreen(window + 9, 640, 480, 16), nullptr);
}

TEST_F(DisplayTest, ALostSurfaceRefusesUntilRestored) {
    std::unique_ptr<FullscreenSurface> surface(OpenFullscreen(window, 64, 48, 32));
    ASSERT_TRUE(surface);
    // The same surface object lives through the loss: Lock gives null and Flip fails until Restore
    // succeeds, with no need to open it again.
    headless::LoseFullscreen();
    int pitch = 0;
    EXPECT_TRUE(surface->IsLost());
    EXPECT_EQ(surface->Lock(pitch), nullptr);
    EXPECT_FALSE(surface->Flip());
    EXPECT_TRUE(surface->Restore());
    EXPECT_NE(surface->Lock(pitch), nullptr);
    EXPECT_TRUE(surface->Flip());
}

}  // namespace
