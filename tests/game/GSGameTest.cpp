/*
 * Runs the shaving game and its menu against a fake host and checks level data, sounds, screen
 * text and requested state changes. One fixture calls the rules directly, another feeds input
 * through fixed steps. Random results are worked out beforehand from values dealt from a known
 * generator state, so the tests also pin the order in which the rules draw. A click counts only
 * while the shared flag ClickArmed is set, which takes a step with the button up; state changes
 * pass through the global event queue and are read with Take.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "app/CStateMachine.h"
#include "game/CShaveApp.h"
#include "game/GSGame.h"
#include "game/GSMenu.h"
#include "input/KeyCodes.h"

namespace {

// The random values the generator will deal from a given state.
std::vector<int> Deal(uint32_t state, int count) {
    SetRandomState(state);
    std::vector<int> r;
    for (int i = 0; i < count; ++i) r.push_back(NextRandom());
    // Rewinds the generator, so the code under test draws the very values returned here.
    SetRandomState(state);
    return r;
}

TEST(GSGameCredits, FollowTheBands) {
    // Both ends of each of the six bands. Pay does not simply grow with the percentage: 89 earns
    // 272, while 90 earns 150.
    const std::pair<int, int> cases[] = {{100, 250}, {90, 150}, {89, 272}, {70, 120}, {69, 214}, {50, 100},
                                         {49, 136},  {30, 60},  {29, 58},  {15, 30},  {14, 24},  {0, 10}};
    for (auto [e, credits] : cases) EXPECT_EQ(GSGame::CreditsFor(e), credits) << "e=" << e;
}

class GSGameRules : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Row 5: hair 100 from column 10 to 19; endurance 40.
        WriteLevel(1, {{5, std::string(10, '.') + "5555555555"}}, 50, 40, 10, "Anna");
        ASSERT_TRUE(game.StartLevel(1));
        game.ShowIntro = false;
    }
    LevelCell& CellAt(int x, int y) { return game.Level.Cell(x, y); }
    GSGame game;
};

TEST_F(GSGameRules, ShaveCellCutsOnlyWithoutEnoughFoam) {
    struct Case {
        int foam;
        bool cuts;
    };
    // Foam of 11 still protects, 10 does not. A cut draws its damage first (3 or 4), then its own
    // shave amount (28 to 37), and the 30 passed in comes off as well, so 100 hair ends between 33
    // and 42. Without a cut exactly 30 goes.
    for (Case c : {Case{11, false}, Case{10, true}, Case{0, true}}) {
        // Reloads the level, so hair, condition and foam changed by the previous case do not carry
        // over.
        ASSERT_TRUE(game.StartLevel(1));
        CellAt(12, 5).Foam = c.foam;
        std::vector<int> r = Deal(77, 2);
        bool cut = game.ShaveCell(12, 5, 30);
        EXPECT_EQ(cut, c.cuts) << "foam " << c.foam;
        int expectedHair = c.cuts ? 100 - (28 + r[1] % 10) - 30 : 70;
        EXPECT_EQ(CellAt(12, 5).Hair, expectedHair) << "foam " << c.foam;
        EXPECT_EQ(CellAt(12, 5).Condition, c.cuts ? 100 - (3 + r[0] % 2) : 100);
        EXPECT_EQ(CellAt(12, 5).Foam, 0);
        // The level's running total must drop by exactly what the cell lost, the cut's share
        // included.
        EXPECT_EQ(game.Level.HairLeft, game.Level.HairTotal - (100 - expectedHair));
    }
}

TEST_F(GSGameRules, ShaveCellIgnoresEmptyAndOffGridCells) {
    int before = game.Level.HairLeft;
    // One value is enough: if either refused call drew a number, the check below would see a later
    // one. An extra draw would shift the random results that follow.
    std::vector<int> r = Deal(5, 1);
    EXPECT_FALSE(game.ShaveCell(3, 5, 30));   // no skin
    EXPECT_FALSE(game.ShaveCell(80, 5, 30));  // off the grid
    EXPECT_EQ(NextRandom(), r[0]);            // nothing drawn
    EXPECT_EQ(game.Level.HairLeft, before);
}

TEST_F(GSGameRules, TooFastStrokeCutsFourCellsAndCostsPatience) {
    for (int x = 10; x < 20; ++x) CellAt(x, 5).Foam = 100;  // foam does not help a jump
    std::vector<int> r = Deal(9, 5);
    // Three columns in one move count as too fast. The cells hit are the four after the start, 11
    // to 14, even though the stroke ends at 13.
    game.RazorStroke({10, 5}, {13, 5});
    // The patience loss of 5 to 8 is the first value drawn here; in a normal stroke it is the
    // last.
    EXPECT_EQ(game.Level.Endurance, 40 - (5 + r[0] % 4));
    for (int i = 1; i <= 4; ++i) {
        // A jump takes a fixed 30 from the condition, and only the hair loss of 28 to 37 is
        // random.
        EXPECT_EQ(CellAt(10 + i, 5).Condition, 70) << i;
        EXPECT_EQ(CellAt(10 + i, 5).Hair, 100 - (28 + r[size_t(i)] % 10)) << i;
        EXPECT_EQ(CellAt(10 + i, 5).Foam, 0);
    }
    EXPECT_EQ(game.Expression, 2);
    EXPECT_FLOAT_EQ(game.ExpressionTime, 1.0f);
    // Only the hurt sound is started; a jump makes no shaving sound.
    EXPECT_EQ(host.sound.calls, std::vector<std::string>{"play 3"});
}

TEST_F(GSGameRules, NormalStrokeHurtsOnlyWithTwoCuts) {
    struct Case {
        int foamedCells;  // of the four under the blade, from the left
        bool hurts;
    };
    // Foam of 50 is well above the limit of 10, so the unfoamed cells are the cuts: none, one and
    // two. A single cut is forgiven.
    for (Case c : {Case{4, false}, Case{3, false}, Case{2, true}}) {
        ASSERT_TRUE(game.StartLevel(1));
        // Cleared by hand, so that a face left by an earlier case cannot decide this one.
        game.Expression = 0;
        for (int i = 1; i <= 4; ++i) CellAt(10 + i, 5).Foam = i <= c.foamedCells ? 50 : 0;
        game.RazorStroke({10, 5}, {11, 5});
        EXPECT_EQ(game.Expression, c.hurts ? 2 : 0) << c.foamedCells;
        EXPECT_EQ(game.Level.Endurance < 40, c.hurts) << c.foamedCells;
        // A normal stroke costs at most 3 patience: 40 - 3 = 37.
        EXPECT_GE(game.Level.Endurance, 37);
    }
}

TEST_F(GSGameRules, FirstStrokeAfterAPressDrawsButChangesNothing) {
    std::vector<int> r = Deal(3, 5);
    int hair = game.Level.HairLeft;
    // A start of {-1, -1} means there is no previous cell. The four amounts are still drawn, so
    // the fifth dealt value must come next.
    game.RazorStroke({-1, -1}, {12, 5});
    EXPECT_EQ(game.Level.HairLeft, hair);
    EXPECT_EQ(NextRandom(), r[4]);  // four amounts were drawn
}

// Unfoamed cells under the blade: for each cell in turn its amount, then the cut's damage, then
// the cut's own shave amount; the endurance loss of the two or more cuts comes last.
TEST_F(GSGameRules, CuttingStrokeDrawsEachAmountBeforeItsCut) {
    // Three values for each of the four cells and one for the endurance: 4 * 3 + 1 = 13. Cell 2,
    // for instance, takes values 6, 7 and 8.
    std::vector<int> r = Deal(21, 13);
    game.RazorStroke({10, 5}, {11, 5});
    for (int i = 0; i < 4; ++i) {
        int amount = 25 + r[size_t(3 * i)] % 15;
        int damage = 3 + r[size_t(3 * i + 1)] % 2;
        int cutShave = 28 + r[size_t(3 * i + 2)] % 10;
        EXPECT_EQ(CellAt(11 + i, 5).Hair, 100 - cutShave - amount) << "cell " << i;
        EXPECT_EQ(CellAt(11 + i, 5).Condition, 100 - damage) << "cell " << i;
    }
    // Value 12, drawn after all cells are done, costs 1 to 3 patience.
    EXPECT_EQ(game.Level.Endurance, 40 - (1 + r[12] % 3));
    EXPECT_NE(NextRandom(), r[12]) << "nothing more was drawn than these 13";
}

TEST_F(GSGameRules, EnduranceNeverGoesBelowZero) {
    // Less than the smallest loss of a too fast stroke, 5, so the lower limit is reached whatever
    // is drawn.
    game.Level.Endurance = 2;
    game.RazorStroke({10, 5}, {16, 9});
    EXPECT_EQ(game.Level.Endurance, 0);
}

class GSGamePlay : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The flag is static and outlives each game, so a test that ended with it cleared would
        // otherwise make the first press here go unnoticed.
        GSGame::ClickArmed = true;
    }
    // One fixed step.
    void Step() { game.HandleInput(); }
    // A step with the button up, then a press and a release, as a player's click spans steps.
    void Click() {
        // This step arms the click and the last one arms the next, so calls can follow each other
        // directly.
        Step();
        host.input.Press(kKeyMouseButton1);
        Step();
        host.input.Release(kKeyMouseButton1);
        Step();
    }
    GSGame game;
};

TEST_F(GSGamePlay, PressOnTheRequestDismissesItWithoutShaving) {
    WriteLevel(1, {{5, std::string(10, '.') + "5555555555"}}, 50, 40, 10, "Anna");
    game.Enter();
    ASSERT_TRUE(game.ShowIntro);
    // With the razor over a hairy cell, a press that reached past the request would show up as
    // lost hair.
    game.Tool = GSGame::kRazor;
    host.input.MoveToCell(12, 5);
    host.input.Press(kKeyMouseButton1);
    Step();
    EXPECT_FALSE(game.ShowIntro);
    // The press that closes the request disarms itself, so dragging on with the button held does
    // not start a shave.
    EXPECT_FALSE(GSGame::ClickArmed);
    int hair = game.Level.HairLeft;
    host.input.MoveToCell(13, 5);  // still the same press: nothing happens
    Step();
    EXPECT_EQ(game.Level.HairLeft, hair);
    host.input.Release(kKeyMouseButton1);
    Step();
    EXPECT_TRUE(GSGame::ClickArmed);
}

TEST_F(GSGamePlay, BrushFoamsOncePerCellUntilTheSupplyRunsOut) {
    // A supply of 1 is used up by the first dab, so the second cell finds none.
    WriteLevel(1, {{5, std::string(10, '.') + "3333333333"}}, 1, 40, 10, "Anna");
    game.Enter();
    game.ShowIntro = false;
    host.input.MoveToCell(12, 5);
    host.input.Press(kKeyMouseButton1);
    Step();
    EXPECT_EQ(game.Level.FoamSupply, 0);
    EXPECT_EQ(game.Level.Cell(12, 5).Foam, 10);
    // Row 3 is empty in this level: foam also lands on cells without hair.
    EXPECT_EQ(game.Level.Cell(12, 3).Foam, 5);  // the ring two rows up
    EXPECT_EQ(game.Level.Cell(10, 3).Foam, 0);  // corners of the 5 × 5 are left out
    EXPECT_TRUE(host.sound.playing.count(kFoamId));
    Step();  // mouse still: nothing more
    EXPECT_EQ(game.Level.Cell(12, 5).Foam, 10);
    host.input.MoveToCell(13, 5);
    Step();  // a new cell, no foam left: the sound stops, no foam
    EXPECT_FALSE(host.sound.playing.count(kFoamId));
    // This 10 comes from the first dab, which covered the neighbour too; the second step adds
    // nothing.
    EXPECT_EQ(game.Level.Cell(13, 5).Foam, 10);
    EXPECT_EQ(game.Level.FoamSupply, 0);
}

TEST_F(GSGamePlay, TheSwitchIsTheLeftHalfOfTheBottomRow) {
    WriteLevel(1, {{5, "3"}}, 10, 40, 10, "Anna");
    game.Enter();
    game.ShowIntro = false;
    struct Case {
        int x;
        int tool;
    };
    // The button stays down throughout. Column 45 is outside the switch and changes nothing,
    // columns 5 and 6 each toggle on arrival, and a second step on 6 does not toggle again.
    const Case cases[] = {{45, GSGame::kBrush}, {5, GSGame::kRazor}, {6, GSGame::kBrush}, {6, GSGame::kBrush}};
    host.input.Press(kKeyMouseButton1);
    GSGame::ClickArmed = true;
    for (const Case& c : cases) {
        host.input.MoveToCell(c.x, 24);
        Step();
        EXPECT_EQ(game.Tool, c.tool) << "column " << c.x;
    }
    host.input.Release(kKeyMouseButton1);
    Step();
    host.input.Press(kKeyMouseButton2);  // a right click switches too
    Step();
    EXPECT_EQ(game.Tool, GSGame::kRazor);
}

TEST_F(GSGamePlay, TargetOfOneHundredEndsTheCustomerAtOnce) {
    WriteLevel(1, {{5, "3"}}, 10, 40, 100, "Anna");
    game.Enter();
    // All the hair is still there, but 100 percent may remain, so the goal is met as soon as the
    // request is gone. No patience was lost, which pays the full 250.
    Click();  // dismiss the request, then release
    EXPECT_TRUE(game.CustomerDone);
    EXPECT_EQ(game.Credits, 250);
    EXPECT_EQ(game.TotalCredits, 250);
}

TEST_F(GSGamePlay, NextCustomerThenAllServedThenTitle) {
    WriteLevel(1, {{5, "3"}}, 10, 40, 100, "Anna");
    WriteLevel(2, {{5, "3"}}, 10, 40, 100, "Bert");
    game.Enter();
    Click();
    ASSERT_TRUE(game.CustomerDone);
    // This click only brings up the next request; another one is needed to dismiss it.
    Click();  // next customer
    EXPECT_EQ(game.LevelNumber, 2);
    EXPECT_TRUE(game.ShowIntro);
    EXPECT_EQ(game.Level.CustomerName, "Bert");
    Click();
    ASSERT_TRUE(game.CustomerDone);
    EXPECT_EQ(game.TotalCredits, 500);
    Click();  // no level 3
    EXPECT_TRUE(game.AllServed);
    // The closing screen waits for a click of its own before the title is asked for.
    EXPECT_TRUE(changes.Take().empty());
    Click();
    EXPECT_EQ(changes.Take(), std::vector<std::string>{"GSMenu"});
}

TEST_F(GSGamePlay, RunningOutOfPatienceGetsYouFired) {
    // With a patience of 1, the smallest loss from a hurting stroke is enough to be fired.
    WriteLevel(1, {{5, std::string(10, '.') + "5555555555"}}, 10, 1, 0, "Anna");
    game.Enter();
    Click();
    game.Tool = GSGame::kRazor;
    host.input.MoveToCell(10, 5);
    host.input.Press(kKeyMouseButton1);
    Step();
    host.input.MoveToCell(11, 5);  // unfoamed cells: several cuts in one stroke
    Step();
    ASSERT_TRUE(game.Fired);
    EXPECT_FALSE(GSGame::ClickArmed);
    // Puts a new press into the script although the button never went up. The cleared flag must
    // block it, or the stroke that got the player fired would also close the message.
    host.input.Press(kKeyMouseButton1);  // still held: nothing
    Step();
    EXPECT_TRUE(changes.Take().empty());
    host.input.Release(kKeyMouseButton1);
    Step();
    Click();
    EXPECT_EQ(changes.Take(), std::vector<std::string>{"GSMenu"});
}

TEST_F(GSGamePlay, MissingFirstCustomerShowsAMessageAndReturns) {
    // No level file was written, so even the first number is missing.
    game.Enter();
    EXPECT_TRUE(game.NoCustomers);
    game.Draw(host.screen);
    EXPECT_NE(host.screen.Row(11).find("No customer file was found."), std::string::npos);
    Click();
    EXPECT_EQ(changes.Take(), std::vector<std::string>{"GSMenu"});
}

TEST_F(GSGamePlay, EscapeReturnsToTheTitle) {
    WriteLevel(1, {{5, "3"}}, 10, 40, 10, "Anna");
    game.Enter();
    host.input.Press(kKeyEscape);
    // Escape is handled in Update; no fixed step is run here.
    game.Update(0.01f);
    EXPECT_EQ(changes.Take(), std::vector<std::string>{"GSMenu"});
}

TEST_F(GSGamePlay, HurtFaceShowsForOneSecond) {
    game.Expression = 2;
    game.ExpressionTime = 1.0f;
    // Leaves 0.4 of the second, so the face stays; the next 0.5 uses that up and resets it.
    game.Update(0.6f);
    EXPECT_EQ(game.Expression, 2);
    game.Update(0.5f);
    EXPECT_EQ(game.Expression, 0);
}

TEST_F(GSGamePlay, FullScreenCursorStartsNinetyPixelsDown) {
    WriteLevel(1, {{5, "3"}}, 10, 40, 10, "Anna");
    game.Enter();
    game.ShowIntro = false;
    host.fullscreen = true;
    host.input.x = 100;
    // With the origin taken off, 87 pixels remain: 87 / 12 = 7. If it were not taken off, the
    // cursor would land rows too low. Column: 100 / 8 = 12.
    host.input.y = kFullscreenOriginY + kCellHeight * 7 + 3;
    Step();
    EXPECT_EQ(game.Cursor, (CellPos{12, 7}));
}

TEST_F(GSGamePlay, ScreenShowsRequestBoxAndCounters) {
    WriteLevel(1, {{5, "3"}}, 5, 40, 30, "Abcdefghijklmnopqr");  // 18 characters
    game.Enter();
    game.Draw(host.screen);
    // The column matches a centred line: 18 letters and 13 more characters make 31, and (80 - 31)
    // / 2 rounds down to 24.
    EXPECT_EQ(host.screen.Row(11).substr(24, 31), "Abcdefghijklmnopqr wants you to");
    EXPECT_EQ(host.screen.At(24, 11).fg, 0);
    EXPECT_EQ(host.screen.At(24, 11).bg, 7);
    EXPECT_EQ(host.screen.At(20, 10).c, 219);  // the box
    EXPECT_EQ(host.screen.Row(13).substr(38, 3), "30%");
    // The number is padded to four places, so the counter keeps its width as the supply shrinks.
    EXPECT_EQ(host.screen.Row(24).substr(30, 10), "Foam:    5");
    EXPECT_EQ(host.screen.Row(24).substr(57, 10), "Hair: 100%");
    EXPECT_EQ(host.screen.Row(24).substr(75, 3), "o.o");
    EXPECT_EQ(host.screen.At(1, 24).c, 219);  // no switch label under a message
}

TEST_F(GSGamePlay, ScreenShowsRazorAndSwitchLabel) {
    WriteLevel(1, {{5, "3"}}, 5, 40, 30, "Anna");
    game.Enter();
    game.ShowIntro = false;
    game.Tool = GSGame::kRazor;
    // Draw takes the razor's place from Cursor, so no mouse move or step is needed.
    game.Cursor = {10, 3};
    game.Draw(host.screen);
    EXPECT_EQ(host.screen.Row(3).substr(10, 7), std::string("\xDF\xDB\xDB\xDB\xDB\xDF\xB1"));
    EXPECT_EQ(host.screen.At(17, 4).c, 177);  // the handle hangs down
    // The label names the tool a click would bring, not the one in hand.
    EXPECT_EQ(host.screen.Row(24).substr(1, 23), "Switch to Shaving Brush");
    EXPECT_EQ(host.screen.At(1, 24).fg, 0);
    EXPECT_EQ(host.screen.At(1, 24).bg, 8);
}

TEST_F(GSGamePlay, LongLinesAreCutToTheScreen) {
    // The name alone is wider than the screen, so the line has to start at column 0 and lose its
    // end.
    WriteLevel(1, {{5, "3"}}, 5, 40, 30, std::string(90, 'N'));
    game.Enter();
    game.Draw(host.screen);
    EXPECT_EQ(host.screen.Row(11), std::string(80, 'N'));
}

TEST_F(GSGamePlay, OneShotSoundsAreNotRestartedWhilePlaying) {
    // A target of 0 and a patience of 40 keep the round open: three strokes cost at most 3 * 3 =
    // 9.
    WriteLevel(1, {{5, std::string(10, '.') + "5555555555"}}, 10, 40, 0, "Anna");
    game.Enter();
    Click();
    game.Tool = GSGame::kRazor;
    host.input.MoveToCell(8, 5);
    host.input.Press(kKeyMouseButton1);
    Step();  // the first cell of a press: no stroke sound yet
    EXPECT_TRUE(host.sound.calls.empty());
    host.input.MoveToCell(8, 6);
    Step();
    EXPECT_EQ(host.sound.calls, (std::vector<std::string>{"play 1", "play 3"}));  // shave, and hurt by two cuts
    host.input.MoveToCell(8, 7);
    Step();  // both still play
    EXPECT_EQ(host.sound.calls.size(), 2u);
    // Only the shaving sound ends, so the next stroke starts that one again and not the hurt
    // sound, which still plays.
    host.sound.Finish(kShaveId);
    host.input.MoveToCell(8, 8);
    Step();
    EXPECT_EQ(host.sound.calls, (std::vector<std::string>{"play 1", "play 3", "play 1"}));
}

TEST_F(GSGamePlay, FoamStopsOnReleaseAndOnTheSwitchToTheRazor) {
    WriteLevel(1, {{5, std::string(10, '.') + "3333333333"}}, 20, 40, 0, "Anna");
    game.Enter();
    Click();
    host.input.MoveToCell(12, 5);
    host.input.Press(kKeyMouseButton1);
    Step();
    EXPECT_EQ(host.sound.calls, (std::vector<std::string>{"loop 2"}));
    host.input.MoveToCell(13, 5);
    Step();  // still looping: not started again
    host.input.Release(kKeyMouseButton1);
    Step();
    EXPECT_EQ(host.sound.calls, (std::vector<std::string>{"loop 2", "stop 2"}));
    // The cursor has not moved since the release, yet a new press starts the foam again.
    host.input.Press(kKeyMouseButton1);
    Step();
    // The left button is still down, so the loop has to end because of the change of tool and not
    // because of a release.
    host.input.Press(kKeyMouseButton2);  // the switch while the brush works
    Step();
    EXPECT_EQ(game.Tool, GSGame::kRazor);
    EXPECT_EQ(host.sound.calls, (std::vector<std::string>{"loop 2", "stop 2", "loop 2", "stop 2"}));
    EXPECT_TRUE(host.sound.playing.empty());
}

// Escape, the fired or all-served click: however the state is left, nothing of it plays on.
TEST_F(GSGamePlay, LeavingTheStateStopsItsSounds) {
    WriteLevel(1, {{5, std::string(10, '.') + "3333333333"}}, 20, 40, 0, "Anna");
    // Makes the states known by name; the change to GSMenu below relies on it.
    RegisterGameStates();
    CStateMachine machine;
    // Handed to the machine: the test neither deletes it nor touches it after the change of state.
    GSGame* playing = new GSGame;
    machine.PushState(playing);
    // Set after the push, because entering the state loads the level and shows the request.
    playing->ShowIntro = false;
    host.input.MoveToCell(12, 5);
    host.input.Press(kKeyMouseButton1);
    playing->HandleInput();  // the brush works: the foam loops
    ASSERT_TRUE(host.sound.playing.count(kFoamId));
    // Started by hand, so that all three sounds are playing when the state is left.
    host.sound.Play(kHurtId, 0);
    host.sound.Play(kShaveId, 0);
    machine.ChangeStateByName("GSMenu");
    EXPECT_EQ(machine.TopState()->name, "GSMenu");
    EXPECT_TRUE(host.sound.playing.empty());
}

// Endurance × 100 would overflow 32 bits from about 21.5 million on.
TEST_F(GSGamePlay, HugeEnduranceStillPaysByThePercentLeft) {
    // The first value is the smallest that overflows: 21474837 * 100 is 2147483700, just above
    // 2147483647. The last is the largest int.
    for (int endurance : {21474837, 30000000, 2147483647}) {
        WriteLevel(1, {{5, "3"}}, 10, endurance, 100, "Anna");
        game.Enter();
        Click();
        ASSERT_TRUE(game.CustomerDone) << endurance;
        EXPECT_EQ(game.EndurancePercent(), 100) << endurance;
        EXPECT_EQ(game.Credits, 250) << endurance;
        // The added 1 keeps odd values from falling to 49 percent: 21474837 / 2 is 10737418,
        // slightly less than half.
        game.Level.Endurance = endurance / 2 + 1;
        EXPECT_EQ(game.EndurancePercent(), 50) << endurance;
        game.Draw(host.screen);
        EXPECT_NE(host.screen.Row(12).find("Anna is ok with your work."), std::string::npos) << endurance;
        GSGame::ClickArmed = true;
    }
}

// A file whose content is refused is skipped; the list ends at the first number without a file,
// or at a file that is there but cannot be opened.
TEST_F(GSGamePlay, BrokenCustomerFilesAreSkippedAndAnUnopenableOneEndsTheList) {
    WriteLevel(1, {{5, "3"}}, 10, 40, 100, "Anna");
    // Refused because of its endurance of 0, as level 3 is for having no hair digit, so one click
    // leads from customer 1 to customer 4.
    WriteLevel(2, {{5, "3"}}, 10, 0, 100, "Nopatience");
    WriteLevel(3, {{5, "x"}}, 10, 40, 100, "Nohair");
    WriteLevel(4, {{5, "3"}}, 10, 40, 100, "Bert");
    std::filesystem::create_directory(folder / "data" / "level5.txt");  // not a file one can open
    WriteLevel(6, {{5, "3"}}, 10, 40, 100, "Carl");
    game.Enter();
    Click();
    ASSERT_TRUE(game.CustomerDone);
    Click();
    EXPECT_EQ(game.LevelNumber, 4);
    EXPECT_EQ(game.Level.CustomerName, "Bert");
    EXPECT_TRUE(game.ShowIntro);
    Click();
    Click();  // level 5 cannot be opened: Carl is never called
    EXPECT_TRUE(game.AllServed);
    // Two customers at 250 each; the skipped files pay nothing.
    EXPECT_EQ(game.TotalCredits, 500);
}

TEST_F(GSGamePlay, AnUnopenableFirstCustomerSaysSo) {
    std::filesystem::create_directory(folder / "data" / "level1.txt");
    // Playable, but never reached: an entry that cannot be opened ends the search, whereas refused
    // content is merely skipped.
    WriteLevel(2, {{5, "3"}}, 10, 40, 100, "Anna");
    game.Enter();
    EXPECT_TRUE(game.NoCustomers);
    game.Draw(host.screen);
    EXPECT_NE(host.screen.Row(12).find("data/level1.txt is broken."), std::string::npos);
}

TEST_F(GSGamePlay, FirstCustomersBrokenSkipsToAPlayableOne) {
    WriteLevel(1, {{5, "3"}}, 10, 0, 100, "Broken");
    WriteLevel(2, {{5, "3"}}, 10, 40, 100, "Anna");
    game.Enter();
    EXPECT_FALSE(game.NoCustomers);
    EXPECT_TRUE(game.ShowIntro);
    EXPECT_EQ(game.LevelNumber, 2);
    EXPECT_EQ(game.Level.CustomerName, "Anna");
}

TEST_F(GSGamePlay, NoPlayableCustomerSaysSo) {
    WriteLevel(1, {{5, "3"}}, 10, 0, 100, "Broken");
    game.Enter();
    EXPECT_TRUE(game.NoCustomers);
    game.Draw(host.screen);
    EXPECT_NE(host.screen.Row(11).find("No customer can be played:"), std::string::npos);
    EXPECT_NE(host.screen.Row(12).find("data/level1.txt is broken."), std::string::npos);
    // NoCustomers is set for missing and for broken files alike; only the text tells them apart.
    EXPECT_EQ(host.screen.Row(11).find("No customer file was found."), std::string::npos);
    Click();
    EXPECT_EQ(changes.Take(), std::vector<std::string>{"GSMenu"});
}

class GSMenuTest : public GameTest {};

TEST_F(GSMenuTest, DrawsBannerAndTexts) {
    GSMenu menu;
    menu.Draw(host.screen);
    EXPECT_EQ(host.screen.Row(4).substr(27, 27), "XXXXXX XXXXX  X    X  XXXX ");
    // The banner changes colour on its way down, from 9 in row 4 to 11 in row 8.
    EXPECT_EQ(host.screen.At(27, 4).fg, 9);
    EXPECT_EQ(host.screen.At(27, 8).fg, 11);
    EXPECT_EQ(host.screen.Row(14).substr(6, 20), "You are a specialist");
    EXPECT_NE(host.screen.Row(23).find("P Play    Escape Quit"), std::string::npos);
}

TEST_F(GSMenuTest, PlayAndQuitInTheSameFrame) {
    GSMenu menu;
    host.input.Press(kKeyP);
    host.input.Press(kKeyEscape);
    // Both presses wait for the same Update, and neither may hide the other: quitting goes
    // straight to the host, playing goes through the event queue.
    menu.Update(0);
    EXPECT_TRUE(host.quit);
    EXPECT_EQ(changes.Take(), std::vector<std::string>{"GSGame"});
}

}  // namespace
