/*
 * Checks the SDL backend from two sides: the translation of SDL keys into Windows keys, which
 * needs no window, and the behaviour of a real SDL window. The window tests start from the
 * fixture's 640 x 300 client area and go through the platform's window calls. They cover size and
 * title, presenting pages, full screen and closing. Only the test that counts presents looks
 * inside the SdlWindow behind the handle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Platform.h"
#include "platform/SdlWindowFixture.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"
#include "platform/sdl/SdlKeyTable.h"
#include "platform/sdl/SdlWindows.h"

using namespace plat;

namespace {

// SDL builds the keycode of a key without a character as its scancode with bit 30 set. The bit
// therefore appears below for Home, F3 and the right Alt as well as for the keypad.
TEST(SdlKeyTableTest, KeysBecomeTheVirtualKeysWindowsWouldSend) {
    // SDL's own numbers: scancodes and keycodes as SDL defines them.
    constexpr int kKeypadBit = 1 << 30;
    constexpr unsigned kNumLock = 0x1000;
    struct Case {
        const char* what;
        int scancode, keycode;
        unsigned mod;
        int vk, scanCode;
        bool extended;
    };
    // Letters take their virtual key from the keycode but their scan code from the position: the
    // German Z gives 'Z' with 0x15, the place of the US Y. The Oe and Ue rows expect the German
    // layout's virtual keys although the keycodes are ';' and '['. Keypad 7 without Num Lock and
    // the separate Home key share VK_HOME and 0x47, so only the extended flag tells them apart.
    const Case cases[] = {
        {"A", 4, 'a', 0, 'A', 0x1E, false},
        {"German Z (where US has Y)", 28, 'z', 0, 'Z', 0x15, false},
        {"Enter", 40, 13, 0, VK_RETURN, 0x1C, false},
        {"keypad Enter", 88, 88 | kKeypadBit, 0, VK_RETURN, 0x1C, true},
        {"keypad 7, Num Lock on", 95, 95 | kKeypadBit, kNumLock, VK_NUMPAD0 + 7, 0x47, false},
        {"keypad 7, Num Lock off", 95, 95 | kKeypadBit, 0, VK_HOME, 0x47, false},
        {"Home", 74, 74 | kKeypadBit, 0, VK_HOME, 0x47, true},
        {"Up", 82, 82 | kKeypadBit, 0, VK_UP, 0x48, true},
        {"left Alt", 226, 226 | kKeypadBit, 0, VK_MENU, 0x38, false},
        {"right Alt", 230, 230 | kKeypadBit, 0, VK_MENU, 0x38, true},
        {"right Control", 228, 228 | kKeypadBit, 0, VK_CONTROL, 0x1D, true},
        {"F3", 60, 60 | kKeypadBit, 0, VK_F3, 0x3D, false},
        {"F11", 68, 68 | kKeypadBit, 0, VK_F11, 0x57, false},
        {"German Oe position", 51, ';', 0, VK_OEM_3, 0x27, false},
        {"German Ue position", 47, '[', 0, VK_OEM_1, 0x1A, false},
        {"key left of Backspace", 46, '=', 0, VK_OEM_6, 0x0D, false},
        {"102nd key", 100, '<', 0, VK_OEM_102, 0x56, false},
        {"no such key", 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        sdl::WindowsKey key = sdl::TranslateKey(c.scancode, c.keycode, c.mod);
        EXPECT_EQ(key.vk, c.vk) << c.what;
        // A virtual key of 0 means no key, and the other two fields are then left unchecked.
        if (c.vk == 0) continue;
        EXPECT_EQ(key.scanCode, c.scanCode) << c.what;
        EXPECT_EQ(key.extended, c.extended) << c.what;
    }
}

using SdlWindowTest = SdlWindowFixture;

// The fixture asks for an outer size with frame and caption added, so getting 640 x 300 back shows
// that both are taken off again. SDL takes titles as UTF-8, yet the single byte 0xE4 has to come
// back unchanged. The limits 0 to 3 and 0 to 31 are the ranges Windows uses for keyboard delay and
// speed.
TEST_F(SdlWindowTest, WindowKeepsTheClientItWasGiven) {
    RECT client;
    ASSERT_TRUE(GetClientRect(window, client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_TRUE(SetWindowText(window, "TRN6 \xE4"));  // Latin-1 title
    EXPECT_EQ(GetWindowText(window), "TRN6 \xE4");
    EXPECT_GE(GetKeyboardDelay(), 0);
    EXPECT_LE(GetKeyboardDelay(), 3);
    EXPECT_GE(GetKeyboardSpeed(), 0);
    EXPECT_LE(GetKeyboardSpeed(), 31);
    SetCursor(0);
    SetCursor(LoadArrowCursor());
}

TEST_F(SdlWindowTest, EveryPageDepthCanBePresented) {
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = uint32_t(i) * 0x010101;
    for (int depth : {1, 4, 8, 15, 16, 24, 32}) {
        PixelFormat format{depth, 640, 300, 0};
        // Rows are rounded up to whole 32-bit words, which gives 80 bytes at depth 1 and 1920 at
        // depth 24. Depth 15 is stored in 16 bits per pixel; counting 15 would give 1200 bytes
        // where 640 pixels need 1280.
        format.pitch = ((640 * (depth == 15 ? 16 : depth) + 31) / 32) * 4;
        std::vector<uint8_t> page(size_t(format.pitch) * 300, 0x5A);
        EXPECT_TRUE(PresentToWindow(window, page.data(), format, depth <= 8 ? palette : nullptr)) << depth;
    }
}

// A game at rest hands over the same page every frame: the window already shows it, so it is
// presented again only when a pixel or the palette changed or the window lost its contents.
TEST_F(SdlWindowTest, OnlyChangedPicturesArePresented) {
    sdl::SdlWindow* w = sdl::Find(window);
    ASSERT_NE(w, nullptr);
    PixelFormat format{15, 640, 300, 1280};
    std::vector<uint8_t> page(size_t(format.pitch) * 300, 0x11);
    ASSERT_TRUE(PresentToWindow(window, page.data(), format, nullptr));
    // Later counts are measured from here, so presents made before this point do not matter.
    const uint64_t first = w->presents;
    EXPECT_TRUE(PresentToWindow(window, page.data(), format, nullptr));
    EXPECT_EQ(w->presents, first) << "the same picture again";
    // This is byte 383999, the last of the buffer. The flipped bit belongs to the pixel's green,
    // which drops from 8 to 0 of 31, so the difference is visible. The page is edited in place, so
    // its address stays the same.
    page[size_t(format.pitch) * 299 + 1279] ^= 1;
    EXPECT_TRUE(PresentToWindow(window, page.data(), format, nullptr));
    EXPECT_EQ(w->presents, first + 1) << "the last pixel changed";
    w->repaint = true;  // as an exposed or resized window marks itself
    EXPECT_TRUE(PresentToWindow(window, page.data(), format, nullptr));
    EXPECT_EQ(w->presents, first + 2) << "the window lost its contents";

    uint32_t palette[256] = {};
    PixelFormat indexed{8, 640, 300, 640};
    std::vector<uint8_t> picture(size_t(indexed.pitch) * 300, 3);
    EXPECT_TRUE(PresentToWindow(window, picture.data(), indexed, palette));
    EXPECT_EQ(w->presents, first + 3) << "another layout";
    EXPECT_TRUE(PresentToWindow(window, picture.data(), indexed, palette));
    EXPECT_EQ(w->presents, first + 3);
    // Every pixel has index 3, so this entry colours the whole picture.
    palette[3] = 0xFF0000;
    EXPECT_TRUE(PresentToWindow(window, picture.data(), indexed, palette));
    EXPECT_EQ(w->presents, first + 4) << "the palette changed";
}

TEST_F(SdlWindowTest, FullScreenReportsA565DisplayAndGivesTheWindowBack) {
    std::unique_ptr<FullscreenSurface> surface(OpenFullscreen(window, 640, 480, 16));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->DisplayDepth(), 16);
    EXPECT_EQ(OpenFullscreen(window, 640, 480, 16), nullptr) << "one surface at a time";
    int pitch = 0;
    void* bits = surface->Lock(pitch);
    ASSERT_NE(bits, nullptr);
    // 640 pixels of two bytes need 1280; a longer row is allowed.
    EXPECT_GE(pitch, 1280);
    surface->Unlock();
    EXPECT_TRUE(surface->Flip());
    // Destroying the surface ends full screen. It has to happen before the last check too, or the
    // open surface alone could explain the null result for depth 12.
    surface.reset();
    RECT client;
    GetClientRect(window, client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(OpenFullscreen(window, 640, 480, 12), nullptr) << "no such depth";
}

// The fixture's procedure passes WM_CLOSE to DefWindowProc and answers WM_DESTROY with
// PostQuitMessage(0), which is where the expected quit code comes from. The guard stops the loop
// after 99 dispatched messages if WM_QUIT does not arrive, and the check on m.message then fails.
TEST_F(SdlWindowTest, CloseEndsTheLoopWithTheQuitCode) {
    PostMessage(window, WM_CLOSE, 0, 0);
    MSG m;
    int guard = 0;
    while (GetMessage(m) && ++guard < 100) DispatchMessage(m);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
