/*
 * Exercises how key readings become state, events, handler calls and actions, and how numbered
 * bindings are stored. Two numberings meet throughout: key codes such as kKeyA, and virtual key
 * indices, which VKeyOfKey finds for a code, answering 0 when no control carries it. Most tests
 * set the headless keyboard or mouse and run Frame() to have it read; others call SetVKeyState,
 * which takes effect at once without a frame. The last part writes bindings to a stream and loads
 * them back, including streams that are short, closed, read-only or name controls that do not
 * exist.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "InputFixture.h"
#include "text/Stream.h"

namespace {

// ---- Press, hold, release -----------------------------------------------------------------

enum class Step { Press, Hold, Release, Consume };

// One scenario. consumeAnswers needs exactly one entry for each Consume step, because the two
// lists are compared whole.
struct PressCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> consumeAnswers;  // what each Consume step answers, in order
};

class PressHoldRelease : public InputTest, public ::testing::WithParamInterface<PressCase> {};

// Press, Hold and Release each end with a frame, since the key state changes only when the
// keyboard is read. Consume runs no frame, so two in a row ask about the same reading, and the
// second shows whether the first used the press up.
TEST_P(PressHoldRelease, ReleasedVKeyPressedAnswersOncePerPressSeenUpBefore) {
    Start();
    int vkey = input.VKeyOfKey(kKeyA);
    // Index 0 means that no key was found, and every answer after that would be about the wrong
    // key.
    ASSERT_GT(vkey, 0);
    std::vector<bool> answers;
    for (Step step : GetParam().steps) {
        switch (step) {
        case Step::Press:
            plat::headless::PressKey(kKeyA);
            Frame();
            break;
        case Step::Hold: Frame(); break;
        case Step::Release:
            plat::headless::ReleaseKey(kKeyA);
            Frame();
            break;
        case Step::Consume: answers.push_back(input.ReleasedVKeyPressed(vkey)); break;
        }
    }
    EXPECT_EQ(answers, GetParam().consumeAnswers);
}

using S = Step;
// In PressedAndHeld the first Consume takes the press, so the later ones answer false although the
// key is still down. Only a frame that sees the key up lets the next press count, which is why
// HeldFromTheStart gets its first true after the release. The lambda passes the name on as the
// test's suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PressHoldRelease,
                         ::testing::Values(
                             // The key was seen up in the first frame, so the press counts once.
                             PressCase{"PressedAndHeld",
                                       {S::Hold, S::Press, S::Consume, S::Hold, S::Consume, S::Consume},
                                       {true, false, false}},
                             PressCase{"PressedAgainAfterRelease",
                                       {S::Hold, S::Press, S::Consume, S::Release, S::Consume, S::Press, S::Consume},
                                       {true, false, true}},
                             // Held from before the first frame: no release was seen yet.
                             PressCase{"HeldFromTheStart",
                                       {S::Press, S::Consume, S::Hold, S::Consume, S::Release, S::Press, S::Consume},
                                       {false, false, true}},
                             PressCase{"NeverPressed", {S::Hold, S::Consume, S::Hold, S::Consume}, {false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, SetReleaseFlagKeepsTheCurrentHoldFromCounting) {
    Start();
    int vkey = input.VKeyOfKey(kKeyA);
    // This frame sees the key up. Without it the press would not count anyway, and the false
    // answers below would prove nothing about the flag.
    Frame();
    plat::headless::PressKey(kKeyA);
    Frame();
    // Setting the flag while the key is down marks the current press as used, and it stays used
    // over further frames until a release is seen.
    EXPECT_TRUE(input.VKeySetReleaseFlag(vkey));
    EXPECT_FALSE(input.ReleasedVKeyPressed(vkey));
    Frame();
    EXPECT_FALSE(input.ReleasedVKeyPressed(vkey));
    plat::headless::ReleaseKey(kKeyA);
    Frame();
    // On a released key it changes nothing: the next press counts.
    EXPECT_TRUE(input.VKeySetReleaseFlag(vkey));
    plat::headless::PressKey(kKeyA);
    Frame();
    EXPECT_TRUE(input.ReleasedVKeyPressed(vkey));
}

TEST_F(InputTest, KeyCodeQueriesFollowTheVirtualKey) {
    Start();
    Frame();
    EXPECT_FALSE(input.KeyPressed(kKeyA));
    EXPECT_TRUE(input.KeyReleased(kKeyA));
    plat::headless::PressKey(kKeyA);
    Frame();
    EXPECT_TRUE(input.KeyPressed(kKeyA));
    // The only key down is A, so the search for the first pressed key has to find its index.
    EXPECT_EQ(input.FirstPressedVKey(), input.VKeyOfKey(kKeyA));
    EXPECT_TRUE(input.VKeyHit(input.VKeyOfKey(kKeyA)));
    // The first call consumes the press, so the same question right after it answers false while
    // the key is still held.
    EXPECT_TRUE(input.ReleasedKeyPressed(kKeyA));
    EXPECT_FALSE(input.ReleasedKeyPressed(kKeyA));
    Frame();
    EXPECT_FALSE(input.VKeyHit(input.VKeyOfKey(kKeyA))) << "the hit flag lives one frame";
    // Codes outside the numbering and codes no control carries answer false.
    EXPECT_FALSE(input.KeyPressed(kKeyCodeLimit));
    // Index 0 is the "No Key" entry, so callers can use it as "not found" without a separate error
    // value.
    EXPECT_EQ(input.VKeyOfKey(kKeyCodeLimit), 0);
    EXPECT_EQ(input.VKeyOfKey(-1), 0);
    EXPECT_EQ(input.VKeyOfKey(kKeyJoy1Button1), 0) << "no joystick";
}

// Start() is deliberately absent here: each query has to fall back to false or 0 when no devices
// or keys have been set up, even for index 0.
TEST_F(InputTest, NothingAnswersBeforeInitialize) {
    EXPECT_FALSE(input.KeyPressed(kKeyA));
    EXPECT_FALSE(input.VKeyPressed(0));
    EXPECT_EQ(input.FirstPressedVKey(), 0);
    EXPECT_EQ(input.MouseX(), 0);
    EXPECT_FALSE(input.SetThresholds(-1, 3, -1));
    EXPECT_FALSE(input.Update());
    EXPECT_TRUE(log.Lines().empty()) << "queries before Initialize do not warn";
}

TEST_F(InputTest, MouseButtonsMaskAndClearing) {
    Start();
    // Button number n sets bit 1 << n in the mask, so buttons 0 and 2 give 1 | 4 = 5.
    plat::headless::SetMouseButton(0, true);
    plat::headless::SetMouseButton(2, true);
    Frame();
    EXPECT_EQ(input.MouseButtons(), 1 | 4);
    // Drops the events of the two presses, so the check below is about the clearing alone.
    recorder.events.clear();
    input.ClearMouseButtons();
    EXPECT_EQ(input.MouseButtons(), 0);
    EXPECT_TRUE(recorder.KeyTypes().empty()) << "clearing raises no events";
}

// ---- Repeat timing ------------------------------------------------------------------------

struct RepeatStep {
    uint32_t at;  // virtual milliseconds after the press
    bool hit;
};

TEST_F(InputTest, HeldKeyRepeatsAfterTheDelayThenAtTheInterval) {
    Start();
    ASSERT_EQ(input.RepeatDelay(), 250u);
    ASSERT_EQ(input.RepeatInterval(), 28u);
    int vkey = input.VKeyOfKey(kKeyA);
    // Times in the table are relative to this frame, the one in which the press is first read.
    constexpr uint32_t kStart = 5000;
    plat::headless::PressKey(kKeyA);
    FrameAt(kStart);
    ASSERT_EQ(recorder.OfType(kInputVKeyDown).size(), 1u);
    // The first repeat is due at 250 and the next at 250 + 28 = 278, so 277 is still too early. By
    // 400 the times 306, 334, 362 and 390 have gone by, yet one repeat is reported, and the false
    // at 401 shows that missed repeats are not made up later. The next one comes at 400 + 28 =
    // 428.
    const RepeatStep steps[] = {
        {100, false}, {249, false}, {250, true},  // first repeat after the delay
        {260, false}, {277, false}, {278, true},  // then at the interval
        {400, true},                              // at most one repeat per report
        {401, false}, {428, true},
    };
    // Starts at 1 for the press itself. Each repeat adds one key code event and one index event,
    // so both counts have to match it after every frame.
    size_t downs = 1;
    for (const RepeatStep& step : steps) {
        FrameAt(kStart + step.at);
        EXPECT_EQ(input.VKeyHit(vkey), step.hit) << "at " << step.at;
        if (step.hit) ++downs;
        EXPECT_EQ(recorder.OfType(kInputVKeyDown).size(), downs) << "at " << step.at;
        EXPECT_EQ(recorder.OfType(kInputKeyDown).size(), downs) << "at " << step.at;
    }
    EXPECT_TRUE(recorder.OfType(kInputAction).empty()) << "repeats fire no actions";
    plat::headless::ReleaseKey(kKeyA);
    FrameAt(kStart + 500);
    // However many down events the repeats raised, the release raises a single up event.
    EXPECT_EQ(recorder.OfType(kInputVKeyUp).size(), 1u);
}

TEST_F(InputTest, RepeatSettingsComeFromTheKeyboardSettings) {
    // In these cases a delay setting of n means (n + 1) * 250 milliseconds: 0 gives 250, 1 gives
    // 500 and 3 gives 1000.
    const struct {
        int delay, speed;
        uint32_t repeatDelay, repeatInterval;
    } cases[] = {{0, 31, 250, 28}, {3, 0, 1000, 0}, {1, 16, 500, 14}};
    for (const auto& c : cases) {
        plat::headless::SetKeyboardSettings(c.delay, c.speed);
        // Each case initializes a new object after changing the settings, so the values it reports
        // are those in force at that moment.
        CDXInput other;
        ASSERT_TRUE(other.Initialize(&environment, window));
        EXPECT_EQ(other.RepeatDelay(), c.repeatDelay) << c.delay;
        EXPECT_EQ(other.RepeatInterval(), c.repeatInterval) << c.speed;
        other.Release();
    }
}

// ---- Events, handlers, actions ------------------------------------------------------------

TEST_F(InputTest, PressAndReleaseRaiseKeyCodeThenIndexEventsWithTheModifierMask) {
    Start();
    int vkey = input.VKeyOfKey(kKeyA);
    plat::headless::PressKey(kKeyLeftShift);
    Frame();
    // Removes the shift key's own events, leaving just the four that A raises.
    recorder.events.clear();
    plat::headless::PressKey(kKeyA);
    Frame();
    plat::headless::ReleaseKey(kKeyA);
    Frame();
    // Both the press and the release raise the key code event before the index event, so a
    // listener can rely on that order.
    std::vector<int> expectedTypes = {kInputKeyDown, kInputVKeyDown, kInputKeyUp, kInputVKeyUp};
    EXPECT_EQ(recorder.KeyTypes(), expectedTypes);
    auto down = recorder.OfType(kInputKeyDown);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].a, kKeyA);
    // The event's b holds the modifiers held at the time, here the shift key pressed a frame
    // earlier.
    EXPECT_EQ(down[0].b, kModShift);
    auto vdown = recorder.OfType(kInputVKeyDown);
    EXPECT_EQ(vdown[0].a, vkey);
    // Releasing A leaves shift down, so the mask still contains it.
    EXPECT_EQ(input.ModifierMask(), kModShift);
}

TEST_F(InputTest, KeysWithoutCodeRaiseOnlyIndexEvents) {
    Start();
    // The index is found by counting on from the Y axis, so the name check below stops the test if
    // the mouse lists its controls in another order.
    int wheelAxisDown = input.VKeyOfKey(kKeyMouseDown) + 1;  // the wheel axis follows the Y axis
    ASSERT_EQ(input.VKeyName(wheelAxisDown), "Wheel down");
    // Changes the state directly, so the event list holds only what this one key raises.
    input.SetVKeyState(wheelAxisDown, true);
    std::vector<int> expectedTypes = {kInputVKeyDown};
    EXPECT_EQ(recorder.KeyTypes(), expectedTypes);
}

// Receiver for the handler tests, with one counter per method to show which of them ran.
struct Counter {
    int pressed = 0, held = 0, released = 0, other = 0;
    void OnPressed() { ++pressed; }
    void OnHeld() { ++held; }
    void OnReleased() { ++released; }
    void OnOther() { ++other; }
};

TEST_F(InputTest, KeyHandlersRunByKind) {
    Start();
    int vkey = input.VKeyOfKey(kKeyA);
    Counter counter;
    input.AddKeyHandler(&counter, &Counter::OnPressed, vkey, kHandlerPressed);
    input.AddKeyHandler(&counter, &Counter::OnHeld, vkey, kHandlerHeld);
    input.AddKeyHandler(&counter, &Counter::OnReleased, vkey, kHandlerReleased);
    plat::headless::PressKey(kKeyA);
    Frame();
    Frame();
    Frame();  // held reports run the held handler whatever the repeat timing
    plat::headless::ReleaseKey(kKeyA);
    Frame();
    // The key is down for three frames: the first runs the pressed handler and the other two the
    // held handler. The release runs neither, only its own.
    EXPECT_EQ(counter.pressed, 1);
    EXPECT_EQ(counter.held, 2);
    EXPECT_EQ(counter.released, 1);
}

TEST_F(InputTest, KeyHandlerReplacementAndRemoval) {
    Start();
    int vkey = input.VKeyOfKey(kKeyA);
    Counter counter;
    input.AddKeyHandler(&counter, &Counter::OnPressed, vkey, kHandlerPressed);
    // A key has one handler per kind, so adding a second for the same receiver, key and kind takes
    // the place of the first instead of running beside it.
    input.AddKeyHandler(&counter, &Counter::OnOther, vkey, kHandlerPressed);  // replaces
    input.SetVKeyState(vkey, true);
    input.SetVKeyState(vkey, false);
    EXPECT_EQ(counter.pressed, 0);
    EXPECT_EQ(counter.other, 1);
    // Removal matches receiver and method: another method of the same receiver stays.
    EXPECT_TRUE(input.RemoveKeyHandler(&counter, &Counter::OnPressed));
    input.SetVKeyState(vkey, true);
    input.SetVKeyState(vkey, false);
    // The removal above named OnPressed, which had already been replaced, and still answered true.
    // The count going from 1 to 2 shows that OnOther stayed registered.
    EXPECT_EQ(counter.other, 2);
    EXPECT_TRUE(input.RemoveKeyHandler(&counter, &Counter::OnOther));
    input.SetVKeyState(vkey, true);
    EXPECT_EQ(counter.other, 2);
}

TEST_F(InputTest, ActionsFireByModeInNameOrder) {
    Start();
    int a = input.VKeyOfKey(kKeyA);
    int esc = input.VKeyOfKey(kKeyEscape);
    // The actions are added out of alphabetical order, so a search in the order of adding would
    // report "zoom" first and fail the check below.
    input.AddAction("zoom", a, kActionWhilePressed);
    input.AddAction("fire", a, kActionNewPress);
    input.AddAction("idle", a, kActionWhileUp);
    input.AddAction("quit", esc, kActionNewPress);
    // A new press counts only for a key seen up before, so without this call "fire" could not
    // trigger.
    input.SetVKeyState(a, false);  // seen up
    recorder.events.clear();
    input.SetVKeyState(a, true);
    input.SetVKeyState(a, false);
    auto actions = recorder.OfType(kInputAction);
    // Each change of the key reports one action at most. The press satisfies both "zoom" and
    // "fire" but reports just "fire", and the release reports "idle".
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].text, "fire") << "the first in name order that fires";
    EXPECT_EQ(actions[1].text, "idle") << "on release the key is already up";

    std::string name = "untouched";
    // Escape has not been pressed, so its only action does not trigger. On a false answer the
    // output string must keep its old content.
    EXPECT_FALSE(input.FindTriggeredAction(esc, name));
    EXPECT_EQ(name, "untouched");

    input.SetVKeyState(a, true);
    EXPECT_TRUE(input.ActionActive("zoom", false));
    EXPECT_FALSE(input.ActionActive("idle", false));
    // With true as second argument the press is looked at but not used up, so the next call still
    // finds it. That call consumes it, and the third answers false although the key is still down.
    EXPECT_TRUE(input.ActionActive("fire", true)) << "peek";
    EXPECT_TRUE(input.ActionActive("fire", false)) << "consumes the press";
    EXPECT_FALSE(input.ActionActive("fire", false));
    // An action name that was never added answers false, the same as one that is not active.
    EXPECT_FALSE(input.ActionActive("nothing", false));
    input.RemoveAction("zoom");
    EXPECT_FALSE(input.ActionActive("zoom", false));
}

TEST_F(InputTest, InactiveWindowChangesKeysWithoutEventsOrHandlers) {
    Start();
    int vkey = input.VKeyOfKey(kKeyA);
    Counter counter;
    input.AddKeyHandler(&counter, &Counter::OnPressed, vkey, kHandlerPressed);
    input.AddAction("fire", vkey, kActionWhilePressed);
    Send(plat::WM_ACTIVATE, plat::WA_INACTIVE);
    ASSERT_FALSE(input.IsActive());
    // Clears what starting and deactivating raised, so the empty list at the end speaks for the
    // key changes alone.
    recorder.events.clear();
    input.SetVKeyState(vkey, true);
    // The state follows the key even while the window is inactive; just the events, handlers and
    // actions are held back.
    EXPECT_TRUE(input.VKeyPressed(vkey));
    input.SetVKeyState(vkey, false);
    EXPECT_TRUE(input.VKeyReleased(vkey));
    Frame();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(counter.pressed, 0);
}

// ---- Warnings -----------------------------------------------------------------------------

TEST_F(InputTest, OutOfRangeIndicesWarnWithBothNumbers) {
    Start();
    // Valid indices run from 0 to count - 1, so count itself is the first one out of range.
    int count = input.VKeyCount();
    const std::string n = std::to_string(count);
    // With the index equal to count both numbers in the text are the same. The cases with -1 and
    // count + 5 prove that the index is printed first and the count second.
    const struct {
        bool (XBasicInput::*query)(int);
        int index;
        std::string warning;
    } cases[] = {
        {&XBasicInput::VKeyPressed, count,
         "[Warning]CDXInput::VKeyPressed VKey Index out of bounds " + n + " >= " + n + "!\n"},
        {&XBasicInput::ReleasedVKeyPressed, count,
         "[Warning]CDXInput::ReleasedVKeyPressed VKey Index out of bounds " + n + " >= " + n + "!\n"},
        {&XBasicInput::VKeyReleased, -1, "[Warning]CDXInput::VKeyReleased VKey Index out of bounds -1 >= " + n + "!\n"},
        {&XBasicInput::VKeySetReleaseFlag, count + 5,
         "[Warning]CDXInput::VKeySetReleaseFlag VKey Index out of bounds " + std::to_string(count + 5) + " >= " + n +
             "!\n"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that exactly one warning can be demanded of every query.
        log.Lines().clear();
        EXPECT_FALSE((input.*c.query)(c.index));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], c.warning);
    }
    log.Lines().clear();
    // These lookups take bad indices as an ordinary question and answer with false, an empty
    // string or 0. The log check at the end holds for all of them together.
    EXPECT_FALSE(input.VKeyHit(count));
    EXPECT_FALSE(input.VKeyHit(-1));
    EXPECT_EQ(input.VKeyName(count), "");
    EXPECT_EQ(input.ControlName(-1), "");
    EXPECT_EQ(input.ControlType(100000), 0u);
    EXPECT_EQ(input.VKeyDevice(count), 0);
    EXPECT_EQ(input.DeviceName(99), "");
    EXPECT_TRUE(log.Lines().empty()) << "the other queries answer silently";
}

// ---- Numbered bindings --------------------------------------------------------------------

TEST_F(InputTest, BindingsRoundTripThroughAStream) {
    Start();
    int a = input.VKeyOfKey(kKeyA);
    int button = input.VKeyOfKey(kKeyMouseButton2);
    input.BindVKey(7, a);
    input.BindVKey(3, button);
    // Two ids may point at the same key. Removing id 9 must not touch id 7, which is bound to A as
    // well.
    input.BindVKey(9, a);
    input.UnbindVKey(9);
    MemoryStream out;
    // Mode 2 opens a growing stream for writing; mode 1, used further down, reads from the given
    // bytes.
    ASSERT_TRUE(out.OpenMemory(nullptr, 0, 2));
    ASSERT_TRUE(input.SaveVKeyBindings(out));
    std::vector<uint8_t> bytes = out.Written();

    input.ClearVKeyBindings();
    EXPECT_EQ(input.BoundVKey(7), 0);
    input.BindVKey(100, a);  // loading replaces everything
    MemoryStream in;
    ASSERT_TRUE(in.OpenMemory(bytes.data(), bytes.size(), 1));
    // Mind the sense of the answer: true means that some saved control was not found, so false is
    // the good result here.
    EXPECT_FALSE(input.LoadVKeyBindings(in)) << "every control was found";
    EXPECT_EQ(input.BoundVKey(7), a);
    EXPECT_EQ(input.BoundVKey(3), button);
    EXPECT_EQ(input.BoundVKey(100), 0);
}

TEST_F(InputTest, SavedBindingsCountOnlyWhatIsWrittenSoTheRestOfTheStreamSurvives) {
    Start();
    int a = input.VKeyOfKey(kKeyA);
    // Indices end at VKeyCount() - 1, so this binding names no key, and saving has to leave it
    // out.
    input.BindVKey(1, input.VKeyCount());  // past the last key: skipped
    input.BindVKey(2, a);
    input.BindVKey(3, 0);  // "No Key" has no control: skipped
    MemoryStream out;
    ASSERT_TRUE(out.OpenMemory(nullptr, 0, 2));
    ASSERT_TRUE(input.SaveVKeyBindings(out));
    MemoryStream expected;
    ASSERT_TRUE(expected.OpenMemory(nullptr, 0, 2));
    // The layout is a count followed by one id, device name and control number per binding. Three
    // ids are bound but one is written, so the count must be 1; with 3, loading would go on into
    // whatever follows in the stream.
    expected.WriteU32(1);
    expected.WriteS32(2);
    expected.WriteString("Keyboard");
    expected.WriteS32(kKeyA - 1);  // the keyboard lists its keys from scan code 1 without gaps here
    EXPECT_EQ(out.Written(), expected.Written());

    // Whatever the caller writes after the bindings is still there after loading them.
    out.WriteU32(0xC0FFEE);
    std::vector<uint8_t> bytes = out.Written();
    MemoryStream in;
    ASSERT_TRUE(in.OpenMemory(bytes.data(), bytes.size(), 1));
    EXPECT_FALSE(input.LoadVKeyBindings(in));
    EXPECT_EQ(input.BoundVKey(2), a);
    // Reading the marker intact proves that loading stopped right behind the last triple.
    EXPECT_EQ(in.ReadU32(), 0xC0FFEEu);
}

// Saves, clears, loads: every id must come back bound to the key it had.
void ExpectBindingsSurvive(XBasicInput& input, const std::vector<int>& vkeys) {
    // Ids are positions in vkeys, starting at 0. A failed ASSERT below leaves only this helper,
    // not the test that called it.
    input.ClearVKeyBindings();
    for (size_t i = 0; i < vkeys.size(); ++i) input.BindVKey(int(i), vkeys[i]);
    MemoryStream out;
    ASSERT_TRUE(out.OpenMemory(nullptr, 0, 2));
    ASSERT_TRUE(input.SaveVKeyBindings(out));
    std::vector<uint8_t> bytes = out.Written();
    // Emptied before loading, so a binding that does not come back cannot be hidden by the one
    // made for saving.
    input.ClearVKeyBindings();
    MemoryStream in;
    ASSERT_TRUE(in.OpenMemory(bytes.data(), bytes.size(), 1));
    EXPECT_FALSE(input.LoadVKeyBindings(in));
    for (size_t i = 0; i < vkeys.size(); ++i) EXPECT_EQ(input.BoundVKey(int(i)), vkeys[i]) << input.VKeyName(vkeys[i]);
}

TEST_F(InputTest, BindingsToEveryDirectionOfAnAxisOrHatComeBackAsThatDirection) {
    // The joystick has to be attached before Start(), so that its controls are there when the
    // input object sets up its keys.
    plat::headless::JoystickLayout pad;
    pad.hats = 1;
    plat::headless::AttachJoystick(pad);
    Start();
    std::vector<int> keys;
    for (int code : {kKeyMouseLeft, kKeyMouseRight, kKeyMouseUp, kKeyMouseDown, kKeyJoy1Left, kKeyJoy1Right, kKeyJoy1Up,
                     kKeyJoy1Down})
        keys.push_back(input.VKeyOfKey(code));
    // One step past the last axis direction is the first button, and pad.buttons more lead to the
    // hat. The name check guards this count against a change in the order of the controls.
    int hat = input.VKeyOfKey(kKeyJoy1Down) + 1 + pad.buttons;
    ASSERT_EQ(input.VKeyName(hat), "Hat Switch left");
    // A hat is one control with four directions, each having its own key, at four consecutive
    // indices.
    for (int i = 0; i < 4; ++i) keys.push_back(hat + i);
    // A plain key has a single direction, and is mixed in to show that both sorts survive in one
    // stream.
    keys.push_back(input.VKeyOfKey(kKeyA));
    ExpectBindingsSurvive(input, keys);
}

// Builds a saved bindings stream by hand. The count is passed separately from the triples, so a
// case can claim more entries than really follow.
std::vector<uint8_t> Triples(uint32_t count, const std::vector<std::tuple<int32_t, std::string, int32_t>>& triples) {
    MemoryStream s;
    s.OpenMemory(nullptr, 0, 2);
    s.WriteU32(count);
    for (const auto& [id, device, control] : triples) {
        s.WriteS32(id);
        s.WriteString(device);
        s.WriteS32(control);
    }
    return s.Written();
}

TEST_F(InputTest, LoadingTellsWhenSavedControlsAreMissing) {
    Start();
    // A true answer is for entries that were read but name a device, control or direction that
    // does not exist. Such an entry leaves its id unbound and the next one is still loaded, as id
    // 6 shows. Data that simply ends early answers false and keeps the complete triples before the
    // break, so even a count of 0xFFFFFFFF binds id 5 and stops.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool answer;
        std::vector<std::pair<int, int>> bound;  // (id, key code of the bound key; 0 none)
    } cases[] = {
        {"all found", Triples(1, {{5, "Keyboard", kKeyA - 1}}), false, {{5, kKeyA}}},
        {"unknown device", Triples(2, {{5, "Gamepad", 0}, {6, "Keyboard", 0}}), true, {{5, 0}, {6, 1}}},
        {"control past the end", Triples(1, {{5, "Mouse", 6}}), true, {{5, 0}}},
        {"negative control", Triples(1, {{5, "Mouse", -1}}), true, {{5, 0}}},
        {"count larger than the data", Triples(0xFFFFFFFF, {{5, "Mouse", 3}}), false, {{5, kKeyMouseButton1}}},
        {"truncated triple", std::vector<uint8_t>{1, 0, 0, 0, 5, 0}, false, {{5, 0}}},
        {"empty", {}, false, {}},
        // The direction sits above the index: 1 is an axis's high end.
        {"second direction", Triples(1, {{5, "Mouse", (1 << 24) | 1}}), false, {{5, 215}}},
        {"direction a button lacks", Triples(1, {{5, "Keyboard", (1 << 24) | (kKeyA - 1)}}), true, {{5, 0}}},
    };
    // An empty vector may return a null data pointer, so the empty case passes this address
    // instead, with size 0.
    static const uint8_t kNothing = 0;
    for (const auto& c : cases) {
        MemoryStream in;
        ASSERT_TRUE(in.OpenMemory(c.bytes.empty() ? &kNothing : c.bytes.data(), c.bytes.size(), 1));
        EXPECT_EQ(input.LoadVKeyBindings(in), c.answer) << c.name;
        // A code of 0 in the table means that the id must be unbound, for which BoundVKey answers
        // 0.
        for (const auto& [id, code] : c.bound)
            EXPECT_EQ(input.BoundVKey(id), code ? input.VKeyOfKey(code) : 0) << c.name << " id " << id;
    }
}

// A stream whose writes all fail, as on a full disk.
class FailingStream : public MemoryStream {
public:
    // Opened for writing like a normal stream, so that saving gets as far as its first write and
    // fails there.
    FailingStream() { OpenMemory(nullptr, 0, 2); }
    // Reports zero bytes written, whatever was asked for.
    int Write(const void*, size_t) override { return 0; }
    int64_t Tell() const override { return 0; }
};

TEST_F(InputTest, SavingFailsWhenNothingReachesTheStream) {
    Start();
    input.BindVKey(1, input.VKeyOfKey(kKeyA));
    static const uint8_t kSome[4] = {};
    MemoryStream readOnly;
    // Open and readable but not writable: saving has to notice this and not report success.
    ASSERT_TRUE(readOnly.OpenMemory(kSome, sizeof kSome, 1));
    EXPECT_FALSE(input.SaveVKeyBindings(readOnly));
    FailingStream failing;
    EXPECT_FALSE(input.SaveVKeyBindings(failing));

    std::string path = testing::TempDir() + "bindings_read_only.bin";
    {
        // The file has to exist before it can be opened for reading below.
        FileStream create;
        ASSERT_TRUE(create.Open(path.c_str(), kStreamWrite));
        create.WriteU32(0);
    }
    FileStream file;
    ASSERT_TRUE(file.Open(path.c_str(), kStreamRead));
    EXPECT_FALSE(input.SaveVKeyBindings(file));
    file.Close();
    // The same path, now opened for writing, must succeed. That ties the failure above to the open
    // mode and not to the file.
    ASSERT_TRUE(file.Open(path.c_str(), kStreamWrite));
    EXPECT_TRUE(input.SaveVKeyBindings(file));
    file.Close();
    std::remove(path.c_str());
}

TEST_F(InputTest, BindingsNeedAGoodStream) {
    Start();
    input.BindVKey(1, 1);
    MemoryStream closed;
    // This stream was never opened, so both directions must refuse it.
    EXPECT_FALSE(input.SaveVKeyBindings(closed));
    // False is also the answer when everything was found, so the result alone does not tell a
    // caller that bindings were loaded.
    EXPECT_FALSE(input.LoadVKeyBindings(closed));
    EXPECT_EQ(input.BoundVKey(1), 0) << "loading empties the map first";
}

}  // namespace
