/*
 * Pins down how the event queue delivers while listeners come and go. Sent events wait for
 * ProcessEvents, which hands the whole batch to one listener before it turns to the next, in
 * address order. Recorders write what they receive into a shared log, and their actions call back
 * into the queue in the middle of a delivery. Events sent and listeners added at that point wait
 * for the next call, while a removal takes effect at once.
 */
#include "events/CEventQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

struct Recorder : IEventListener {
    std::string tag;
    std::vector<std::string>* log = nullptr;
    // Optional; when empty, the recorder only logs. It runs after the line is logged, so an event
    // that makes a listener remove itself still shows up.
    std::function<void(const Event&)> action;
    void OnEvent(const Event& event) override {
        log->push_back(tag + ":" + event.text);
        if (action) action(event);
    }
};

class CEventQueueTest : public ::testing::Test {
protected:
    // Declared before r, so its address is lower than the recorders' and the expected orders start
    // with Q.
    CEventQueue queue;
    Recorder r[4];  // ascending addresses
    std::vector<std::string> log;
    int32_t e = 0;

    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            r[i].tag = std::string(1, char('A' + i));
            r[i].log = &log;
        }
        e = queue.RegisterEvent("Test.E");
    }
    // An event left registered would make the queue's destructor write a report to the log.
    void TearDown() override { queue.UnregisterEvent(e); }
    // Spells the listener list as tags, with Q for the queue. Any other entry is cast to Recorder,
    // so only recorders may be added to this queue.
    std::string Order() const {
        std::string s;
        for (IEventListener* l : queue.Listeners())
            s += l == &queue ? std::string("Q") : static_cast<Recorder*>(l)->tag;
        return s;
    }
};

TEST_F(CEventQueueTest, OwnEventsComeFirstAndTheQueueListensFirst) {
    CEventQueue fresh;
    EXPECT_EQ(fresh.EventId("Queue.AddListener"), 1);
    EXPECT_EQ(fresh.EventId("Queue.RemoveListener"), 2);
    // The queue's own two events hold ids 1 and 2, so the first outside name gets 3; registering
    // it again gives 3 back, not 4.
    EXPECT_EQ(fresh.RegisterEvent("App.StateInitialized"), 3);
    EXPECT_EQ(fresh.RegisterEvent("App.StateInitialized"), 3);
    ASSERT_EQ(fresh.Listeners().size(), 1u);
    EXPECT_EQ(fresh.Listeners().front(), &fresh);
    fresh.UnregisterEvent(3);
}

