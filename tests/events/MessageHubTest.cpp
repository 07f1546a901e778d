/*
 * Checks how the hub hands messages to its listeners along two routes. Post puts a copy into the
 * inbox of each registered listener, where it waits until ProcessInboxes works the inboxes;
 * Dispatch calls the listeners at once and leaves the inboxes alone. Inbox stands in for a real
 * listener: it notes the p1 of what it handles, so the tests tell messages apart by that number.
 * Several tests change the hub from inside a listener's action, because additions and removals
 * made during a pass have to be handled with care.
 */
#include "events/MessageHub.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Inbox : QueuedMessageListener {
    std::vector<int32_t> handled;
    int32_t stopAt = -1;  // answer true for the message with this p1
    std::function<void(const Message&)> action;
    bool OnMessage(const Message& message) override {
        handled.push_back(message.p1);
        // The number is already noted when the action runs, so the log holds the message even if
        // the action changes the hub.
        if (action) action(message);
        return message.p1 == stopAt;
    }
};

Message Numbered(int32_t p1) {
    Message m;
    m.code = MSG_WINDOW;
    m.p1 = p1;
    return m;
}

TEST(MessageTest, DefaultsAreEmpty) {
    Message m;
    EXPECT_EQ(m.text, "");
    EXPECT_EQ(m.code, MSG_NONE);
    EXPECT_EQ(m.p1 | m.p2 | m.p3 | m.p4, 0);
}

TEST(MessageHubTest, PostCopiesTheMessageIntoEveryInbox) {
    MessageHub hub;
    Inbox a, b, stranger;
    hub.AddListener(&a);
    hub.AddListener(&b);
    hub.Post(Numbered(7));
    EXPECT_EQ(a.inbox.size(), 1u);
    EXPECT_EQ(b.inbox.size(), 1u);
    EXPECT_TRUE(stranger.inbox.empty());
    EXPECT_TRUE(a.handled.empty());  // nothing is handled before the inbox pass
}

TEST(MessageHubTest, HandledMessageStopsTheInboxAndTheRestWaits) {
    struct Case {
        int32_t stopAt;
        std::vector<int32_t> handledFirst;
        size_t left;
    };
    // With stopAt 2, messages 1 and 2 are handled and 3, 4 and 5 stay, so three are left. The
    // message that stops the pass is itself taken out: stopping at 5 leaves nothing. No message
    // carries -1, so that case runs to the end.
    const Case cases[] = {
        {2, {1, 2}, 3},
        {-1, {1, 2, 3, 4, 5}, 0},
        {5, {1, 2, 3, 4, 5}, 0},
        {1, {1}, 4},
    };
    for (const Case& c : cases) {
        Inbox in;
        in.stopAt = c.stopAt;
        for (int32_t i = 1; i <= 5; ++i) in.inbox.push_back(Numbered(i));
        in.ProcessInbox();
        EXPECT_EQ(in.handled, c.handledFirst) << "stop at " << c.stopAt;
        EXPECT_EQ(in.inbox.size(), c.left) << "stop at " << c.stopAt;
    }
}

TEST(MessageHubTest, MessagesPostedWhileTheInboxIsWorkedWaitForTheNextPass) {
    MessageHub hub;
    Inbox echo;
    hub.AddListener(&echo);
    echo.action = [&](const Message& m) {
        // The limit ends the echo: 1 posts 101, and 101 posts nothing.
        if (m.p1 < 100) hub.Post(Numbered(m.p1 + 100));
    };
    hub.Post(Numbered(1));
    hub.ProcessInboxes();
    EXPECT_EQ(echo.handled, (std::vector<int32_t>{1}));
    hub.ProcessInboxes();
    EXPECT_EQ(echo.handled, (std::vector<int32_t>{1, 101}));
}

TEST(MessageHubTest, InboxPassDefersListenerChangesUntilItEnds) {
    MessageHub hub;
    Inbox a, b, late;
    hub.AddListener(&a);
    hub.AddListener(&b);
    a.action = [&](const Message&) {
        hub.RemoveListener(&b);
        hub.AddListener(&late);
    };
    hub.Post(Numbered(1));
    hub.ProcessInboxes();
    EXPECT_TRUE(b.handled.empty());  // removed: whoever removed it may have destroyed it
    EXPECT_FALSE(hub.Contains(&b));
    EXPECT_TRUE(hub.Contains(&late));
    EXPECT_TRUE(late.inbox.empty());
}

// A listener removed during a delivery may be destroyed at once: nothing is posted to it.
TEST(MessageHubTest, PostDuringADeliverySkipsAListenerRemovedMeanwhile) {
    MessageHub hub;
    Inbox a, c;
    auto* doomed = new Inbox;
    hub.AddListener(&a);
    hub.AddListener(doomed);
    hub.AddListener(&c);
    a.action = [&](const Message& m) {
        // Just message 1 may remove and delete the listener; a second run would use a dangling
        // pointer.
        if (m.p1 != 1) return;
        hub.RemoveListener(doomed);
        delete doomed;
        hub.Post(Numbered(2));
    };
    hub.Dispatch(Numbered(1));
    EXPECT_EQ(a.inbox.size(), 1u);
    EXPECT_EQ(c.inbox.size(), 1u);
    EXPECT_EQ(hub.Count(), 2u);
}

TEST(MessageHubTest, DispatchDeliversAtOnceWithoutTouchingInboxes) {
    MessageHub hub;
    Inbox a;
    a.stopAt = 3;
    hub.AddListener(&a);
    EXPECT_TRUE(hub.Dispatch(Numbered(3)));
    EXPECT_FALSE(hub.Dispatch(Numbered(4)));
    EXPECT_EQ(a.handled, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(a.inbox.empty());
}

}  // namespace
