// The playground's application on the headless backend with a joystick attached: its actions
// follow the keys and the stick, and the bindings the console command saves are the ones a
// new start loads.
#include "CPlaygroundApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RecordingApp.h"
#include "input/KeyCodes.h"
#include "platform/headless/HeadlessControls.h"

namespace {

constexpr int32_t kAxisLeft = 0, kAxisCentre = 32768;

class CPlaygroundAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessPlatform();
        plat::headless::AttachJoystick({});
        path = std::string(VELKOR_BINARY_DIR) + "/playground-keys-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dat";
        std::filesystem::remove(path);
    }
    void TearDown() override {
        std::filesystem::remove(path);
        ResetHeadlessPlatform();
    }
    static void Stop(CPlaygroundApp& app) {
        app.Exit();
        app.CloseDisplay();
    }
    // Started, with the first reading of the input made (it only acquires the devices).
    static void Start(CPlaygroundApp& app, const std::string& bindings) {
        app.SetBindingsFile(bindings);
        ASSERT_TRUE(app.Init());
        Read(app);
    }
    // The input reads its devices, as in a fixed step.
    static void Read(CPlaygroundApp& app) {
        plat::headless::AdvanceClock(10);
        app.Input().Update();
    }
    std::string path;
};

TEST_F(CPlaygroundAppTest, TheActionsFollowTheKeysAndTheJoystick) {
    CPlaygroundApp app;
    Start(app, path);
    CDXInput& input = app.Input();
    ASSERT_NE(input.BoundVKey(kBindLeftJoystick), 0) << "the attached joystick's X axis is bound";
    EXPECT_FALSE(input.ActionActive(kActionLeft, true));

    plat::headless::SetJoystickAxis(0, 0, kAxisLeft);
    Read(app);
    EXPECT_TRUE(input.ActionActive(kActionLeft, true));
    EXPECT_FALSE(input.ActionActive(kActionRight, true));
    plat::headless::SetJoystickAxis(0, 0, kAxisCentre);
    Read(app);
    EXPECT_FALSE(input.ActionActive(kActionLeft, true));

    plat::headless::PressKey(kKeyD);
    Read(app);
    EXPECT_TRUE(input.ActionActive(kActionRight, true));
    plat::headless::ReleaseKey(kKeyD);
    Read(app);
    Stop(app);
}

TEST_F(CPlaygroundAppTest, TheBindingsTheConsoleSavesAreTheOnesTheNextStartLoads) {
    int joystickLeft = 0;
    {
        CPlaygroundApp app;
        Start(app, path);
        joystickLeft = app.Input().BoundVKey(kBindLeftJoystick);
        app.Execute("bind left 31");
        EXPECT_EQ(app.Input().BoundVKey(kBindLeftKey), app.Input().VKeyOfKey(kKeyS));
        // A refused command changes nothing.
        app.Execute("bind up 31");
        app.Execute("bind left 9999");
        EXPECT_EQ(app.Input().BoundVKey(kBindLeftKey), app.Input().VKeyOfKey(kKeyS));
        Stop(app);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    // A new start of the program, with the same joystick.
    ResetHeadlessPlatform();
    plat::headless::AttachJoystick({});
    CPlaygroundApp app;
    Start(app, path);
    CDXInput& input = app.Input();
    EXPECT_EQ(input.BoundVKey(kBindLeftKey), input.VKeyOfKey(kKeyS));
    EXPECT_EQ(input.BoundVKey(kBindRightKey), input.VKeyOfKey(kKeyD));
    EXPECT_EQ(input.BoundVKey(kBindLeftJoystick), joystickLeft);
    plat::headless::PressKey(kKeyS);
    Read(app);
    EXPECT_TRUE(input.ActionActive(kActionLeft, true)) << "S is left after the start";
    plat::headless::ReleaseKey(kKeyS);
    plat::headless::PressKey(kKeyA);
    Read(app);
    EXPECT_FALSE(input.ActionActive(kActionLeft, true)) << "A is left no more";
    plat::headless::ReleaseKey(kKeyA);
    Stop(app);
}

}  // namespace
