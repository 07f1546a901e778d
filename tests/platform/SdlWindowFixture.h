// A 640 x 300 game window of class "VelkorClass" on SDL, on the dummy video driver the test
// environment selects: windows, presenting and full screen go through SDL for real, only
// nothing reaches a screen. A test skips where SDL video cannot start.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

class SdlWindowFixture : public ::testing::Test {
protected:
    static plat::LRESULT Plain(plat::HWND w, uint32_t m, plat::WPARAM wp, plat::LPARAM lp) {
        if (m == plat::WM_DESTROY) plat::PostQuitMessage(0);
        return plat::DefWindowProc(w, m, wp, lp);
    }

    void SetUp() override {
        using namespace plat;
        SelectBackend("sdl");
        std::string reason;
        if (!StartWindowSystem(reason)) GTEST_SKIP() << "SDL video cannot start here: " << reason;
        headless::ResetWindowSystem();
        WNDCLASS cls;
        cls.className = "VelkorClass";
        cls.procedure = Plain;
        cls.iconResource = 101;
        cls.cursor = LoadArrowCursor();
        ASSERT_TRUE(RegisterClass(cls));
        const int w = 640 + 2 * GetSystemMetrics(SM_CXDLGFRAME);
        const int h = 300 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
        window = CreateWindow("VelkorClass", "TRN6", 0x80CA0000, 0, 0, w, h, 0);
        ASSERT_NE(window, 0u);
        ShowWindow(window, SW_SHOW);
    }
    void TearDown() override {
        plat::headless::ResetWindowSystem();
        plat::SelectBackend("headless");
    }

    plat::HWND window = 0;
};
