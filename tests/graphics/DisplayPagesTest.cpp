/*
 * Runs the windowed and the full-screen page against the headless backend and looks at the frames
 * that arrive there. Drawing goes into the page's memory, and Present or GFXUpdate hands it over
 * as the last frame, whose pixels, format and palette are then compared. A full-screen page
 * exposes its pixels only while locked, so the order is GFXBegin, draw, Unlock, GFXUpdate. The
 * headless controls also play a display that refuses a depth or loses its surface.
 */
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/CDirectXPage.h"
#include "graphics/CImage.h"
#include "graphics/CWinGPage.h"
#include "platform/Display.h"
#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

namespace {

plat::LRESULT Plain(plat::HWND w, uint32_t m, plat::WPARAM wp, plat::LPARAM lp) {
    return plat::DefWindowProc(w, m, wp, lp);
}

class DisplayPages : public ::testing::Test {
protected:
    // The backend is selected first, as the resets act on its headless state. Layouts and refused
    // depths set by one test belong to the whole process, so they are cleared both before and
    // after each test.
    void SetUp() override {
        plat::SelectBackend("headless");
        plat::headless::ResetWindowSystem();
        plat::headless::ResetDisplay();
        plat::WNDCLASS cls;
        cls.className = "PageTest";
        cls.procedure = Plain;
        plat::RegisterClass(cls);
        window = plat::CreateWindow("PageTest", "t", plat::WS_POPUP, 0, 0, 640, 300, 0);
        ASSERT_NE(window, 0u);
    }
    void TearDown() override {
        plat::headless::ResetWindowSystem();
        plat::headless::ResetDisplay();
    }
    plat::HWND window = 0;
};

// Steps by the frame's pitch rather than its width and joins two bytes, low byte first, so it
// suits only frames of 15 or 16 bits.
uint32_t FramePixel16(int x, int y) {
    const plat::headless::Frame& frame = plat::headless::LastFrame();
    const uint8_t* p = frame.bits + y * frame.format.pitch + 2 * x;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

}  // namespace

TEST_F(DisplayPages, WindowedPagePresentsItsMemory) {
    CWinGPage page;
    ASSERT_TRUE(page.Create(window, 640, 300, 16));
    page.PutPixel(5, 7, 0x7C00);
    // Remembered so that the check below can tell that one Present delivers exactly one frame.
    uint64_t serial = plat::headless::LastFrame().serial;
    ASSERT_TRUE(page.Present());
    const plat::headless::Frame& frame = plat::headless::LastFrame();
    EXPECT_EQ(frame.serial, serial + 1);
    EXPECT_EQ(frame.format.depth, 15) << "the windowed page reports 5-5-5";
    EXPECT_EQ(frame.format.pitch, 1280);
    EXPECT_EQ(FramePixel16(5, 7), 0x7C00u);

    CWinGPage indexed;
    ASSERT_TRUE(indexed.Create(window, 4, 4, 8));
    CPalette palette;
    palette.SetColor(9, 1, 2, 3);
    indexed.SetPalette(palette);
    ASSERT_TRUE(indexed.Present());
    EXPECT_EQ(plat::headless::LastFrame().palette[9], 0x010203u);

    CWinGPage noWindow;
    // A page without a window can be created and drawn on; it is presenting that fails.
    ASSERT_TRUE(noWindow.Create(0, 4, 4, 16));
    EXPECT_FALSE(noWindow.Present());
}

TEST_F(DisplayPages, FullScreenTakesTheDisplaysLayout) {
    struct Case {
        int requested, layout;
        int depth;
        uint32_t flags;
    } cases[] = {
        {16, 16, 16, 0xA0000000}, {15, 16, 16, 0xA0000000}, {16, 15, 15, 0xC0000000}, {32, 16, 32, 0}, {8, 16, 8, 0}};
    // A request for 15 or 16 bits gets whichever of the two layouts the display has: 15 asked on a
    // 5-6-5 display gives 16. Requests for 8 and 32 bits are not affected and have no format
    // flags.
    for (const Case& c : cases) {
        plat::headless::SetFullscreen16BitLayout(c.layout);
        // Lives for one pass, so each page is destroyed before the next one is created.
        CDirectXPage page;
        ASSERT_TRUE(page.Create(window, 640, 480, c.requested)) << c.requested;
        EXPECT_EQ(page.GetDepth(), c.depth);
        EXPECT_EQ(page.GetFormatFlags(), c.flags);
        EXPECT_TRUE(CDirectXPage::DisplayObjectExists());
    }
    EXPECT_FALSE(CDirectXPage::DisplayObjectExists()) << "destroying a page releases the display object";

    LogCapture log;
    CDirectXPage bad;
    EXPECT_FALSE(bad.Create(window, 640, 480, 4));
    EXPECT_TRUE(log.ContainsPart("Fehler: CDirectXPage.Create Unsupported Bit Depth."));
    // From here on the display itself refuses 16 bits. Create reports this by returning false,
    // just as for the unsupported depth above.
    plat::headless::SetFullscreenDepths(false, true, true);
    CDirectXPage refused;
    EXPECT_FALSE(refused.Create(window, 640, 480, 16)) << "the caller falls back to windowed";
}

TEST_F(DisplayPages, FrameBracketAndLostSurfaces) {
    CDirectXPage page;
    ASSERT_TRUE(page.Create(window, 64, 48, 16));
    EXPECT_EQ(page.GetBits(), nullptr) << "pixels only while locked";
    ASSERT_TRUE(page.GFXBegin());
    EXPECT_TRUE(page.IsLocked());
    page.FillRect(0, 0, 63, 47, 0);
    page.PutPixel(3, 4, 0xF800);
    page.Unlock();
    EXPECT_FALSE(page.IsLocked());
    ASSERT_TRUE(page.GFXUpdate());
    EXPECT_EQ(FramePixel16(3, 4), 0xF800u);

    // The surface is lost once before GFXBegin and once before GFXUpdate, as each of them has to
    // restore it by itself.
    plat::headless::LoseFullscreen();
    ASSERT_TRUE(page.GFXBegin()) << "a lost surface is restored on the spot";
    page.Unlock();
    plat::headless::LoseFullscreen();
    EXPECT_TRUE(page.GFXUpdate());
}

TEST_F(DisplayPages, ImagesLockAnUnlockedFullScreenPageThemselves) {
    CDirectXPage page;
    ASSERT_TRUE(page.Create(window, 64, 48, 16));
    CImage image(2, 2, 16);
    image.SetPixel(1, 1, 0x07E0);
    // The page is not locked here, so PutImage has to take the lock for its own draw and give it
    // back.
    EXPECT_EQ(image.PutImage(&page, 10, 10), 1);
    EXPECT_FALSE(page.IsLocked()) << "the draw unlocks what it locked";
    EXPECT_EQ(page.GetDrawLock(), CDirectXPage::kDrawLockNone);

    ASSERT_TRUE(page.GFXBegin());
    image.PutImage(&page, 20, 20);
    EXPECT_TRUE(page.IsLocked()) << "a frame's lock stays";
    // The result of the first draw can only be read now, because pixels are reachable only under a
    // lock. The image's pixel (1, 1), drawn at (10, 10), lies at (11, 11).
    EXPECT_EQ(page.GetPixel(11, 11), 0x07E0u);
    EXPECT_EQ(page.GetPixel(21, 21), 0x07E0u);
    page.Unlock();
}

// A palette means 8-bit channels on both kinds of page.
TEST_F(DisplayPages, FullScreenPaletteTakesEightBitChannelsLikeTheWindowedPage) {
    CDirectXPage page;
    ASSERT_TRUE(page.Create(window, 32, 32, 8));
    // The store holds three bytes per entry, so entry 7 starts at 21. Before a palette is set, it
    // is (7, 0, 7).
    EXPECT_EQ(page.GetPaletteStore()[3 * 7], 7);
    EXPECT_EQ(page.GetPaletteStore()[3 * 7 + 1], 0);
    EXPECT_EQ(page.GetPaletteStore()[3 * 7 + 2], 7);
    CPalette palette;
    // Blue 1 would be lost if the channels were cut to six bits on the way, so it shows that all
    // eight arrive.
    palette.SetColor(1, 200, 128, 1);
    page.SetPalette(palette);
    // SetPalette only marks the palette as changed; the next GFXUpdate sends it to the display and
    // clears the mark.
    EXPECT_TRUE(page.IsPaletteDirty());
    ASSERT_TRUE(page.GFXUpdate());
    EXPECT_FALSE(page.IsPaletteDirty());
    EXPECT_EQ(plat::headless::LastFrame().palette[1], 0xC88001u);
    CPalette back;
    page.GetPalette(back);
    EXPECT_EQ(back.GetRgb(1), 0xC88001u);

    CWinGPage windowed;
    ASSERT_TRUE(windowed.Create(window, 4, 4, 8));
    windowed.SetPalette(palette);
    CPalette windowedBack;
    windowed.GetPalette(windowedBack);
    EXPECT_EQ(windowedBack.GetRgb(1), back.GetRgb(1));
}

// The old back buffer is freed when a locked page is made again; if the new one cannot be
// had, nothing may point at the old one.
TEST_F(DisplayPages, FailedRecreateOfALockedPageLeavesNoPixels) {
    CDirectXPage page;
    ASSERT_TRUE(page.Create(window, 64, 48, 16));
    // The page stays locked on purpose, so that it holds a pointer into the buffer when Create is
    // called again.
    ASSERT_TRUE(page.GFXBegin());
    ASSERT_NE(page.GetBits(), nullptr);
    plat::headless::SetFullscreenDepths(false, true, true);
    EXPECT_FALSE(page.Create(window, 64, 48, 16));
    EXPECT_FALSE(page.IsLocked());
    EXPECT_EQ(page.GetBits(), nullptr);
    page.PutPixel(3, 4, 0xF800);  // refused, not written into freed memory
    CImage image(2, 2, 16);
    // Nothing is compared afterwards: the draw has to cope with a page that has no pixels and
    // cannot be locked.
    image.PutImage(&page, 1, 1);
}
