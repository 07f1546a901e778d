// The native Windows backend through the platform layer's own calls: a real window of the
// framework's class with the client size asked for, messages through its procedure, pages
// presented, DirectInput's keyboard and mouse in the framework's object layout, and
// DirectSound (or its absence) answered in the framework's terms. Runs under Wine in CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/InputDevices.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"

using namespace plat;

namespace {

// Global because the window procedure is a plain function that cannot reach the fixture.
std::vector<uint32_t> g_seen;
LRESULT Recorder(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(message);
    return DefWindowProc(window, message, wParam, lParam);
}

class Win32BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A backend that cannot be selected or started is a failure here, not a reason to skip.
        ASSERT_TRUE(SelectBackend(PlayBackendName()));
        std::string reason;
        ASSERT_TRUE(StartWindowSystem(reason)) << reason;
        WNDCLASS cls;
        cls.className = "VelkorClass";
        cls.procedure = Recorder;
        cls.cursor = kArrowCursor;
        cls.iconResource = 101;
        ASSERT_TRUE(RegisterClass(cls));
        // Cleared before CreateWindow, because WM_CREATE arrives during that call and the first
        // test looks for it.
        g_seen.clear();
        // The game's frame: caption, system menu and minimise box around a 640 x 300 client.
        int w = 640 + 2 * GetSystemMetrics(SM_CXDLGFRAME);
        int h = 300 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
        window = CreateWindow("VelkorClass", "TRN6", 0x80CA0000, 0, 0, w, h, 0);
        ASSERT_NE(window, 0u);
    }
    void TearDown() override {
        // A test may have destroyed the window already. Windows refuses to unregister a class that
        // still has a window, and the next SetUp registers the same name again, so the window has
        // to go first.
        if (IsWindow(window)) DestroyWindow(window);
        UnregisterClass("VelkorClass");
        SelectBackend("headless");
    }
    HWND window = 0;
};

TEST_F(Win32BackendTest, TheWindowHasTheClientSizeAndRunsTheFrameworksProcedure) {
    RECT client;
    ASSERT_TRUE(GetClientRect(window, client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(GetWindowText(window), "TRN6");
    EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), WM_CREATE), g_seen.end());
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(PostMessage(window, WM_USER + 7, 1, 2));
    MSG m;
    bool found = false;
    // Polls a limited number of times instead of waiting, so a lost message ends in a failed check
    // rather than a hang. Other messages met on the way are dispatched too.
    for (int i = 0; i < 200 && !found; ++i) {
        if (!PeekMessage(m, true)) continue;
        DispatchMessage(m);
        found = m.message == WM_USER + 7 && m.wParam == 1 && m.lParam == 2;
    }
    EXPECT_TRUE(found);
    // A 16-bit page of the window's size is shown; a short pitch is refused.
    std::vector<uint16_t> page(640 * 300, 0xF800);
    EXPECT_TRUE(PresentToWindow(window, page.data(), PixelFormat{16, 640, 300, 1280}, nullptr));
    // 640 bytes hold only 320 pixels of 16 bits, half of the row the format claims.
    EXPECT_FALSE(PresentToWindow(window, page.data(), PixelFormat{16, 640, 300, 640}, nullptr));
    // Forgets the messages so far, so that the WM_DESTROY found below comes from this
    // DestroyWindow call.
    g_seen.clear();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), WM_DESTROY), g_seen.end());
}

TEST_F(Win32BackendTest, FullScreenCoversTheDisplayAndGivesTheWindowBack) {
    ShowWindow(window, SW_SHOW);
    std::unique_ptr<FullscreenSurface> surface(OpenFullscreen(window, 640, 480, 16));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->DisplayDepth(), 16);
    EXPECT_EQ(OpenFullscreen(window, 640, 480, 16), nullptr) << "one surface at a time";
    int pitch = 0;
    ASSERT_NE(surface->Lock(pitch), nullptr);
    EXPECT_GE(pitch, 1280);
    surface->Unlock();
    EXPECT_TRUE(surface->Flip());
    // Closing the surface ends full screen; the client size is checked only afterwards, when the
    // window must have its old shape again.
    surface.reset();
    RECT client;
    ASSERT_TRUE(GetClientRect(window, client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 300);
}

TEST_F(Win32BackendTest, DirectInputOffersKeyboardAndMouseInTheFrameworksLayout) {
    std::unique_ptr<InputSystem> input(CreateInputSystem(window));
    ASSERT_NE(input, nullptr);
    std::vector<DeviceInstance> devices;
    ASSERT_EQ(input->EnumDevices(devices), DI_OK);
    ASSERT_GE(devices.size(), 2u);
    // The devices are created by position below, so the keyboard has to come first and the mouse
    // second.
    EXPECT_EQ(devices[0].type, DI8DEVTYPE_KEYBOARD);
    EXPECT_EQ(devices[1].type, DI8DEVTYPE_MOUSE);
    std::unique_ptr<InputDevice> keyboard(input->CreateDevice(devices[0].id));
    ASSERT_NE(keyboard, nullptr);
    // Stays false when no object is called Esc, so a missing name fails the test just as a wrong
    // offset does. The scan code of Esc is 1.
    bool escape = false;
    for (const DeviceObject& object : keyboard->EnumObjects())
        if (object.name == "Esc") escape = object.offset == 1 && (object.type & DIDFT_PSHBUTTON);
    EXPECT_TRUE(escape) << "keyboard objects carry their scan code as offset";
    std::unique_ptr<InputDevice> mouse(input->CreateDevice(devices[1].id));
    ASSERT_NE(mouse, nullptr);
    std::vector<DeviceObject> objects = mouse->EnumObjects();
    // Index 3 is read below; the list starts with an axis and has a button at that place.
    ASSERT_GE(objects.size(), 4u);
    EXPECT_EQ(objects[0].type & DIDFT_RELAXIS, DIDFT_RELAXIS);
    EXPECT_EQ(objects[3].type & DIDFT_PSHBUTTON, DIDFT_PSHBUTTON);
    // The mouse was created but never acquired, and Poll must say so.
    EXPECT_EQ(mouse->Poll(), DIERR_NOTACQUIRED);
}

TEST(Win32Audio, DirectSoundOrItsAbsenceInTheFrameworksTerms) {
    ASSERT_TRUE(SelectBackend(PlayBackendName()));
    std::unique_ptr<AudioDevice> device;
    AudioResult result = CreateAudioDevice(device);
    // Switched back at once, since the skip and the ASSERTs below can leave the test early; the
    // device already created is still used afterwards.
    SelectBackend("headless");
    if (result == DSERR_NODRIVER) {
        EXPECT_EQ(device, nullptr);
        GTEST_SKIP() << "no sound output device here: the game runs silent";
    }
    ASSERT_EQ(result, DS_OK);
    BufferDesc desc;
    // DirectSound accepts volume changes only on a buffer created with the volume flag; the copy
    // is made from this buffer and relies on it.
    desc.flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
    desc.bytes = 2205;
    std::unique_ptr<AudioBuffer> buffer, copy;
    ASSERT_EQ(device->CreateSoundBuffer(desc, buffer), DS_OK);
    ASSERT_EQ(device->DuplicateSoundBuffer(*buffer, copy), DS_OK);
    // Volume is counted in hundredths of a decibel, so this is 10 dB quieter, and the same number
    // must be read back.
    EXPECT_EQ(copy->SetVolume(-1000), DS_OK);
    int32_t volume = 0;
    EXPECT_EQ(copy->GetVolume(volume), DS_OK);
    EXPECT_EQ(volume, -1000);
}

}  // namespace
