/*
 * Drives a CDXInput with scripted devices and window messages and checks its virtual keys, key
 * codes and events. Most tests set up the devices, call Start, change a device and call Frame,
 * because a change shows only once a frame has read it. Virtual keys are numbered through device
 * after device: the keyboard from 1, then the mouse, then the joysticks, with the two wheel
 * controls last. Key codes are a separate numbering, and several keys have none. The tests at the
 * end check the translation tables, presses shorter than a frame, and captured input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "InputFixture.h"
#include "input/KeyTables.h"
#include "platform/KeyboardLayout.h"
#include "platform/headless/HeadlessControls.h"

namespace {

// The keyboard offers every key-code name up to 211 plus Print Screen and Pause, then the two
// Windows keys and the menu key.
constexpr int kKeyboardKeys = 105;

// One expected virtual key. Its number is not stored but follows from its place in the list, so
// rows must stand in key order without gaps.
struct KeyRow {
    std::string name;
    int code;  // 0: the key carries no code
};

// Checks the keys from index first on: names, and which key each code maps to.
void ExpectKeys(XBasicInput& input, int first, const std::vector<KeyRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // With first 103, the third row is checked as key 105.
        int vkey = first + int(i);
        EXPECT_EQ(input.VKeyName(vkey), rows[i].name) << "key " << vkey;
        // No code leads to a key without one, so such a row checks the name alone.
        if (rows[i].code) {
            EXPECT_EQ(input.VKeyOfKey(rows[i].code), vkey) << rows[i].name;
        }
    }
}

// Each axis gives two keys, the falling direction first. Screen coordinates fall towards the top,
// so "Y-axis down" carries the code for moving up. The wheel axis has no codes here, since they
// belong to the separate Mousewheel controls.
const std::vector<KeyRow> kMouseKeys = {
    {"X-axis down", kKeyMouseLeft},
    {"X-axis up", kKeyMouseRight},
    {"Y-axis down", kKeyMouseUp},
    {"Y-axis up", kKeyMouseDown},
    {"Wheel down", 0},
    {"Wheel up", 0},
    {"Button 0", kKeyMouseButton1},
    {"Button 1", kKeyMouseButton2},
    {"Button 2", kKeyMouseButton3},
};

// Key 0 is the reserved "No Key", which is also what VKeyOfKey gives for a code that has no key.
TEST_F(InputTest, KeyboardAndThreeButtonMouseGiveTheWrittenLayout) {
    Start();
    EXPECT_EQ(input.VKeyName(0), "No Key");
    EXPECT_EQ(input.DeviceName(0), "Keyboard");
    EXPECT_EQ(input.DeviceName(1), "Mouse");
    EXPECT_EQ(input.DeviceName(2), "");
    // Keyboard keys carry their scan codes, in scan-code order.
    ExpectKeys(input, 1, {{"Esc", 1}, {"1", 2}});
    EXPECT_EQ(input.VKeyOfKey(28), 28);
    EXPECT_EQ(input.VKeyOfKey(83), 83);
    // Up to 83 key number and scan code agree. Codes 84 and 85 have no key, so 86 is key 84, and
    // from here on the two numberings part.
    EXPECT_EQ(input.VKeyOfKey(86), 84);
    EXPECT_EQ(input.VKeyOfKey(156), 87);
    EXPECT_EQ(input.VKeyOfKey(211), 102);
    EXPECT_EQ(input.VKeyOfKey(84), 0) << "no key at scan code 84";
    // Without a joystick the Windows keys own the codes the first joystick's X axis would take.
    ExpectKeys(input, 103, {{"Left Windows", 219}, {"Right Windows", 220}, {"Application", 221}});
    ExpectKeys(input, kKeyboardKeys + 1, kMouseKeys);
    ExpectKeys(input, kKeyboardKeys + 10, {{"Mousewheel up", kKeyWheelUp}, {"Mousewheel down", kKeyWheelDown}});
    // The count includes key 0: 105 keyboard keys, 9 mouse keys and 2 wheel keys are numbered 1 to
    // 116, which makes 117.
    EXPECT_EQ(input.VKeyCount(), kKeyboardKeys + 12);
    EXPECT_EQ(input.VKeyDevice(input.VKeyOfKey(kKeyMouseButton1)), 1);
    // Controls count from 0, while key 0 is taken by "No Key".
    EXPECT_EQ(input.ControlType(0), plat::DIDFT_PSHBUTTON | plat::DidftInstance(1));
}

TEST_F(InputTest, FiveButtonMouseGivesTheExtraButtonsKeysWithoutCodes) {
    // The button count has to be set before Start, because the keys are laid out when the input is
    // initialized.
    plat::headless::SetMouseButtonCount(5);
    Start();
    std::vector<KeyRow> rows = kMouseKeys;
    rows.push_back({"Button 3", 0});
    rows.push_back({"Button 4", 0});
    rows.push_back({"Mousewheel up", kKeyWheelUp});
    ExpectKeys(input, kKeyboardKeys + 1, rows);
    // The nine keys of the ordinary mouse end at 114, so "Button 3", the fourth button, is key
    // 115.
    int fourth = kKeyboardKeys + 10;
    plat::headless::SetMouseButton(3, true);
    Frame();
    EXPECT_TRUE(input.VKeyPressed(fourth));
    EXPECT_TRUE(recorder.OfType(kInputKeyDown).empty()) << "a key without a code raises only event 9";
    // The virtual key event still goes out, so a listener can notice a key that has no code.
    EXPECT_EQ(recorder.OfType(kInputVKeyDown).size(), 1u);
}

TEST_F(InputTest, WithoutAMouseItsCodesAreNotPressed) {
    plat::headless::SetMouseAttached(false);
    Start();
    EXPECT_EQ(input.VKeyOfKey(kKeyMouseButton1), 0);
    // The missing code resolves to key 0, which must read as not pressed.
    EXPECT_FALSE(input.KeyPressed(kKeyMouseButton1));
    EXPECT_EQ(input.MouseButtons(), 0);
    // Button messages find no key to drive.
    Send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON);
    // Key 0 is the one a careless lookup for the button message would have pressed.
    EXPECT_FALSE(input.VKeyPressed(0));
}

// Each pad takes 21 keys, 4 for its axes and 17 for its buttons, so the pads begin at keys 115,
// 136 and 157.
TEST_F(InputTest, JoysticksNumberTheirCodesAndAThirdGetsNone) {
    plat::headless::JoystickLayout pad;
    pad.buttons = 17;  // one more than the codes reach
    for (const char* name : {"Pad A", "Pad B", "Pad C"}) {
        pad.name = name;
        plat::headless::AttachJoystick(pad);
    }
    Start();
    int first = kKeyboardKeys + 10;  // after the mouse, before the wheel controls
    // With a joystick attached, codes 219 to 221 belong to its axes and no longer to the Windows
    // and menu keys.
    std::vector<KeyRow> rows = {{"X Axis down", 219}, {"X Axis up", 220}, {"Y Axis down", 221}, {"Y Axis up", 222}};
    // Codes 223 to 238 cover 16 buttons. The seventeenth still gets a key, but code 0.
    for (int b = 0; b < 17; ++b) rows.push_back({"Button " + std::to_string(b), b < 16 ? 223 + b : 0});
    ExpectKeys(input, first, rows);
    int second = first + 4 + 17;
    // The codes of the second joystick lie 36 above those of the first: 219 becomes 255, and
    // button 0 moves from 223 to 259.
    rows = {{"X Axis down", 255}, {"X Axis up", 256}, {"Y Axis down", 257}, {"Y Axis up", 258}};
    for (int b = 0; b < 16; ++b) rows.push_back({"Button " + std::to_string(b), 259 + b});
    ExpectKeys(input, second, rows);
    int third = second + 4 + 17;
    EXPECT_EQ(input.VKeyName(third), "X Axis down");
    // Keyboard and mouse are devices 0 and 1, so the pads are 2, 3 and 4.
    EXPECT_EQ(input.DeviceName(4), "Pad C");
    // The third pad's buttons carry no code: pressing one raises only event 9.
    plat::headless::SetJoystickButton(2, 0, true);
    Frame();
    // The four axis keys come first, which makes button 0 of this pad key 161.
    EXPECT_TRUE(input.VKeyPressed(third + 4));
    EXPECT_TRUE(recorder.OfType(kInputKeyDown).empty());
    // 157 + 21 + 2 is 180: the third pad and the wheel keys end at 179, and key 0 counts as well.
    EXPECT_EQ(input.VKeyCount(), third + 4 + 17 + 2);
}

// One axis position and which of the two end keys it should press. A position inside the dead zone
// presses neither.
struct AxisCase {
    int32_t value;
    bool low, high;
};

// The default dead zone reaches 16000 to each side of the centre 32767, and its bounds belong to
// it: 16767 and 48767 press nothing, 16766 and 48768 do.
TEST_F(InputTest, AbsoluteAxisPressesItsEndsOutsideTheDeadZone) {
    plat::headless::AttachJoystick({});
    Start();
    const AxisCase cases[] = {
        {32767, false, false}, {16766, true, false}, {16767, false, false}, {48767, false, false},
        {48768, false, true},  {0, true, false},     {65535, false, true},
    };
    for (const AxisCase& c : cases) {
        plat::headless::SetJoystickAxis(0, 0, c.value);
        Frame();
        EXPECT_EQ(input.KeyPressed(kKeyJoy1Left), c.low) << c.value;
        EXPECT_EQ(input.KeyPressed(kKeyJoy1Right), c.high) << c.value;
    }
    // A narrower dead zone from SetThresholds.
    ASSERT_TRUE(input.SetThresholds(-1, -1, 1000));
    // With a dead zone of 1000 the lower bound is 31767, so 31000 presses the low key. Under the
    // default zone it would press nothing.
    plat::headless::SetJoystickAxis(0, 0, 31000);
    Frame();
    EXPECT_TRUE(input.KeyPressed(kKeyJoy1Left));
}

// A hat position in hundredths of a degree, clockwise from up, and the direction keys it should
// press.
struct HatCase {
    uint32_t value;
    bool left, right, up, down;
};

// Each direction reaches 4500 to either side of its own angle, bounds included, so 4500 presses
// both up and right. Up lies across the wrap, which is why 35999 presses it just as 0 does.
TEST_F(InputTest, HatPressesTheDirectionsItPointsTo) {
    plat::headless::JoystickLayout stick;
    stick.hats = 1;
    plat::headless::AttachJoystick(stick);
    Start();
    // 105 + 10 + 4 + 4 is 123. The four hat keys follow in the order left, right, up, down.
    int hat = kKeyboardKeys + 10 + 4 + 4;  // after the axes and buttons
    ASSERT_EQ(input.VKeyName(hat), "Hat Switch left");
    ASSERT_EQ(input.VKeyName(hat + 3), "Hat Switch down");
    const HatCase cases[] = {
        {plat::kPovCentered, false, false, false, false},
        {0, false, false, true, false},
        {4500, false, true, true, false},  // both at the bound
        {9000, false, true, false, false},
        {13500, false, true, false, true},
        {18000, false, false, false, true},
        {22500, true, false, false, true},
        {27000, true, false, false, false},
        {31500, true, false, true, false},
        {35999, false, false, true, false},
        {0x0001FFFF, false, false, false, false},  // centred is the low word alone
    };
    for (const HatCase& c : cases) {
        plat::headless::SetJoystickHat(0, 0, c.value);
        Frame();
        EXPECT_EQ(input.VKeyPressed(hat), c.left) << c.value;
        EXPECT_EQ(input.VKeyPressed(hat + 1), c.right) << c.value;
        EXPECT_EQ(input.VKeyPressed(hat + 2), c.up) << c.value;
        EXPECT_EQ(input.VKeyPressed(hat + 3), c.down) << c.value;
    }
}

// The keys compare the motion of this frame with that of the frame before, not with zero. Going
// from 10 to 0 is a change of -10 and presses left, from 0 to -3 stays within the threshold, and
// from -3 to -20 is -17 and presses left again.
TEST_F(InputTest, RelativeAxisKeysFollowChangesOfTheMotion) {
    Start();
    const struct {
        int dx;
        bool left, right;
    } frames[] = {
        {10, false, true},                       // motion 10 after none
        {10, false, false},                      // the same motion again: no change
        {0, true, false},                        // stopping is a change towards the left
        {0, false, false},  {-3, false, false},  // within the threshold of 5
        {-20, true, false},
    };
    for (const auto& f : frames) {
        plat::headless::MoveMouse(f.dx, 0);
        Frame();
        EXPECT_EQ(input.KeyPressed(kKeyMouseLeft), f.left) << f.dx;
        EXPECT_EQ(input.KeyPressed(kKeyMouseRight), f.right) << f.dx;
    }
}

// Controls that are neither axis, button nor hat must not use up a key number, or the keys after
// them would shift.
TEST_F(InputTest, ControlsOfOtherTypesGetNoKeysAndMoveNoOtherKey) {
    plat::headless::JoystickLayout pad;
    pad.buttons = 1;
    pad.otherTypes = {0, 0x01000000};  // no type at all; a force-feedback actuator
    plat::headless::AttachJoystick(pad);
    Start();
    int first = kKeyboardKeys + 10;
    ExpectKeys(input, first,
               {{"X Axis down", 219},
                {"X Axis up", 220},
                {"Y Axis down", 221},
                {"Y Axis up", 222},
                {"Button 0", 223},
                {"Mousewheel up", kKeyWheelUp},
                {"Mousewheel down", kKeyWheelDown}});
    // The last wheel key is 121, and key 0 makes it 122.
    EXPECT_EQ(input.VKeyCount(), first + 7);
    plat::headless::SetJoystickButton(0, 0, true);
    Frame();
    // Names in the right order do not show that readings reach the right key, so the button is
    // pressed as well.
    EXPECT_TRUE(input.KeyPressed(kKeyJoy1Button1));
}

// Runs its action once, on the first press of the key it is registered for.
struct OneShot {
    std::function<void()> action;
    void OnPressed() {
        // The action is taken out before it runs, so a press that arrives during the run or later
        // finds nothing left to do.
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

// A handler may release the input while Update is still going through its keys. Update must then
// stop at once, without touching the keys that are gone.
TEST_F(InputTest, HandlerThatReleasesTheInputEndsTheFrame) {
    Start();
    // Handlers are registered by virtual key number, not by key code, hence the lookup.
    int a = input.VKeyOfKey(kKeyA);
    OneShot shot{[&] { input.Release(); }};
    input.AddKeyHandler(&shot, &OneShot::OnPressed, a, kHandlerPressed);
    // Keys after A in the same reading, and the mouse after the keyboard.
    plat::headless::PressKey(kKeyA);
    plat::headless::PressKey(kKeyB);
    plat::headless::SetMouseButton(0, true);
    Frame();
    EXPECT_FALSE(input.IsInitialized());
    EXPECT_TRUE(recorder.OfType(kInputVKeyDown).empty()) << "no event for a key that is gone";
    EXPECT_FALSE(input.KeyPressed(kKeyB));
    // Without initialized devices a frame reports failure.
    EXPECT_FALSE(input.Update());
}

// This is harder than a plain release: after the callback the input is initialized again, so
// checking that alone would not tell Update that the keys it was going through are gone.
TEST_F(InputTest, ListenerThatMakesTheInputAnewEndsTheFrameAndTheNewKeysCountFromTheNext) {
    Start();
    struct Renewer : IInputListener {
        CDXInput* input;
        IEnvironment* environment;
        plat::HWND window;
        int renewals = 0;
        bool OnInputEvent(const InputEvent& e) override {
            // The counter is reached only for a press of A, and only the first one renews. Without
            // it, A still being held could count as a press of the new keys and renew them again.
            if (e.type == kInputKeyDown && e.a == kKeyA && renewals++ == 0) {
                input->Release();
                input->Initialize(environment, window);
            }
            return false;
        }
    } renewer;
    renewer.input = &input;
    renewer.environment = &environment;
    renewer.window = window;
    input.AddListener(&renewer);
    plat::headless::PressKey(kKeyA);
    plat::headless::PressKey(kKeyB);
    // The mouse is read after the keyboard, so its press shows whether the rest of the frame was
    // dropped for other devices too.
    plat::headless::SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(renewer.renewals, 1);
    EXPECT_TRUE(input.IsInitialized());
    EXPECT_EQ(recorder.OfType(kInputKeyDown).size(), 1u) << "only A's event 7 was raised";
    EXPECT_TRUE(recorder.OfType(kInputVKeyDown).empty());
    EXPECT_FALSE(input.KeyPressed(kKeyB)) << "the new keys are read from the next frame on";
    Frame();  // acquires the new devices
    Frame();
    EXPECT_TRUE(input.KeyPressed(kKeyA));
    EXPECT_TRUE(input.KeyPressed(kKeyB));
    EXPECT_TRUE(input.KeyPressed(kKeyMouseButton1));
    // The listener is local to this test, while the input lives until the fixture is torn down, so
    // it must not keep the pointer.
    input.RemoveListener(&renewer);
}

// The key goes down while the window is inactive and stays down, so reading it after the
// activation needs no new press.
TEST_F(InputTest, LosingTheFocusUnacquiresUntilTheNextActivation) {
    Start();
    Frame();
    Send(plat::WM_ACTIVATE, plat::WA_INACTIVE);
    plat::headless::PressKey(kKeyA);
    // One frame may do no more than acquire devices, so a second one gives a wrongly acquired
    // keyboard the chance to show the key.
    Frame();
    Frame();
    EXPECT_FALSE(input.KeyPressed(kKeyA)) << "not acquired while inactive";
    Send(plat::WM_ACTIVATE, plat::WA_ACTIVE);
    Frame();
    EXPECT_TRUE(input.KeyPressed(kKeyA));
}

TEST_F(InputTest, InitializeSetsActiveWhenTheWindowHasTheFocus) {
    EXPECT_TRUE(input.IsActive()) << "a CDXInput starts active";
    // This window is created but not shown, so it does not take the focus from the fixture's
    // window.
    plat::HWND other = plat::CreateWindow("InputTestClass", "other", plat::WS_OVERLAPPED, 0, 0, 10, 10, 0);
    ASSERT_NE(other, 0u);
    Start();
    // The message clears the active flag but leaves the focus where it is. That lets the two calls
    // of Initialize below show that the flag follows the focus: it stays false for the other
    // window and turns true for this one.
    Send(plat::WM_ACTIVATE, plat::WA_INACTIVE);
    ASSERT_FALSE(input.IsActive());
    input.Release();
    ASSERT_TRUE(input.Initialize(&environment, other));
    EXPECT_FALSE(input.IsActive()) << "the hidden window does not have the focus";
    input.Release();
    ASSERT_TRUE(input.Initialize(&environment, window));
    EXPECT_TRUE(input.IsActive());
}

TEST_F(InputTest, EveryFrameReportsTheMouseWhileActive) {
    Start();
    plat::headless::InjectMouseMove(window, 30, 40);
    Frame();
    auto mouse = recorder.OfType(kInputMouse);
    ASSERT_EQ(mouse.size(), 1u);
    // Both coordinates travel in one number, x in the upper part: 30 * 65536 + 40 is 1966120.
    EXPECT_EQ(mouse[0].a, 30 * 65536 + 40);
    EXPECT_EQ(input.MouseX(), 30);
    EXPECT_EQ(input.MouseY(), 40);
}

TEST_F(InputTest, UnavailableInputSystemFailsAndLeavesTheWindowAsItWas) {
    // Initializing hooks the window procedure. The old one is kept here to show that a failed
    // attempt leaves no hook behind.
    plat::WNDPROC before = plat::GetWindowProc(window);
    plat::headless::SetInputSystemAvailable(false);
    EXPECT_FALSE(input.Initialize(&environment, window));
    EXPECT_FALSE(input.IsInitialized());
    EXPECT_EQ(plat::GetWindowProc(window), before);
    plat::headless::SetInputSystemAvailable(true);
    // A failed attempt must not spoil the object for a later one.
    EXPECT_TRUE(input.Initialize(&environment, window));
}

TEST_F(InputTest, ReleaseForgetsDevicesAndKeys) {
    Start();
    EXPECT_TRUE(input.Release());
    EXPECT_FALSE(input.IsInitialized());
    // Lookups after a release answer as for an unknown key or device, with 0 or an empty name.
    EXPECT_EQ(input.VKeyOfKey(kKeyA), 0);
    EXPECT_EQ(input.DeviceName(0), "");
    EXPECT_TRUE(input.Release()) << "a second release does nothing";
}

TEST_F(InputTest, AddDeviceControlRefusesAnUnknownDevice) {
    Start();
    // Only devices 0 and 1 exist here, so 7 lies past the end and -1 before the start. Both give
    // -1 instead of a control number.
    EXPECT_EQ(input.AddDeviceControl(7, DeviceControl{}), -1);
    EXPECT_EQ(input.AddDeviceControl(-1, DeviceControl{}), -1);
}

TEST_F(InputTest, FrameTaskStepsAndReleasesTheInput) {
    Start();
    ITask* task = input.Task();
    EXPECT_EQ(task->priority, XBasicInput::kDefaultTaskPriority);
    plat::headless::PressKey(kKeyA);
    // The task does the work of a frame, so no call of Frame is needed before the key is read.
    task->Update();
    EXPECT_TRUE(input.KeyPressed(kKeyA));
    task->OnRemoved();
    EXPECT_FALSE(input.IsInitialized());
    // Start registered the recorder, so the list was not empty before the task was removed.
    EXPECT_TRUE(input.Empty()) << "listeners are dropped";
}

// ---- Tables -------------------------------------------------------------------------------

TEST(KeyTables, KeyboardScanCodesHaveKeyCodeNames) {
    // Print Screen and Pause are keys the name table leaves unnamed.
    for (const plat::KeyboardKey& key : plat::KeyboardKeys()) {
        // The Windows and menu keys have codes from 219 on, where the name table holds empty
        // names, so the check stops at 211.
        if (key.scanCode > 211 || key.scanCode == 183 || key.scanCode == 197) continue;
        EXPECT_STRNE(KeyCodeName(key.scanCode), "na") << int(key.scanCode);
    }
}

TEST(KeyTables, SdlScanCodesTranslateToDirectInputScanCodes) {
    // SDL scan codes are the USB usage numbers.
    const struct {
        // The mapping goes by position and may join keys: 49 and 50 both give 43. Values outside
        // the table, negative ones included, give 0.
        int sdl;
        int scan;
    } cases[] = {{4, 30},   {29, 44},   {28, 21},  {40, 28},   {41, 1},   {47, 26},  {50, 43}, {49, 43}, {88, 156},
                 {224, 29}, {228, 157}, {226, 56}, {230, 184}, {100, 86}, {82, 200}, {0, 0},   {-1, 0},  {10000, 0}};
    for (const auto& c : cases) EXPECT_EQ(plat::ScanCodeOfSdl(c.sdl), c.scan) << c.sdl;
}

TEST(KeyTables, NamesAndWindowKeys) {
    const struct {
        // "na" marks a code inside the table without a name, while a code outside it gives an
        // empty string, never null, so callers can compare the result directly.
        int code;
        const char* name;
    } names[] = {{0, "na"},    {1, "Escape"}, {26, "Ü"},   {84, "na"},
                 {158, "nax"}, {160, "naz"},  {183, "na"}, {218, "Mouse Middle Button"},
                 {219, ""},    {239, ""},     {240, ""},   {-1, ""}};
    for (const auto& n : names) EXPECT_STREQ(KeyCodeName(n.code), n.name) << n.code;
    const struct {
        // These codes follow the letters of a German keyboard: 'Z' gives 21 and 'Y' gives 44, the
        // reverse of a US layout. Unknown and out-of-range window keys give 0.
        int window, key;
    } keys[] = {{'A', 30}, {'Z', 21},  {'Y', 44}, {'0', 11}, {'9', 10}, {186, 26}, {222, 40},
                {226, 86}, {111, 181}, {108, 0},  {239, 0},  {240, 0},  {-5, 0}};
    for (const auto& k : keys) EXPECT_EQ(WindowKeyToKeyCode(k.window), k.key) << k.window;
}

}  // namespace

// A press and its release between two readings: the reading after them (and so the step that
// follows it) sees the key pressed, as a new press; the reading after that sees it released.
// Each press raises its events once, whichever ways it came in.
struct ShortPress {
    const char* name;
    int keyCode;
    // Called twice without a frame between, first with true and then with false.
    std::function<void(InputTest&, plat::HWND, bool)> drive;  // down or up, between two readings
};

void DeviceKey(InputTest&, plat::HWND, bool down) {
    if (down)
        plat::headless::PressKey(kKeyA);
    else
        plat::headless::ReleaseKey(kKeyA);
}
void DeviceButton(InputTest&, plat::HWND, bool down) { plat::headless::SetMouseButton(0, down); }
// Sends only the message and leaves the mouse device up, so the press must be remembered from the
// message alone. The button flag tells the state after the event, hence 0 on release.
void WindowButton(InputTest&, plat::HWND window, bool down) {
    plat::SendMessage(window, down ? plat::WM_LBUTTONDOWN : plat::WM_LBUTTONUP, down ? plat::MK_LBUTTON : 0,
                      plat::MakeLParam(5, 5));
}
// As the SDL backend and the script runner deliver a click: the device and the window both.
void DeviceAndWindowButton(InputTest& test, plat::HWND window, bool down) {
    DeviceButton(test, window, down);
    WindowButton(test, window, down);
}
// Button 2 has code 225, because the buttons of the first joystick start at 223.
void JoystickButton(InputTest&, plat::HWND, bool down) { plat::headless::SetJoystickButton(0, 2, down); }

const ShortPress kShortPresses[] = {
    {"key through the keyboard", kKeyA, DeviceKey},
    {"mouse button through the mouse", kKeyMouseButton1, DeviceButton},
    {"mouse button through the window", kKeyMouseButton1, WindowButton},
    {"mouse button through the mouse and the window", kKeyMouseButton1, DeviceAndWindowButton},
    {"joystick button", 225, JoystickButton},
};

TEST_F(InputTest, PressAndReleaseBetweenTwoReadingsAreBothSeen) {
    // The joystick is attached before Start so that its button has a key when the last row presses
    // it.
    plat::headless::AttachJoystick(plat::headless::JoystickLayout{});
    Start();
    Frame();  // everything seen up
    for (const ShortPress& c : kShortPresses) {
        SCOPED_TRACE(c.name);
        // The rows share one recorder, and the event counts below are meant for one row alone.
        recorder.events.clear();
        c.drive(*this, window, true);
        c.drive(*this, window, false);
        // By now the device is up again. The press shows only if it was kept between the readings.
        Frame();
        EXPECT_TRUE(input.KeyPressed(c.keyCode));
        EXPECT_TRUE(input.ReleasedKeyPressed(c.keyCode)) << "a new press";
        EXPECT_EQ(recorder.OfType(kInputKeyDown).size(), 1u);
        EXPECT_TRUE(recorder.OfType(kInputKeyUp).empty());
        Frame();
        EXPECT_FALSE(input.KeyPressed(c.keyCode));
        // One more frame with nothing changed shows that neither event is repeated late. The click
        // that came in through device and window must also have raised one press, not two.
        Frame();
        // The counts must hold before the first elements are read below.
        ASSERT_EQ(recorder.OfType(kInputKeyDown).size(), 1u);
        ASSERT_EQ(recorder.OfType(kInputKeyUp).size(), 1u);
        EXPECT_EQ(recorder.OfType(kInputKeyDown)[0].a, c.keyCode);
        EXPECT_EQ(recorder.OfType(kInputKeyUp)[0].a, c.keyCode);
    }
}

// Presses made while the input is captured (the console is open) are the capturer's: no one
// else sees them as new presses, then or after the capture ends; presses after it count again.
TEST_F(InputTest, CapturedPressesDoNotCountAsNewPressesAfterwards) {
    Start();
    Frame();
    input.SetCaptured(true);
    plat::headless::PressKey(kKeyA);
    plat::headless::SetMouseButton(0, true);
    Frame();
    EXPECT_TRUE(input.KeyPressed(kKeyA)) << "held states are what they are";
    EXPECT_FALSE(input.ReleasedKeyPressed(kKeyA));
    // The button is released during the capture and A is held beyond it, which covers both ways a
    // captured press could leak out afterwards.
    plat::headless::SetMouseButton(0, false);
    Frame();
    // Taken before the capture ends, so a captured press that was only counted at its end would
    // carry a later number and be noticed below.
    uint64_t beforeEnd = input.LastPressSerial();
    input.SetCaptured(false);
    EXPECT_FALSE(input.ReleasedKeyPressed(kKeyA)) << "still held from the capture";
    EXPECT_FALSE(input.ReleasedKeyPressed(kKeyMouseButton1));
    // The two are A and the mouse button: capturing hides new presses from queries but does not
    // hold back events.
    EXPECT_EQ(recorder.OfType(kInputKeyDown).size(), 2u) << "events still go out";
    plat::headless::ReleaseKey(kKeyA);
    Frame();
    EXPECT_FALSE(input.KeyPressedSince(kKeyA, beforeEnd));
    // Only a release followed by a press makes A new again, and this one is numbered after the
    // mark taken above.
    plat::headless::PressKey(kKeyA);
    Frame();
    EXPECT_TRUE(input.KeyPressedSince(kKeyA, beforeEnd));
    EXPECT_TRUE(input.ReleasedKeyPressed(kKeyA));
    plat::headless::ReleaseKey(kKeyA);
}
