// The core of the retained-mode user interface: a tree of components fed with mouse and
// keyboard messages, with focus, capture, hover, modality, dragging, deferred destruction
// and notifications. The root of a tree is a CWindowFrame.
//
// Children are window components. Their geometry lives here (position and extent in the
// parent's client coordinates); the client area, hit test, painting, update and flag
// operations are virtual hooks with neutral defaults that a window class overrides.
//
// Ownership: a component added with AddChild belongs to the tree once it is destroyed
// (DestroyChild, or the destruction of an ancestor), which deletes it with `delete`; a child
// taken out with RemoveChild goes back to the caller. Children must therefore be allocated
// with `new`.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "events/ListenerList.h"
#include "gui/GuiMessage.h"
#include "gui/IGuiListener.h"

class CWindowFrame;

class CComponent {
public:
    using Handler = std::function<void(const GuiNotification&)>;

    CComponent();
    virtual ~CComponent();
    CComponent(const CComponent&) = delete;
    CComponent& operator=(const CComponent&) = delete;

    // --- Tree ---
    virtual void AddChild(CComponent* child);
    virtual void RemoveChild(CComponent* child);
    // Takes every child out without messages: the live ones go back to their owners, the
    // destroyed ones waiting for Cleanup are deleted.
    virtual void RemoveAllChildren();
    virtual void DestroyChild(CComponent* child);
    virtual void DestroyChildren(bool onlyHidden);
    virtual void ToggleChildren();
    virtual void SetEnabled(bool enabled);
    virtual CComponent* GetRoot();
    // Modality and capture are kept on the root, whichever component is asked.
    virtual void SetModal(CComponent* component);
    virtual bool IsBlocked(const CComponent* component);

    // --- Notifications ---
    // The sender's handlers for the code, then the sender's own listeners.
    virtual bool FireNotification(const GuiNotification& notification);
    // Dispatched on the root's listeners; nothing when the sender is destroyed.
    virtual void PostNotification(CComponent* sender, int32_t id, uint32_t code, intptr_t p1 = 0, intptr_t p2 = 0,
                                  intptr_t p3 = 0, intptr_t p4 = 0);

    virtual bool HandleMessage(const GuiMessage& message);
    virtual void SetCapture(CComponent* component);
    virtual void ReleaseCapture();

    // Conversions between a descendant's client coordinates and this component's client
    // coordinates: every level in between adds its position and client offset.
    virtual GuiPoint PointFromDescendant(const CComponent* descendant, GuiPoint point) const;
    virtual GuiPoint PointToDescendant(const CComponent* descendant, GuiPoint point) const;
    virtual GuiRect RectFromDescendant(const CComponent* descendant, GuiRect rect) const;
    virtual GuiRect RectToDescendant(const CComponent* descendant, GuiRect rect) const;

    // (0, 0, client width, client height).
    virtual GuiRect ClientRect() const;
    virtual GuiPoint GetPosition() const;
    virtual void SetFocus(CComponent* component) {}
    virtual CComponent* GetFocus() const { return nullptr; }

    // --- Window hooks (a window class overrides these) ---
    // Where the client area starts inside the component's rectangle.
    virtual GuiPoint ClientOffset() const { return {0, 0}; }
    // Hit and client tests take a point relative to the component's top-left corner.
    virtual bool HitTestPoint(GuiPoint point) const;
    virtual bool IsInClient(GuiPoint point) const;
    virtual void OnUpdate(float elapsed) {}
    // Painting, with the frame's clip and origin set to the rectangle (PaintFrame) or to
    // the client area (Paint).
    virtual void PaintFrame(CWindowFrame& frame) {}
    virtual void Paint(CWindowFrame& frame) {}
    // Capture changes (kNotifyCaptureGained/Lost) with the other component involved.
    virtual void OnNotify(uint32_t code, CComponent* other) {}
    virtual void ChangeFlags(uint32_t set, uint32_t clear) { flags = (flags | set) & ~clear; }
    // Handler of the own listener part and of the queue worked through by Update.
    virtual bool OnQueuedEvent(const GuiNotification& event) { return false; }

