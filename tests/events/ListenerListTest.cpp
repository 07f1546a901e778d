#include "events/ListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "events/Message.h"

namespace {

using List = ListenerList<IMessageListener, Message, &IMessageListener::OnMessage>;

// A listener that records its calls into a shared log and then runs a scripted action.
struct Recorder : IMessageListener {
    std::string tag;
    std::vector<std::string>* log = nullptr;
    std::function<bool(const Message&)> action;
    bool OnMessage(const Message& message) override {
        log->push_back(tag + ":" + message.text);
        return action ? action(message) : false;
    }
};

class ListenerListTest : public ::testing::Test {
protected:
    // Six listeners in one array, so their addresses ascend with the index.
    Recorder r[6];
    List list;
    std::vector<std::string> log;

    void SetUp() override {
        for (int i = 0; i < 6; ++i) {
            r[i].tag = std::string(1, char('A' + i));
            r[i].log = &log;
        }
    }
    Message M(const std::string& text) {
        Message m;
        m.text = text;
        return m;
    }
    std::string Order() const {
        std::string s;
        for (IMessageListener* l : list.Listeners()) s += static_cast<Recorder*>(l)->tag;
        return s;
    }
};

TEST_F(ListenerListTest, DeliversInRegistrationOrderAndReportsAnyHandled) {
    list.AddListener(&r[2]);
    list.AddListener(&r[0]);
    list.AddListener(&r[1]);
    r[0].action = [](const Message&) { return true; };  // a true result does not end the delivery
    EXPECT_TRUE(list.Dispatch(M("x")));
    EXPECT_EQ(log, (std::vector<std::string>{"C:x", "A:x", "B:x"}));
    r[0].action = nullptr;
    EXPECT_FALSE(list.Dispatch(M("y")));
}

TEST_F(ListenerListTest, AddTwiceKeepsOneEntryAndRemovingAStrangerDoesNothing) {
    list.AddListener(&r[0]);
    list.AddListener(&r[0]);
    list.RemoveListener(&r[1]);
    EXPECT_EQ(Order(), "A");
    list.RemoveListener(&r[0]);
    EXPECT_EQ(Order(), "");
}

TEST_F(ListenerListTest, SelfRemovalCompletesAndLaterListenersAreServed) {
    for (int i = 0; i < 3; ++i) list.AddListener(&r[i]);
    r[1].action = [&](const Message&) {
        list.RemoveListener(&r[1]);
        log.push_back("B-done");
        return false;
    };
    list.Dispatch(M("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "B:x", "B-done", "C:x"}));
    EXPECT_EQ(Order(), "AC");
}

TEST_F(ListenerListTest, ListenerAddedDuringDeliveryGetsNothingOfIt) {
    list.AddListener(&r[0]);
    r[0].action = [&](const Message&) {
        list.AddListener(&r[3]);
        return false;
    };
    list.Dispatch(M("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:x"}));
    EXPECT_EQ(Order(), "AD");
    r[0].action = nullptr;
    list.Dispatch(M("y"));
    EXPECT_EQ(log.back(), "D:y");
}

TEST_F(ListenerListTest, RemoveAllListenersEndsTheDeliveryAfterTheCurrentListener) {
    for (int i = 0; i < 3; ++i) list.AddListener(&r[i]);
    r[1].action = [&](const Message&) {
        list.RemoveAllListeners();
        return false;
    };
    list.Dispatch(M("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "B:x"}));
    EXPECT_EQ(Order(), "");
}

TEST_F(ListenerListTest, AddedAndRemovedInOneDeliveryEndsUpRemoved) {
    list.AddListener(&r[0]);
    r[0].action = [&](const Message&) {
        list.AddListener(&r[1]);
        list.RemoveListener(&r[1]);  // still pending: the add is withdrawn
        list.AddListener(&r[2]);     // already registered: nothing
        return false;
    };
    list.AddListener(&r[2]);
    r[2].action = [&](const Message&) {
        list.RemoveListener(&r[2]);
        return false;
    };
    list.Dispatch(M("x"));
    EXPECT_EQ(Order(), "A");
}

// The last add or remove made during a delivery decides.
TEST_F(ListenerListTest, RemovedAndAddedAgainInOneDeliveryStaysRegistered) {
    for (int i = 0; i < 2; ++i) list.AddListener(&r[i]);
    r[0].action = [&](const Message&) {
        list.RemoveListener(&r[0]);
        list.AddListener(&r[0]);
        list.RemoveListener(&r[1]);
        list.AddListener(&r[1]);
        return false;
    };
    list.Dispatch(M("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "B:x"}));
    EXPECT_EQ(Order(), "AB");
}

// Whoever removes a listener may destroy it at once: it must not be called again.
TEST_F(ListenerListTest, ListenerRemovedAndDestroyedByAnotherIsNotCalled) {
    auto* doomed = new Recorder;
    doomed->tag = "X";
    doomed->log = &log;
    list.AddListener(&r[0]);
    list.AddListener(doomed);
    list.AddListener(&r[2]);
    r[0].action = [&](const Message&) {
        list.RemoveListener(doomed);
        delete doomed;
        return false;
    };
    list.Dispatch(M("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "C:x"}));
    EXPECT_EQ(Order(), "AC");
}

// A listener that leaves and comes back through two nested deliveries gets a new node; the
// outer walk must not go on from the freed one.
TEST_F(ListenerListTest, RejoiningThroughNestedDeliveriesKeepsTheOuterWalkSound) {
    for (int i = 0; i < 3; ++i) list.AddListener(&r[i]);
    r[0].action = [&](const Message& m) {
        if (m.text != "outer") return false;
        list.RemoveListener(&r[0]);
        list.Dispatch(M("applies-removal"));
        list.AddListener(&r[0]);
        list.Dispatch(M("applies-add"));
        return false;
    };
    list.Dispatch(M("outer"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:outer", "B:applies-removal", "C:applies-removal", "B:applies-add",
                                             "C:applies-add", "B:outer", "C:outer"}));
    EXPECT_EQ(Order(), "ABC");
}

// A remove-all ends the innermost delivery only; a stop asked for outside waits for its own.
TEST_F(ListenerListTest, RemoveAllEndsOnlyTheInnermostDelivery) {
    for (int i = 0; i < 3; ++i) list.AddListener(&r[i]);
    r[0].action = [&](const Message& m) {
        if (m.text != "outer") return false;
        list.RemoveAllListeners();
        list.Dispatch(M("inner"));  // nobody is left to serve
        list.AddListener(&r[2]);    // C comes back, but this delivery was told to end
        return false;
    };
    list.Dispatch(M("outer"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:outer"}));
    EXPECT_EQ(Order(), "C");
    list.AddListener(&r[1]);
    list.AddListener(&r[3]);
    r[1].action = [&](const Message& m) {
        if (m.text == "outer") list.Dispatch(M("inner"));
        return false;
    };
    r[2].action = [&](const Message& m) {
        if (m.text != "inner") return false;
        list.RemoveAllListeners();
        list.AddListener(&r[3]);
        return false;
    };
    log.clear();
    list.Dispatch(M("outer"));  // C's remove-all ends the nested delivery only
    EXPECT_EQ(log, (std::vector<std::string>{"C:outer", "B:outer", "C:inner", "D:outer"}));
    EXPECT_EQ(Order(), "D");
}

// Pending adds are merged by address from a running position, not sorted as a whole.
TEST_F(ListenerListTest, PendingAddsMergeByAddress) {
    struct Case {
        std::vector<int> registered, added;
        std::string expected;
    };
    const Case cases[] = {
        {{1, 3}, {0, 2, 4}, "ABCDE"},
        {{1, 3}, {4, 0, 2}, "BDEAC"},
        {{3}, {2, 1}, "CBD"},
        {{}, {}, ""},
    };
    Recorder& adder = r[5];  // registered last, highest address
    for (const Case& c : cases) {
        List local;
        adder.action = [&](const Message&) {
            for (int i : c.added) local.AddListener(&r[i]);
            return false;
        };
        for (int i : c.registered) local.AddListener(&r[i]);
        local.AddListener(&adder);
        local.Dispatch(M("x"));
        local.RemoveListener(&adder);
        std::string order;
        for (IMessageListener* l : local.Listeners()) order += static_cast<Recorder*>(l)->tag;
        EXPECT_EQ(order, c.expected) << "case " << &c - cases;
    }
}

TEST_F(ListenerListTest, NestedDeliveryThatRemovesTheOuterListenerLeavesLaterListenersServed) {
    for (int i = 0; i < 3; ++i) list.AddListener(&r[i]);
    r[0].action = [&](const Message& m) {
        if (m.text == "outer") list.Dispatch(M("inner"));
        return false;
    };
    r[1].action = [&](const Message& m) {
        if (m.text == "inner") list.RemoveListener(&r[0]);
        return false;
    };
    list.Dispatch(M("outer"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:outer", "A:inner", "B:inner", "C:inner", "B:outer", "C:outer"}));
    EXPECT_EQ(Order(), "BC");
}

// A change deferred by the outer delivery must survive a nested delivery without changes.
TEST_F(ListenerListTest, OuterPendingRemovalSurvivesANestedDelivery) {
    for (int i = 0; i < 3; ++i) list.AddListener(&r[i]);
    r[0].action = [&](const Message& m) {
        if (m.text != "outer") return false;
        list.RemoveListener(&r[2]);
        list.Dispatch(M("inner"));
        return false;
    };
    list.Dispatch(M("outer"));
    EXPECT_EQ(Order(), "AB");
}

}  // namespace
