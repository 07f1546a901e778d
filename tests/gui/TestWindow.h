// A small window class for the GUI tests: a rectangle with a border (the client offset), an
// id and flags, hit and client tests from the base, and a paint that fills its rectangle.
// Everything it receives is written to a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/CComponent.h"
#include "gui/CWindowFrame.h"

struct Journal {
    struct Entry {
        std::string who;
        uint32_t type;
        int x;
        int y;
        uint32_t flags;
    };
    std::vector<Entry> messages;
    std::vector<std::string> events;  // paints, updates, notifications, deletions

    std::vector<uint32_t> TypesFor(const std::string& who) const {
        std::vector<uint32_t> out;
        for (const Entry& e : messages)
            if (e.who == who) out.push_back(e.type);
        return out;
    }
    int Count(const std::string& who, uint32_t type) const {
        int n = 0;
        for (const Entry& e : messages) n += e.who == who && e.type == type;
        return n;
    }
    void Clear() {
        messages.clear();
        events.clear();
    }
};

// A mouse message at x, y with the buttons held (kGuiButtonLeft ...).
inline GuiMessage Mouse(uint32_t type, int x, int y, uint32_t buttons = 0) {
    GuiMessage m;
    m.type = type;
    m.x = x;
    m.y = y;
    m.flags = buttons;
    return m;
}

// A frame without a page: it keeps the current clip and origin itself, as a page would
// (clamped to a surface of the given size), and journals every change.
class CRecordingFrame : public CWindowFrame {
public:
    explicit CRecordingFrame(int surfaceWidth = 640, int surfaceHeight = 300)
        : surfaceWidth(surfaceWidth), surfaceHeight(surfaceHeight) {
        clip = {0, 0, surfaceWidth, surfaceHeight};
    }
    void SetClip(int x, int y, int w, int h) override {
        clippedAway = w <= 0 || h <= 0;
        clip = GuiRect{x, y, x + w, y + h}.Intersect({0, 0, surfaceWidth, surfaceHeight});
        clipCalls.push_back({x, y, x + w, y + h});
    }
    void SetOrigin(int x, int y) override { origin = {x, y}; }
    void SaveClip() override { PushClip(clip.x1, clip.y1, clip.Width(), clip.Height(), origin.x, origin.y); }
    bool ShiftHeld() const override { return shift; }
    size_t ClipDepth() const { return clipStack.size(); }

    int surfaceWidth;
    int surfaceHeight;
    GuiRect clip;
    GuiPoint origin;
    bool shift = false;
    std::vector<GuiRect> clipCalls;
};

class CTestWindow : public CComponent {
public:
    CTestWindow(Journal& journal, std::string name, int x, int y, int w, int h, int border = 0,
                uint32_t initialFlags = 0, uint32_t colour = 0)
        : journal(journal), name(std::move(name)), border(border), colour(colour) {
        SetRect(x, y, w, h);
        flags = initialFlags;
    }
    ~CTestWindow() override { journal.events.push_back("delete " + name); }

    GuiPoint ClientOffset() const override { return {border, border}; }
    GuiRect ClientRect() const override { return {0, 0, Width() - 2 * border, Height() - 2 * border}; }

    bool HandleMessage(const GuiMessage& m) override {
        journal.messages.push_back({name, m.type, m.x, m.y, m.flags});
        if (m.type == kGuiMoveTo) Move(m.x, m.y);
        if (onMessage) onMessage(m);
        bool routed = CComponent::HandleMessage(m);
        return answer < 0 ? routed : answer != 0;
    }
    void OnNotify(uint32_t code, CComponent* other) override {
        journal.events.push_back(name + " notify " + std::to_string(code));
    }
    void OnUpdate(float e) override { journal.events.push_back("update " + name); }
    bool OnQueuedEvent(const GuiNotification& n) override {
        journal.events.push_back(name + " queued " + std::to_string(n.code));
        return n.code == stopCode;
    }
    void PaintFrame(CWindowFrame& frame) override;
    void Paint(CWindowFrame& frame) override;

    void SetFlagBits(uint32_t bits) { flags |= bits; }

    Journal& journal;
    std::string name;
    int border;
    uint32_t colour;                   // 0x00RRGGBB filled over the client area when painted on a page
    uint32_t borderColour = 0x000080;  // filled over the whole rectangle by PaintFrame
    int answer = -1;                   // -1: the routing's answer; 0 or 1: a fixed answer
    uint32_t stopCode = 0;             // queued notification code that ends a queue pass
    std::function<void(const GuiMessage&)> onMessage;
};
