/*
 * Runs the whole application on the headless platform and checks what a start leaves behind: the
 * page and resolution settings, the text on the screen and the log. Each test resets the platform,
 * hands over a command line, initialises the app and shuts it down again. Screen text is read back
 * by decoding the rendered pixels with the app's own font image, so two ways into full screen can
 * be compared row by row.
 */
#include "game/CShaveApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RecordingApp.h"
#include "core/Log.h"
#include "graphics/CDirectXPage.h"
#include "graphics/CGfxPage.h"
#include "platform/Audio.h"
#include "platform/headless/HeadlessControls.h"
#include "textmode/CScreenDecoder.h"

namespace {

struct DisplayState {
    int pageWidth, pageHeight;
    int resx, resy, windowedResx, windowedResy;
    bool operator==(const DisplayState&) const = default;
};

// Lets a failed comparison print both states in words; GoogleTest would otherwise show their raw
// bytes.
std::ostream& operator<<(std::ostream& out, const DisplayState& d) {
    return out << "page " << d.pageWidth << "x" << d.pageHeight << ", res " << d.resx << "x" << d.resy << ", windowed "
               << d.windowedResx << "x" << d.windowedResy;
}

// Without a page the size reads 0x0, so a lost page shows up as a difference and not as a crash.
DisplayState StateOf(CShaveApp& app) {
    CGfxPage* page = app.GetPage();
    const CVariables& s = app.Settings();
    return {page ? page->GetWidth() : 0, page ? page->GetHeight() : 0, s.GetInt("resx"), s.GetInt("resy"),
            s.GetInt("windowed_resx"),   s.GetInt("windowed_resy")};
}

// The text screen of one frame, drawn as the main loop draws it.
std::vector<std::string> ScreenRows(CShaveApp& app) {
    // The full screen page has to be begun before drawing and stays locked until the decoder has
    // read its pixels. If it cannot be begun, the result has no rows. The text starts at
    // kFullscreenOriginY there, but at 0 in the window.
    CDirectXPage* fullscreen = app.IsFullscreen() ? app.FullscreenPage() : nullptr;
    if (fullscreen && !fullscreen->GFXBegin()) return {};
    app.Render(app.GetPage());
    CScreenDecoder decoder(app.FontImage());
    std::vector<DecodedCell> cells = decoder.Decode(*app.GetPage(), app.IsFullscreen() ? kFullscreenOriginY : 0);
    if (fullscreen) fullscreen->Unlock();
    std::vector<std::string> rows;
    for (int y = 0; y < kScreenRows; ++y) {
        std::string row;
        for (int x = 0; x < kScreenColumns; ++x) row += char(cells[size_t(y * kScreenColumns + x)].c);
        rows.push_back(row);
    }
    return rows;
}

class CShaveAppTest : public ::testing::Test {
protected:
    void SetUp() override { ResetHeadlessPlatform(); }
    void TearDown() override { ResetHeadlessPlatform(); }
    // The list is taken by value because the program name goes in front, where argument 0 belongs.
    // ASSERT_TRUE returns from this function only and needs it to be void.
    static void Start(CShaveApp& app, std::vector<const char*> args) {
        args.insert(args.begin(), "trn6");
        plat::SetProcessArguments(int(args.size()), args.data());
        ASSERT_TRUE(app.Init());
    }
    static void Stop(CShaveApp& app) {
        app.Exit();
        app.CloseDisplay();
    }
};

// -f must give exactly what Alt+Enter gives: the 640 × 480 page with the whole text screen.
TEST_F(CShaveAppTest, FullScreenStartIsWhatAltEnterGives) {
    DisplayState toggled;
    std::vector<std::string> toggledRows;
    {
        // The block ends this app before the platform is reset and the second one starts.
        CShaveApp app;
        Start(app, {});
        ASSERT_TRUE(app.ToggleFullscreen());
        toggled = StateOf(app);
        toggledRows = ScreenRows(app);
        Stop(app);
    }
    // Full screen changes the page and resx/resy, while the windowed size stays at 640x300 for the
    // way back.
    EXPECT_EQ(toggled, (DisplayState{640, 480, 640, 480, 640, 300}));
    // Must stop the test on failure, as row 23 is read next and the list may be empty.
    ASSERT_EQ(toggledRows.size(), size_t(kScreenRows));
    EXPECT_NE(toggledRows[23].find("P Play    Escape Quit"), std::string::npos) << toggledRows[23];

    ResetHeadlessPlatform();
    CShaveApp app;
    Start(app, {"-f"});
    ASSERT_TRUE(app.IsFullscreen());
    EXPECT_EQ(StateOf(app), toggled);
    EXPECT_EQ(ScreenRows(app), toggledRows);
    // And back to the window from there.
    ASSERT_TRUE(app.ToggleFullscreen());
    EXPECT_EQ(StateOf(app), (DisplayState{640, 300, 640, 300, 640, 300}));
    Stop(app);
}

// Without a sound device, or with a busy one, the waves cannot be loaded, but they are not to
// blame: no log line tells the player to put them back.
TEST_F(CShaveAppTest, NoOrABusySoundDeviceBlamesNoWave) {
    // Static, so the sink can reach it without a capture; it therefore outlives each round and is
    // cleared in the loop.
    static std::vector<std::string> lines;
    for (plat::AudioResult outcome : {plat::DSERR_NODRIVER, plat::DSERR_ALLOCATED}) {
        SCOPED_TRACE(outcome);
        ResetHeadlessPlatform();
        plat::headless::SetAudioOutcome(outcome);
        lines.clear();
        // The sink is in place before the app is built, so the messages of its start are caught.
        // Start also asserts that Init succeeds without usable sound.
        SetLogSink([](const char* text, size_t size) { lines.emplace_back(text, size - 1); });
        CShaveApp app;
        Start(app, {});
        SetLogSink(nullptr);
        for (const std::string& line : lines) EXPECT_EQ(line.find("cannot be loaded"), std::string::npos) << line;
        Stop(app);
    }
    plat::headless::SetAudioOutcome(plat::DS_OK);
}

}  // namespace