    // --- Non-virtual ---
    void SetVisible(bool show);
    bool IsVisible() const { return !(flags & (kCompHidden | kCompDestroyed)); }
    bool IsFocusable() const { return !(flags & (kCompNoFocus | kCompDestroyed)); }
    bool IsDestroyed() const { return flags & kCompDestroyed; }
    void Broadcast(const GuiMessage& message);
    void Resize(int width, int height);
    void Update(float elapsed);
    void Cleanup();
    CComponent* HitTest(GuiPoint point, bool deep, bool forMouse);
    CComponent* NextFocusable(CComponent* from, bool backwards);
    // True when `component` is this one or lies inside it.
    bool Contains(const CComponent* component) const;

    // Rectangle and identity.
    void SetRect(int x, int y, int width, int height);
    void Move(int x, int y);
    GuiRect Rect() const { return {x, y, right, bottom}; }
    int Width() const { return right - x; }
    int Height() const { return bottom - y; }
    int Id() const { return id; }
    void SetId(int newId) { id = newId; }
    uint32_t Flags() const { return flags; }
    bool IsEnabled() const { return !disabled; }
    CComponent* Parent() const { return parent; }
    const std::vector<CComponent*>& Children() const { return children; }
    CComponent* Hovered() const { return hovered; }
    CComponent* Capture() const { return capture; }
    CComponent* Modal() const { return modal; }
    CComponent* Dragged() const { return drag; }
    float Elapsed() const { return elapsed; }

    // Starts dragging a descendant of this root; the point (root client coordinates) is where
    // it was grabbed, and the grab offset is kept while the mouse moves it.
    void BeginDrag(CComponent* component, GuiPoint grabPoint);

    // Listener list over notifications.
    void AddListener(IGuiListener* listener) { listeners.AddListener(listener); }
    void RemoveListener(IGuiListener* listener) { listeners.RemoveListener(listener); }
    void RemoveAllListeners() { listeners.RemoveAllListeners(); }
    bool Dispatch(const GuiNotification& notification) { return listeners.Dispatch(notification); }

    // Handler table: callbacks per notification code, called by FireNotification.
    void AddHandler(uint32_t code, Handler handler) { handlers[code].push_back(std::move(handler)); }
    // The own listener part, to register with other components' lists.
    IGuiListener* OwnListener() { return &ownListener; }
    // Appends a notification to the queue that Update works through.
    void Queue(const GuiNotification& event) { ownListener.inbox.push_back(event); }
    size_t QueuedCount() const { return ownListener.inbox.size(); }

protected:
    // Clears every reference the root or this component holds to `child` or to anything
    // inside it (focus, hover, modality, drag, capture).
    void ClearReferences(CComponent* child);
    // Takes `child` out of the children and doomed lists without messages.
    void Unlink(CComponent* child);
    // The update walk below this component, without the final Cleanup.
    void UpdateChildren(float elapsed);
    void ProcessQueue();

    class OwnListenerPart : public IGuiListener {
    public:
        explicit OwnListenerPart(CComponent* owner) : owner(owner) {}
        bool OnGuiEvent(const GuiNotification& event) override { return owner->OnQueuedEvent(event); }
        CComponent* owner;
        std::deque<GuiNotification> inbox;
    };

    ListenerList<IGuiListener, GuiNotification, &IGuiListener::OnGuiEvent> listeners;
    OwnListenerPart ownListener{this};
    CComponent* hovered = nullptr;
    CComponent* parent = nullptr;
    CComponent* capture = nullptr;
    CComponent* modal = nullptr;
    int x = 0;
    int y = 0;
    int right = 0;   // x + width
    int bottom = 0;  // y + height
    bool disabled = false;
    uint32_t buttons = 0;  // last mouse-button mask the root saw
    CComponent* drag = nullptr;
    GuiPoint dragGrab;                  // grab point relative to the dragged component's position
    std::vector<CComponent*> children;  // later children are on top
    std::vector<CComponent*> doomed;    // destroyed children waiting for Cleanup

    int id = 0;
    uint32_t flags = 0;
    float elapsed = 0.0f;
    std::map<uint32_t, std::vector<Handler>> handlers;
};
