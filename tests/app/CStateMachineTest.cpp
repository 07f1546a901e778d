/*
 * Checks how game states are named, registered, stacked and destroyed, by comparing a log of calls
 * with the expected order. The states append a line to the list behind Calls() for each recorded
 * operation, and several tests clear it after their setup so that what remains comes from the step
 * under test. Events take a second path: the machine posts them to the global queue, and the spy
 * receives them when ProcessEvents runs. The list, registry and queue outlive a test, so the
 * fixture resets what its tests depend on.
 */
#include "app/CStateMachine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/StateRegistry.h"
#include "events/CEventQueue.h"
#include "support/LogCapture.h"

namespace {

using Params = std::map<std::string, std::string>;

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every call of the framework as "<name>.<operation>".
class RecordingState : public CGameState {
public:
    // The base part, which holds name, still exists while this body runs, so a deletion can be
    // logged under the state's name.
    ~RecordingState() override { Calls().push_back(name + ".delete"); }
    CGameState* Clone() const override { return new RecordingState(*this); }
    void Enter() override { Calls().push_back(name + ".Enter"); }
    void Leave() override { Calls().push_back(name + ".Leave"); }
    void Render(CGfxPage*) override {}
    // to_string writes six decimals and the cut leaves three for times below ten: 0.016f gives
    // "0.016000", then "0.016".
    void Update(float elapsed) override { Calls().push_back(name + ".Update " + std::to_string(elapsed).substr(0, 5)); }
    void Resume() override { Calls().push_back(name + ".Resume"); }
    bool OnGuiEvent(const GuiNotification& event) override {
        Calls().push_back(name + ".OnGuiEvent " + std::to_string(event.code));
        return false;
    }
};

// Collects the named events the machine sends to the global queue.
struct QueueSpy : IEventListener {
    std::vector<std::string> seen;
    void OnEvent(const Event& event) override {
        CEventQueue& q = GetGlobalQueue();
        for (const char* n : {"App.StatePushedOnStack", "App.StateRemovedFromStack", "App.StateExited"})
            if (q.EventId(n) == event.id) seen.push_back(std::string(n) + " " + event.text);
    }
};

class CStateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        // The registry keeps names between tests, so without the replace flag a second SetUp in
        // the same process would be refused.
        RegisterState(
            "GSGame", [] { return new RecordingState; }, true);
        RegisterState(
            "GSMenu", [] { return new RecordingState; }, true);
        GetGlobalQueue().AddListener(&spy);
    }
    void TearDown() override {
        // The listener goes first: draining the queue then can't reach this spy, and leftover
        // events don't turn up in the next test's.
        GetGlobalQueue().RemoveListener(&spy);
        GetGlobalQueue().ProcessEvents();
    }
    std::vector<std::string> Sent() {
        GetGlobalQueue().ProcessEvents();
        return spy.seen;
    }
    QueueSpy spy;
};

TEST(ParseStateNameTest, NameAndParameters) {
    struct Case {
        const char* text;
        const char* name;
        Params params;
    };
    // The name ends at the first '('. Parameters run from there to the next ')', and without one
    // there are none. Pieces split at commas, then at their first '=', so "a==b=c" gives key "a"
    // and value "=b=c". Spaces stay, a piece without '=' is dropped, and a repeated key keeps its
    // last value.
    const Case cases[] = {
        {"GSGame", "GSGame", {}},
        {"GSGame( level = 3 ,x=1,junk)", "GSGame", {{"level ", " 3"}, {"x", "1"}}},
        {"GSGame(level=3", "GSGame", {}},
        {"GSGame()", "GSGame", {}},
        {"GSGame(a=1,a=2)", "GSGame", {{"a", "2"}}},
        {"GSGame(a==b=c)", "GSGame", {{"a", "=b=c"}}},
        {"GSGame(=v, k=)", "GSGame", {{"", "v"}, {"k", ""}}},
        {"GSGame(a=1)tail(b=2)", "GSGame", {{"a", "1"}}},
        {"GSGame)x(", "GSGame)x", {}},
        {"(a=1)", "", {{"a", "1"}}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        // Both outputs start with leftovers, so a case fails unless the parser overwrites them,
        // even for empty text.
        std::string name = "stale";
        Params params = {{"stale", "1"}};
        ParseStateName(c.text, name, params);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(params, c.params) << c.text;
    }
}

TEST(StateRegistryTest, ReplaceFlagAndUnknownNames) {
    RegisterState(
        "GSRegistryTest", [] { return new RecordingState; }, true);
    EXPECT_FALSE(RegisterState(
        "GSRegistryTest", [] { return nullptr; }, false));
    CGameState* state = CreateState("GSRegistryTest");  // the first factory is kept
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->name, "GSRegistryTest");
    delete state;
    EXPECT_EQ(CreateState("GSNothing"), nullptr);
    EXPECT_TRUE(RegisterState(
        "GSRegistryTest", [] { return nullptr; }, true));
    // A null from the factory is passed on, so a null result doesn't by itself mean that the name
    // is unknown.
    EXPECT_EQ(CreateState("GSRegistryTest"), nullptr);
}