TEST_F(CEventQueueTest, EachListenerGetsAllEventsBeforeTheNext) {
    queue.AddListener(&r[0]);
    queue.AddListener(&r[1]);
    queue.SendEvent("Test.E", "e1");
    queue.SendEvent("Test.E", "e2");
    queue.ProcessEvents();
    // Two events and two listeners tell the nesting apart: going event by event would log A:e1,
    // B:e1, A:e2, B:e2.
    EXPECT_EQ(log, (std::vector<std::string>{"A:e1", "A:e2", "B:e1", "B:e2"}));
    queue.ProcessEvents();  // the events were consumed
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(CEventQueueTest, EventSentDuringDeliveryArrivesNextTimeAtEveryone) {
    queue.AddListener(&r[0]);
    queue.AddListener(&r[1]);
    r[0].action = [&](const Event& ev) {
        // The check on the text ends the chain; without it each delivered echo would send another.
        if (ev.text == "first") queue.SendEvent("Test.E", "echo");
    };
    queue.SendEvent("Test.E", "first");
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A:first", "B:first"}));
    log.clear();
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A:echo", "B:echo"}));
}

TEST_F(CEventQueueTest, SelfRemovalStopsDeliveryToThatListenerAndSetsTheMark) {
    queue.AddListener(&r[0]);
    queue.AddListener(&r[1]);
    r[0].action = [&](const Event&) { queue.RemoveListener(&r[0]); };
    queue.SendEvent("Test.E", "e1");
    queue.SendEvent("Test.E", "e2");
    queue.ProcessEvents();
    // A leaves while handling e1, so e2 from the same batch no longer reaches it, while B still
    // gets both.
    EXPECT_EQ(log, (std::vector<std::string>{"A:e1", "B:e1", "B:e2"}));
    EXPECT_EQ(r[0].removalMark, 1);
    EXPECT_EQ(Order(), "QB");
}

TEST_F(CEventQueueTest, ListenerRemovedByAnotherIsSkipped) {
    queue.AddListener(&r[0]);
    queue.AddListener(&r[1]);
    // A has the lower address and is served first, so B is gone before its turn comes.
    r[0].action = [&](const Event&) { queue.RemoveListener(&r[1]); };
    queue.SendEvent("Test.E", "e1");
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A:e1"}));
    EXPECT_EQ(Order(), "QA");
}

TEST_F(CEventQueueTest, ListenerAddedDuringDeliveryStartsWithTheNextCall) {
    queue.AddListener(&r[0]);
    r[0].action = [&](const Event& ev) {
        // C sorts behind A, so joining at once could still have brought it this batch; the log
        // shows it gets neither e1 nor e2.
        if (ev.text == "e1") queue.AddListener(&r[2]);
    };
    queue.SendEvent("Test.E", "e1");
    queue.SendEvent("Test.E", "e2");
    queue.ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A:e1", "A:e2"}));
    queue.SendEvent("Test.E", "e3");
    queue.ProcessEvents();
    EXPECT_EQ(log.back(), "C:e3");
}

TEST_F(CEventQueueTest, QueueEventsAddAndRemoveListenersDeferred) {
    const int32_t add = queue.EventId("Queue.AddListener");
    const int32_t remove = queue.EventId("Queue.RemoveListener");
    ASSERT_EQ(add, 1);
    ASSERT_EQ(remove, 2);
    // The integer carries no type, so the pointer is made an IEventListener* first: it must be
    // cast back to the same type it was made from.
    queue.SendEvent("Queue.AddListener", "", reinterpret_cast<intptr_t>(static_cast<IEventListener*>(&r[3])));
    queue.SendEvent("Test.E", "x");
    queue.ProcessEvents();
    EXPECT_TRUE(log.empty());  // joined after this delivery
    EXPECT_EQ(Order(), "QD");
    queue.SendEvent("Queue.RemoveListener", "", reinterpret_cast<intptr_t>(static_cast<IEventListener*>(&r[3])));
    queue.ProcessEvents();
    EXPECT_EQ(Order(), "Q");
    EXPECT_EQ(r[3].removalMark, 1);
}

TEST_F(CEventQueueTest, PendingAddsMergeByAddressAndAddThenRemoveEndsRemoved) {
    CEventQueue local;  // its own address is not among the recorders' in a known way
    Recorder driver;
    std::vector<std::string> sink;
    driver.log = &sink;
    // The loop below casts every entry to Recorder, which would be wrong for the queue itself.
    local.RemoveListener(&local);
    local.AddListener(&r[1]);
    local.AddListener(&r[3]);
    int32_t id = local.RegisterEvent("Test.E");
    r[1].action = [&](const Event&) {
        // B and D are already listed when B's handler runs, so A has to go in front and C between
        // them; plain appending would give BDAC.
        local.AddListener(&r[0]);
        local.AddListener(&r[2]);
        local.AddListener(&driver);
        local.RemoveListener(&driver);
    };
    local.SendEvent("Test.E");
    local.ProcessEvents();
    std::string order;
    for (IEventListener* l : local.Listeners()) order += static_cast<Recorder*>(l)->tag;
    EXPECT_EQ(order, "ABCD");
    local.UnregisterEvent(id);
}

TEST_F(CEventQueueTest, DuplicatesAndStrangersChangeNothing) {
    queue.AddListener(&r[0]);
    queue.AddListener(&r[0]);
    queue.RemoveListener(&r[1]);
    // No event has this id: the queue's own take 1 and 2, and Test.E takes the next.
    queue.UnregisterEvent(999);
    EXPECT_EQ(Order(), "QA");
}

TEST_F(CEventQueueTest, UnregisteredNameIsLoggedAndDropped) {
    LogCapture capture;
    queue.SendEvent("Nope.Nothing", "x");
    EXPECT_EQ(queue.PendingEvents(), 0u);
    // The three are the queue's own two events and Test.E from SetUp.
    EXPECT_TRUE(capture.Contains("Event Nope.Nothing not found (3 Events registered)\n"));
}

TEST_F(CEventQueueTest, IdsAreNeverReused) {
    int32_t first = queue.RegisterEvent("Test.Again");
    queue.UnregisterEvent(first);
    int32_t second = queue.RegisterEvent("Test.Again");
    // If an id came back, a listener still holding the old one would take the new event for it.
    EXPECT_GT(second, first);
    queue.UnregisterEvent(second);
}

TEST_F(CEventQueueTest, PointerSurvivesTheTrip) {
    static int object;
    intptr_t got = 0;
    queue.AddListener(&r[0]);
    r[0].action = [&](const Event& ev) { got = ev.p1; };
    queue.SendEvent("Test.E", "", reinterpret_cast<intptr_t>(&object), 2, 3, 4);
    queue.ProcessEvents();
    // The parameter must be as wide as a pointer; a 32-bit field could cut off the upper half of
    // an address on a 64-bit build.
    EXPECT_EQ(reinterpret_cast<int*>(got), &object);
}

TEST(CEventQueueDestructionTest, ReportsNamesStillRegistered) {
    LogCapture capture;
    {
        // The inner scope ends the queue before the lines are compared, because its destructor
        // writes the report. The count is 1, as the queue's own two events are left out.
        CEventQueue queue;
        queue.RegisterEvent("Foo");
    }
    EXPECT_EQ(LogCapture::Lines(),
              (std::vector<std::string>{"CEventQueue 1 Events not unregistered!\n", "Event Foo\n"}));
    // Drops the first report, so the last check sees only what the second queue writes.
    LogCapture::Lines().clear();
    { CEventQueue clean; }
    EXPECT_TRUE(LogCapture::Lines().empty());
}

}  // namespace
