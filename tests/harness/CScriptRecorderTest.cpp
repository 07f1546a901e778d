// The recorder on the headless backend: the game's window and page are real, the passes are
// marked by the test (the clock moved by hand), the input comes through the Inject calls.
#include "harness/CScriptRecorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/RecordingApp.h"
#include "game/CShaveApp.h"
#include "graphics/CGfxPage.h"
#include "harness/CScriptRunner.h"
#include "harness/ScreenAssertions.h"
#include "harness/ScriptParser.h"
#include "platform/Clock.h"
#include "platform/RecordFile.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessControls.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The commands of a recording one by one, as a replay runs them: a pass line of N passes is N
// passes, a type line is its characters (two type lines in a row type what one would). Only
// the signal tests, which Windows and the browser build leave out, read them.
[[maybe_unused]] std::vector<std::string> Events(const std::string& text) {
    std::vector<std::string> events;
    for (const std::string& line : Lines(text)) {
        ScriptCommand c;
        std::string error;
        if (!ParseScriptLine(line, c, error)) {
            events.push_back("unreadable: " + line + " (" + error + ")");
        } else if (c.verb == ScriptVerb::Pass) {
            for (long long i = 0; i < c.b; ++i) events.push_back("pass " + std::to_string(c.a));
        } else if (c.verb == ScriptVerb::Type) {
            for (char ch : c.text) events.push_back(std::string("type ") + ch);
        } else if (c.verb != ScriptVerb::None) {
            events.push_back(line);
        }
    }
    return events;
}

class CScriptRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessPlatform();
        path = std::string(VELKOR_BINARY_DIR) + "/recorder-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    }
    void TearDown() override {
        plat::SetRecordProbe(nullptr);
        plat::CloseRecordFile();
        std::filesystem::remove(path);
        ResetHeadlessPlatform();
    }
    // The game up to its title, recorded.
    void Start(CShaveApp& app, CScriptRecorder& recorder) {
        const char* argv[] = {"trn6"};
        plat::SetProcessArguments(1, argv);
        ASSERT_TRUE(app.Init());
        std::string error;
        ASSERT_TRUE(recorder.Start(path, error)) << error;
        recorder.Attach(app);
    }
    static void Stop(CShaveApp& app) {
        app.Exit();
        app.CloseDisplay();
    }
    static void Pass(CScriptRecorder& recorder, uint32_t ms, int count = 1) {
        for (int i = 0; i < count; ++i) {
            plat::headless::AdvanceClock(ms);
            recorder.OnPass();
        }
    }
    std::string path;
};

// Equal passes share a line, input sits between the passes it came between, and a program
// that ends in its last pass gets its expect lines before that pass; input after it the
// program never took is kept as a comment, so a replay runs no command after the end.
TEST_F(CScriptRecorderTest, RecordsPassesAndInputAndEndsWhereTheProgramEnds) {
    CShaveApp app;
    CScriptRecorder recorder;
    Start(app, recorder);
    plat::HWND window = app.GetWindow();
    Pass(recorder, 20, 3);
    plat::headless::InjectMouseMove(window, 100, 50);
    plat::headless::InjectText(window, "ab");
    Pass(recorder, 16);
    plat::headless::InjectActivate(window, false);
    Pass(recorder, 20, 2);
    plat::headless::InjectText(window, "late");
    ASSERT_TRUE(recorder.Finish());
    Stop(app);

    std::vector<std::string> lines = Lines(ReadAll(path));
    std::vector<std::string> played;
    int expects = 0;
    for (const std::string& line : lines) {
        if (line.rfind("expect ", 0) == 0)
            ++expects;
        else if (line[0] != '#' || line.rfind("# after", 0) == 0)
            played.push_back(line);
    }
    EXPECT_EQ(expects, kScreenRows);
    std::vector<std::string> wanted = {"seed " + std::to_string(1), "display window", "window-size 640 300",
                                       "pass 20 3", "mouse 100 50", "type ab", "pass 16", "focus out", "pass 20",
                                       // The expect lines come here, before the last pass.
                                       "pass 20", "# after the program ended: type late"};
    EXPECT_EQ(played, wanted);
    // The expect lines sit before the last pass line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "pass 20");
    EXPECT_EQ(lines[lines.size() - 3].rfind("expect 24 0 ", 0), 0u) << lines[lines.size() - 3];
}

