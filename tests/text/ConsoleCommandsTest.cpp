// Console sessions against the framework's application: its commands as a person types them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/XFrameApp.h"
#include "events/Message.h"
#include "platform/WindowSystem.h"
#include "sound/CSoundSystem.h"

namespace {

// Feeds lines to an application's console and checks what it prints and which messages it posts.
// SessionApp stubs the frame callbacks, registers itself as a listener on its own hub and hands
// out the output that has come since the last look. The table rows drive one parameterized test,
// and each row gets a fresh application, so variables set in one session do not reach the next.
// The single tests below it cover what needs more than a list of lines: the banner, the settings,
// the sound count, typed characters and the window queue.
class SessionApp : public XFrameApp {
public:
    SessionApp() { static_cast<MessageHub&>(*this).AddListener(this); }
    // Bases are destroyed after this body, so the hub still exists when the listener is taken out.
    ~SessionApp() override { static_cast<MessageHub&>(*this).RemoveListener(this); }
    bool Init() override { return false; }
    void Exit() override {}
    void Update(float) override {}
    void Render(CGfxPage*) override {}
    void FixedUpdate() override {}
    bool OnMessage(const Message&) override { return false; }

    // Lines printed since the last call.
    std::vector<std::string> NewOutput() {
        // Copies from the first unseen index to the end. This relies on the output only growing
        // between calls; a shorter list would put the start past the end.
        std::vector<std::string> lines(GetOutput().begin() + seen, GetOutput().end());
        seen = GetOutput().size();
        return lines;
    }
    // Initialised after the base constructor has run, so the banner printed there already counts
    // as seen.
    size_t seen = GetOutput().size();
};

struct SessionCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> printed;
    std::vector<std::string> posted;  // texts of MSG_CONSOLE_COMMAND messages
};

// The name becomes part of the test name, so it has to be unique and made of letters and digits. A
// missing variable counts from 0: two decs give -2. 2147483648 is one above the largest 32-bit
// value, so dec treats it as -2147483648 and refuses, while the stored text is still shown as
// typed.
const std::vector<SessionCase> kSessions = {
    {"SetIncShow", {"set a 5", "inc a", "set a"}, {"a=6"}, {}},
    {"EraseTwice", {"set a 5", "erase a", "erase a", "set a"}, {"a removed.", "a removed.", "a="}, {}},
    {"SetWithoutVariables", {"set"}, {}, {}},
    {"SetListsInNameOrder", {"set b 2", "set a x", "set"}, {"a = x", "b = 2"}, {}},
    {"DecFromNothing", {"dec n", "dec n", "set n"}, {"n=-2"}, {}},
    // A console variable counts in 32 bits: at either end it stays put and the console says so.
    {"IncUpToTheLargest", {"set a 2147483646", "inc a", "set a"}, {"a=2147483647"}, {}},
    {"IncStopsAtTheLargest",
     {"set a 2147483647", "inc a", "set a"},
     {"a stays 2147483647: that is the largest a console variable holds; set it to another value first.",
      "a=2147483647"},
     {}},
    {"DecFromTheLargest", {"set a 2147483647", "dec a", "set a"}, {"a=2147483646"}, {}},
    {"DecStopsAtTheSmallest",
     {"set a 2147483648", "dec a", "set a"},
     {"a stays -2147483648: that is the smallest a console variable holds; set it to another value first.",
      "a=2147483648"},
     {}},
    {"ShowMissingVariable", {"set x"}, {"x="}, {}},
    {"SetFollowedByNumberDoesNothing", {"set 5 3", "set"}, {}, {}},
    {"SetIgnoresFurtherTokens", {"set a 1 2 3", "set a"}, {"a=1"}, {}},
    {"SetStringConstant", {"set s \"two words\"", "set s"}, {"s=two words"}, {}},
    {"IncWithNumberDoesNothing", {"inc 5", "dec", "erase", "set"}, {}, {}},
    {"Info", {"info"}, {"Info available on IMAGES, SOUND."}, {}},
    {"ImagesOfAnEmptyRegistry", {"images"}, {"0 images loaded"}, {}},
    {"InfoImagesWithoutAPage", {"info images"}, {"Page Depth 0"}, {}},
    {"InfoThenSomethingElse", {"info sound"}, {"Info available on IMAGES, SOUND."}, {}},
    {"SyntaxError", {"@x", "\"broken\n"}, {"Syntax error.", "Syntax error."}, {}},
    {"UnknownLinesGoToTheHub", {"foo bar", "( 1"}, {}, {"foo bar", "( 1"}},
    {"StopWithAWordDoesNothing", {"stop x", "play x", "loop"}, {}, {}},
    {"SoundCommandsOnUnknownIds", {"stop", "stop 3", "play 7", "loop 9"}, {}, {}},
    {"EmptyAndBlankLines", {"", "   "}, {}, {}},
};