TEST_F(CStateMachineTest, ChangeByNameWithParameters) {
    struct Case {
        const char* text;
        const char* top;  // "" for no change
        Params params;
        const char* warning;
    };
    const Case cases[] = {
        {"GSGame", "GSGame", {}, nullptr},
        {"GSMenu( level = 3 ,x=1,junk)", "GSMenu", {{"level ", " 3"}, {"x", "1"}}, nullptr},
        {"GSGame(level=3", "GSGame", {}, nullptr},
        {"Foo(a=1)", "", {}, "[Warning]XFrameApp: Trying to change to unregistered state Foo\n"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        CStateMachine machine;
        machine.PushState(CreateState("GSMenu"));
        // Drops GSMenu.Enter, and what the previous case's machine logged when it was destroyed.
        Calls().clear();
        machine.ChangeStateByName(c.text);
        ASSERT_EQ(machine.Stack().size(), 1u) << c.text;
        if (*c.top) {
            EXPECT_EQ(machine.TopState()->name, c.top) << c.text;
            EXPECT_EQ(machine.TopState()->params, c.params) << c.text;
            EXPECT_EQ(Calls(),
                      (std::vector<std::string>{"GSMenu.Leave", "GSMenu.delete", std::string(c.top) + ".Enter"}))
                << c.text;
        } else {
            // A refused change leaves GSMenu on the stack, neither left nor deleted.
            EXPECT_TRUE(Calls().empty()) << c.text;
        }
        if (c.warning)
            EXPECT_EQ(LogCapture::Lines(), std::vector<std::string>{c.warning}) << c.text;
        else
            EXPECT_TRUE(LogCapture::Lines().empty()) << c.text;
    }
}

// Unlike ChangeStateByName, the push looks up the text unsplit, so adding parameters turns a
// registered name into an unknown one.
TEST_F(CStateMachineTest, PushByNameTakesTheWholeText) {
    LogCapture capture;
    CStateMachine machine;
    machine.PushStateByName("GSGame(level=3)");
    EXPECT_TRUE(machine.Stack().empty());
    EXPECT_EQ(LogCapture::Lines(),
              std::vector<std::string>{"[Warning]Velkor2d: Trying to push unregistered state GSGame(level=3)\n"});
    machine.PushStateByName("GSGame");
    ASSERT_EQ(machine.Stack().size(), 1u);
    EXPECT_TRUE(machine.TopState()->params.empty());
}

TEST_F(CStateMachineTest, PushPopChangeOrderAndOwnership) {
    CStateMachine machine;
    CGameState* menu = CreateState("GSMenu");
    machine.PushState(menu);
    EXPECT_EQ(menu->owner, &machine);
    machine.PushState(CreateState("GSGame"));
    machine.PopState();
    machine.ChangeState(CreateState("GSGame"));
    machine.PopState();
    machine.PopState();  // empty stack: nothing
    // Pushing over GSMenu doesn't leave it, and PopState uncovers it without a Resume. The machine
    // deletes what it pops or replaces, so menu dangles once ChangeState has run.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"GSMenu.Enter", "GSGame.Enter", "GSGame.Leave", "GSGame.delete", "GSMenu.Leave",
                                        "GSMenu.delete", "GSGame.Enter", "GSGame.Leave", "GSGame.delete"}));
}

TEST_F(CStateMachineTest, UpdateGivesTheElapsedTimeToTheTopOnly) {
    CStateMachine machine;
    machine.PushState(CreateState("GSMenu"));
    machine.PushState(CreateState("GSGame"));
    Calls().clear();
    machine.UpdateStates(0.016f);
    // The covered state is still updated, before the top one, but with an elapsed time of 0.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GSMenu.Update 0.000", "GSGame.Update 0.016"}));
}

TEST_F(CStateMachineTest, AttachAndDetachSendEventsWithoutEnterOrLeave) {
    CStateMachine machine;
    CGameState* state = CreateState("GSGame");
    machine.AttachState(state);
    machine.AttachState(state);
    EXPECT_EQ(machine.Stack().size(), 2u);
    // One detach removes both entries of the same pointer, yet sends a single removal event.
    machine.DetachState(state);
    EXPECT_TRUE(machine.Stack().empty());
    EXPECT_EQ(state->owner, nullptr);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"App.StatePushedOnStack GSGame", "App.StatePushedOnStack GSGame",
                                                "App.StateRemovedFromStack GSGame"}));
    // Detaching gives ownership back, so the test deletes the state, after the check that no call
    // was logged.
    delete state;
}

TEST_F(CStateMachineTest, DestructionPopsWhatIsLeftAndResumesTheNewTop) {
    // Taken after SetUp, so the spy is already part of the baseline.
    const size_t registered = GetGlobalQueue().RegisteredCount();
    {
        CStateMachine machine;
        EXPECT_EQ(GetGlobalQueue().RegisteredCount(), registered + 5);
        machine.PushState(CreateState("GSMenu"));
        machine.PushState(CreateState("GSGame"));
        Calls().clear();
    }
    // Unlike PopState above, destruction resumes each newly uncovered state before that one is
    // popped in turn; the last leaves nothing to resume.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GSGame.Leave", "GSGame.delete", "GSMenu.Resume", "GSMenu.Leave",
                                                 "GSMenu.delete"}));
    EXPECT_EQ(GetGlobalQueue().RegisteredCount(), registered);
}

TEST_F(CStateMachineTest, GuiEventsGoToTheTopState) {
    CStateMachine machine;
    GuiNotification note;
    note.code = kNotifyFocusLost;
    EXPECT_TRUE(machine.OnGuiEvent(note));  // nothing stacked: still true
    machine.PushState(CreateState("GSMenu"));
    machine.PushState(CreateState("GSGame"));
    Calls().clear();
    // True although the recording state answers false: the state's answer isn't passed on.
    EXPECT_TRUE(machine.OnGuiEvent(note));
    EXPECT_EQ(Calls(), std::vector<std::string>{"GSGame.OnGuiEvent 8192"});
}

}  // namespace
