// Random sequences of add, remove, remove-all, delivery, nested delivery, post and inbox
// passes against the message hub, with listeners that act while they are being called
// (including destroying listeners that were removed). A plain model runs in lockstep and says
// who must be called next with what; any difference aborts, and a call to a destroyed
// listener is caught by AddressSanitizer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "FuzzBytes.h"
#include "events/MessageHub.h"

namespace {

constexpr int kSlots = 6;          // listener slots; a slot is refilled after its listener died
constexpr int kMaxDepth = 4;       // nested deliveries
constexpr int kMaxCalls = 3000;    // listener calls per input, so nesting cannot explode
constexpr int kMaxActions = 3;     // actions of one listener call

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "listener list differs from the model: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

template <class T>
bool In(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
template <class T>
bool Erase(std::vector<T>& v, const T& x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

// What must happen, over listener serial numbers (one per listener object ever made).
struct Model {
    std::vector<int> applied, pendingAdds, pendingRemovals;
    std::map<int, uintptr_t> address;
    std::map<int, std::deque<int>> inbox;
    int depth = 0;

    bool Served(int id) const { return In(applied, id) && !In(pendingRemovals, id); }
    bool Registered(int id) const { return Served(id) || In(pendingAdds, id); }

    void Add(int id) {
        if (depth == 0) {
            if (!In(applied, id)) applied.push_back(id);
        } else if (!Erase(pendingRemovals, id) && !In(applied, id) && !In(pendingAdds, id)) {
            pendingAdds.push_back(id);
        }
    }
    void Remove(int id) {
        if (depth == 0)
            Erase(applied, id);
        else if (!Erase(pendingAdds, id) && In(applied, id) && !In(pendingRemovals, id))
            pendingRemovals.push_back(id);
    }
    void RemoveAll() {
        if (depth == 0) {
            applied.clear();
            return;
        }
        pendingAdds.clear();
        pendingRemovals = applied;
    }
    // Each pending add goes before the first listener, from the last insertion on, with a
    // greater address.
    void Apply() {
        size_t position = 0;
        for (int id : pendingAdds) {
            while (position < applied.size() && address[applied[position]] <= address[id]) ++position;
            applied.insert(applied.begin() + position, id);
            ++position;
        }
        pendingAdds.clear();
        for (int id : pendingRemovals) Erase(applied, id);
        pendingRemovals.clear();
    }
    void Post(int number) {
        for (int id : applied)
            if (Served(id)) inbox[id].push_back(number);
    }
};

// One running delivery or inbox pass, as the model walks it.
struct Frame {
    bool pass = false;
    int message = 0;
    std::vector<int> round;
    size_t next = 0;
    bool ended = false;   // a remove-all asked this one to end after the current listener
    bool handled = false;
    int current = -1;     // pass: the listener working through its inbox
    size_t waiting = 0;   // pass: messages it still may take
};

class Driver;

struct Probe : QueuedMessageListener {
    Driver* driver;
    int slot;
    int id;
    Probe(Driver* d, int s, int i) : driver(d), slot(s), id(i) {}
    // Touches nothing of this object after the driver ran: the driver may have destroyed it.
    bool OnMessage(const Message& message) override;
};

class Driver {
public:
    explicit Driver(FuzzBytes b) : bytes(b) {}

    ~Driver() {
        for (Probe*& p : slots) delete p;
    }

    void Run() {
        for (int steps = 0; bytes.More() && steps < 200; ++steps) Act(bytes.Next() % 7, true);
        hub.RemoveAllListeners();
        model.RemoveAll();
        Compare();
    }

    bool Called(int id, const Message& message) {
        Check(!frames.empty(), "a listener was called outside any delivery");
        Frame& frame = frames.back();
        if (frame.pass) {
            if (frame.current < 0) {
                Check(!frame.ended, "an inbox pass went on after it was stopped");
                for (;;) {
                    Check(frame.next < frame.round.size(), "an inbox pass called a listener it should not");
                    int candidate = frame.round[frame.next++];
                    if (!model.Served(candidate) || model.inbox[candidate].empty()) continue;
                    frame.current = candidate;
                    frame.waiting = model.inbox[candidate].size();
                    break;
                }
            }
            Check(frame.current == id, "an inbox pass called the wrong listener");
            std::deque<int>& box = model.inbox[id];
            Check(!box.empty() && box.front() == message.p1, "an inbox handed the wrong message");
            box.pop_front();
            --frame.waiting;
        } else {
            Check(!frame.ended, "a delivery went on after it was stopped");
            while (frame.next < frame.round.size() && !model.Served(frame.round[frame.next])) ++frame.next;
            Check(frame.next < frame.round.size() && frame.round[frame.next] == id,
                  "a delivery called the wrong listener");
            Check(message.p1 == frame.message, "a delivery handed the wrong record");
            ++frame.next;
        }
        bool result = false;
        if (++calls <= kMaxCalls) {
            int actions = bytes.Next() % (kMaxActions + 1);
            for (int i = 0; i < actions; ++i) Act(bytes.Next() % 7, false);
            result = bytes.Next() & 1;
        }
        // Frames may have grown and shrunk meanwhile; this call's frame is the last again.
        Frame& after = frames.back();
        if (after.pass) {
            if (result || after.waiting == 0 || model.inbox[id].empty()) after.current = -1;
        } else {
            if (result) after.handled = true;
        }
        return result;
    }

private:
    void Act(int op, bool topLevel) {
        switch (op) {
            case 0: {
                int slot = bytes.Next() % kSlots;
                if (!slots[slot]) Make(slot);
                hub.AddListener(slots[slot]);
                model.Add(slots[slot]->id);
                break;
            }
            case 1: {
                int slot = bytes.Next() % kSlots;
                if (!slots[slot]) break;
                hub.RemoveListener(slots[slot]);
                model.Remove(slots[slot]->id);
                break;
            }
            case 2:
                hub.RemoveAllListeners();
                model.RemoveAll();
                if (!frames.empty()) frames.back().ended = true;
                break;
            case 3:
                if (model.depth < kMaxDepth) Dispatch();
                break;
            case 4: {
                int number = ++messages;
                hub.Post(Numbered(number));
                model.Post(number);
                break;
            }
            case 5:
                // A pass inside a listener call would hand the message being handled over again.
                if (topLevel) Pass();
                break;
            case 6: {
                int slot = bytes.Next() % kSlots;
                Probe* p = slots[slot];
                if (!p || model.Registered(p->id) || Processing(p->id)) break;
                model.inbox.erase(p->id);
                slots[slot] = nullptr;
                delete p;
                break;
            }
        }
        if (model.depth == 0) Compare();
    }

    void Dispatch() {
        Frame frame;
        frame.message = ++messages;
        frame.round = model.applied;
        frames.push_back(frame);
        ++model.depth;
        bool handled = hub.Dispatch(Numbered(frame.message));
        Frame& done = frames.back();
        if (!done.ended) {
            while (done.next < done.round.size() && !model.Served(done.round[done.next])) ++done.next;
            Check(done.next == done.round.size(), "a delivery left out a listener");
        }
        Check(handled == done.handled, "a delivery reported the wrong result");
        frames.pop_back();
        --model.depth;
        model.Apply();
        Compare();
    }

    void Pass() {
        Frame frame;
        frame.pass = true;
        frame.round = model.applied;
        frames.push_back(frame);
        ++model.depth;
        hub.ProcessInboxes();
        Frame& done = frames.back();
        Check(done.current < 0, "an inbox pass left a listener before its inbox was done");
        for (; !done.ended && done.next < done.round.size(); ++done.next) {
            int id = done.round[done.next];
            Check(!model.Served(id) || model.inbox[id].empty(), "an inbox pass left out a listener");
        }
        frames.pop_back();
        --model.depth;
        model.Apply();
        Compare();
    }

    bool Processing(int id) const {
        for (const Frame& f : frames)
            if (f.pass && f.current == id) return true;
        return false;
    }

    void Make(int slot) {
        Probe* p = new Probe(this, slot, ++serials);
        slots[slot] = p;
        model.address[p->id] = reinterpret_cast<uintptr_t>(static_cast<QueuedMessageListener*>(p));
    }

    static Message Numbered(int number) {
        Message m;
        m.p1 = number;
        return m;
    }

    // The applied order and every inbox agree with the model.
    void Compare() {
        std::vector<uintptr_t> real, expected;
        for (QueuedMessageListener* l : hub.Listeners()) real.push_back(reinterpret_cast<uintptr_t>(l));
        for (int id : model.applied) expected.push_back(model.address[id]);
        Check(real == expected, "the registered listeners differ");
        for (Probe* p : slots) {
            if (!p) continue;
            const std::deque<int>& box = model.inbox[p->id];
            Check(p->inbox.size() == box.size(), "an inbox has the wrong length");
            for (size_t i = 0; i < box.size(); ++i) Check(p->inbox[i].p1 == box[i], "an inbox holds the wrong message");
        }
    }

    FuzzBytes bytes;
    MessageHub hub;
    Model model;
    std::vector<Frame> frames;
    Probe* slots[kSlots] = {};
    int serials = 0;
    int messages = 0;
    int calls = 0;
};

bool Probe::OnMessage(const Message& message) {
    return driver->Called(id, message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Driver driver(FuzzBytes{data, size});
    driver.Run();
    return 0;
}