class Sessions : public testing::TestWithParam<SessionCase> {};

TEST_P(Sessions, PrintAndPost) {
    const SessionCase& c = GetParam();
    SessionApp app;
    for (const std::string& line : c.lines) app.Execute(line);
    EXPECT_EQ(app.NewOutput(), c.printed);
    std::vector<std::string> posted;
    for (const Message& message : app.inbox)
        if (message.code == MSG_CONSOLE_COMMAND) posted.push_back(message.text);
    EXPECT_EQ(posted, c.posted);
}

INSTANTIATE_TEST_SUITE_P(ConsoleCommands, Sessions, testing::ValuesIn(kSessions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleCommands, BannerComesFirst) {
    SessionApp app;
    ASSERT_FALSE(app.GetOutput().empty());
    EXPECT_EQ(app.GetOutput().front(), "Velkor V1.01");
}

TEST(ConsoleCommands, VariablesAreTheConsolesNotTheSettings) {
    SessionApp app;
    app.Execute("set frametime 7");
    EXPECT_EQ(app.GetString("frametime"), "7");
    EXPECT_EQ(app.Settings().GetInt("frametime"), 50);
}

TEST(ConsoleCommands, SoundCountsTheLoadedSounds) {
    SessionApp app;
    app.Execute("sound");
    // The expected number is read at run time, so the test holds whatever sounds are loaded.
    EXPECT_EQ(app.NewOutput(),
              std::vector<std::string>{std::to_string(GetSoundSystem().SoundCount()) + " sounds loaded"});
}

TEST(ConsoleCommands, HelpPrintsTwentyLatin1Lines) {
    SessionApp app;
    app.Execute("help");
    std::vector<std::string> lines = app.NewOutput();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "set");
    EXPECT_EQ(lines[5], " -Variable l\xF6schen");
    // The literal is split after \xFC because the b and e that follow are hex digits and would be
    // read as part of the escape.
    EXPECT_EQ(lines[7],
              " -dumpt alle (\xFC"
              "ber den Frame) geladenen Bilder");
    EXPECT_EQ(lines[15], " -spielt Sound Nr. Nummer, ohne Nummer werden alle Sounds gestoppt");
    EXPECT_EQ(lines[19], " -beendet das Programm");
}

TEST(ConsoleCommands, TypedLineIsEchoedThenExecuted) {
    SessionApp app;
    // The carriage return submits the line. The cast keeps codes above 127 from turning negative.
    for (char c : std::string("set a 5\r")) app.TypeCharacter(static_cast<unsigned char>(c));
    for (char c : std::string("set a\r")) app.TypeCharacter(static_cast<unsigned char>(c));
    EXPECT_EQ(app.NewOutput(), (std::vector<std::string>{">set a 5", ">set a", "a=5"}));
}

TEST(ConsoleCommands, QuitClosesTheWindow) {
    SessionApp app;
    plat::MSG message;
    // Empties the queue first, so a close message left by an earlier test cannot pass for this
    // one.
    while (plat::PeekMessage(message, true)) {
    }
    app.Execute("quit");
    bool closed = false;
    while (plat::PeekMessage(message, true)) closed = closed || message.message == plat::WM_CLOSE;
    EXPECT_TRUE(closed);
    EXPECT_TRUE(app.NewOutput().empty());
}

}  // namespace