// What the recorder writes, the reader takes: a pass of more than a day (a game left
// minimised), a client wider than 10000 pixels, a long stretch of typing (cut into type lines
// the reader takes, which type the same characters).
TEST_F(CScriptRecorderTest, EveryLineItWritesIsOneTheReaderTakes) {
    CShaveApp app;
    CScriptRecorder recorder;
    Start(app, recorder);
    plat::HWND window = app.GetWindow();
    plat::headless::InjectResize(window, 12000, 300);
    Pass(recorder, 20);
    Pass(recorder, 90'000'020);
    std::string typed;
    for (int i = 0; i < 20'000; ++i) typed += char('a' + i % 26);
    typed += "\xC3\xA4\xC3\xA4";  // two Latin-1 characters, two bytes each in the script
    plat::headless::InjectText(window, typed);
    Pass(recorder, 3'000'000'000u);
    plat::headless::InjectMouseMove(window, 11000, 20);
    plat::headless::InjectClose(window);
    ASSERT_TRUE(recorder.Finish());
    Stop(app);

    std::string text = ReadAll(path), retyped;
    std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        ScriptCommand c;
        std::string error;
        EXPECT_LE(lines[i].size(), CScriptRunner::kMaxLineLength) << "line " << i + 1;
        EXPECT_TRUE(ParseScriptLine(lines[i], c, error)) << "line " << i + 1 << ": " << error;
        if (c.verb == ScriptVerb::Type) retyped += c.text;
    }
    EXPECT_EQ(retyped, typed);
    EXPECT_NE(text.find("\npass 90000020\n"), std::string::npos);
    EXPECT_NE(text.find("\npass 3000000000\n"), std::string::npos);
    EXPECT_NE(text.find("\nmouse 11000 20\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("quit\n"));
}

// A program that draws no text cells: the recording names it and ends with a grid of pixel
// checks of the last page, which hold when they are read back against that page.
TEST_F(CScriptRecorderTest, AProgramWithoutTextCellsEndsWithPixelChecks) {
    class PixelApp : public CShaveApp {
    public:
        bool DrawsTextCells() const override { return false; }
    } app;
    CScriptRecorder recorder;
    recorder.SetProgramName("playground");
    Start(app, recorder);
    Pass(recorder, 20, 3);
    // A frame, and a red quarter over it: the page the close button closes on.
    CGfxPage* page = app.GetPage();
    ASSERT_NE(page, nullptr);
    app.Render(page);
    page->FillRect(0, 0, page->GetWidth() / 2 - 1, page->GetHeight() / 2 - 1, page->ColourToPixel(0xFF0000));
    plat::headless::InjectClose(app.GetWindow());
    ASSERT_TRUE(recorder.Finish());

    std::string text = ReadAll(path);
    EXPECT_EQ(text.rfind("# Recorded with playground --record; replay with playground --script FILE.\n", 0), 0u)
        << text.substr(0, 80);
    int pixels = 0;
    std::set<std::string> colours;
    for (const std::string& line : Lines(text)) {
        ScriptCommand c;
        std::string error;
        ASSERT_TRUE(ParseScriptLine(line, c, error)) << line << ": " << error;
        EXPECT_NE(c.verb, ScriptVerb::Expect) << line;
        if (c.verb != ScriptVerb::ExpectPixel) continue;
        ++pixels;
        colours.insert(c.text);
        EXPECT_EQ(ExpectPagePixel(*page, int(c.a), int(c.b), c.text), "") << line;
    }
    Stop(app);
    EXPECT_EQ(pixels, 48);
    EXPECT_EQ(colours.count("FF0000"), 1u) << "the red quarter is checked";
    EXPECT_GT(colours.size(), 1u) << "the grid covers more than the red quarter";
}

// Signals and forked death tests: neither Windows nor wasm has them.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A signal at every step of every append (and of the tail set right after it): the file then
// holds every command once, in order, and the note on a line of its own.
TEST_F(CScriptRecorderTest, ASignalAtAnyStepOfAnAppendLeavesEveryCommandOnce) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // Counts the probe's steps of appends and of the tail update that follows each; raises
    // SIGTERM at step stopAt (-1: never).
    static int stopAt = -1, counted = 0;
    static bool afterAppend = false;
    auto probe = [](int step) {
        bool counts = step < 10 || afterAppend;
        if (step < 10) afterAppend = true;
        if (step == 13) afterAppend = false;
        if (counts && counted++ == stopAt) std::raise(SIGTERM);
    };
    auto session = [&](bool signalAtEnd) {
        ResetHeadlessPlatform();
        CShaveApp app;
        CScriptRecorder recorder;
        Start(app, recorder);
        plat::CatchStopSignals();
        plat::SetRecordProbe(probe);
        plat::HWND window = app.GetWindow();
        Pass(recorder, 20, 3);
        plat::headless::InjectMouseMove(window, 10, 20);
        Pass(recorder, 20, 2);
        Pass(recorder, 16);
        plat::headless::InjectText(window, std::string(1500, 'x'));  // settles on its own
        plat::headless::InjectMouseMove(window, 30, 40);
        plat::headless::InjectText(window, std::string(900, 'y'));
        Pass(recorder, 16, 2);
        if (signalAtEnd) std::raise(SIGTERM);
        recorder.Finish();
        Stop(app);
    };
    // The whole session, held to the end: what every cut recording must be a beginning of.
    stopAt = -1;
    EXPECT_EXIT(session(true), ::testing::KilledBySignal(SIGTERM), "");
    std::string whole = ReadAll(path);
    std::vector<std::string> all = Events(whole);
    ASSERT_TRUE(whole.ends_with("\n# the program stopped on signal 15\n")) << whole;
    // The number of steps, from a run without a signal.
    stopAt = -1;
    counted = 0;
    afterAppend = false;
    session(false);
    int steps = counted;
    ASSERT_GT(steps, 20);
    plat::SetRecordProbe(nullptr);

    for (stopAt = 0; stopAt < steps; ++stopAt) {
        SCOPED_TRACE("signal at step " + std::to_string(stopAt));
        counted = 0;
        afterAppend = false;
        EXPECT_EXIT(session(false), ::testing::KilledBySignal(SIGTERM), "");
        std::string text = ReadAll(path), note = "# the program stopped on signal 15\n";
        ASSERT_TRUE(text == note || text.ends_with("\n" + note)) << text;
        // The expect lines of the normal end may be cut in: compare what both have.
        std::vector<std::string> played;
        for (const std::string& e : Events(text))
            if (e.rfind("expect", 0) != 0) played.push_back(e);
        ASSERT_LE(played.size(), all.size());
        std::vector<std::string> wholePlayed(all.begin(), all.begin() + std::ptrdiff_t(played.size()));
        EXPECT_EQ(played, wholePlayed);
    }
}
#endif

}  // namespace
