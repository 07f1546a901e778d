/*
 * Keeps a tree of GUI components and routes messages through it. Mouse input enters at the root
 * and goes down one level at a time, with coordinates converted to each child's own space, unless
 * a drag or a capture claims it first. Modal, drag and capture state lives in the root, so calls
 * on inner components are forwarded there. Destruction has two phases: a child is marked and
 * listed as doomed at once, but deleted only in a later cleanup, so pointers stay valid while
 * handlers and updates still run.
 */
#include "gui/CComponent.h"

#include <algorithm>

#include "core/Log.h"

namespace {

GuiMessage Simple(uint32_t type, int x = 0, int y = 0) {
    GuiMessage m;
    m.type = type;
    m.x = x;
    m.y = y;
    return m;
}

bool IsListed(const std::vector<CComponent*>& list, const CComponent* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// The message a click or move outside a child's client area becomes; 0 when it is not sent.
uint32_t FrameVariant(uint32_t type) {
    switch (type) {
    case kGuiMouseMove: return kGuiFrameMouseMove;
    case kGuiLButtonDown: return kGuiFrameLButtonDown;
    case kGuiLButtonUp: return kGuiFrameLButtonUp;
    case kGuiRButtonDown: return kGuiFrameRButtonDown;
    case kGuiRButtonUp: return kGuiFrameRButtonUp;
    default: return 0;
    }
}

}  // namespace

CComponent::CComponent() = default;

CComponent::~CComponent() {
    // A component deleted while still linked must not stay in its parent's lists.
    if (parent) {
        parent->ClearReferences(this);
        parent->Unlink(this);
        parent = nullptr;
    }
    // The loop runs over a copy because handlers called by DestroyChild may change the children.
    // Cleanup then deletes what was doomed, including children that had been marked earlier.
    std::vector<CComponent*> list = children;
    for (CComponent* c : list) DestroyChild(c);
    Cleanup();
    // Children that refused destruction (none in practice) are unlinked rather than leaked
    // into a dangling parent pointer.
    for (CComponent* c : children) c->parent = nullptr;
    children.clear();
    listeners.RemoveAllListeners();
    handlers.clear();
}

// A child that already has a parent is refused, even if that parent is this one. New children go
// to the end of the list, which HitTest treats as the top. The message follows the linking, so its
// handler can already see the parent.
void CComponent::AddChild(CComponent* child) {
    if (!child) return;
    if (child->parent) {
        LogError("Component already has parent!");
        return;
    }
    child->parent = this;
    children.push_back(child);
    child->HandleMessage(Simple(kGuiAddedToParent));
}

// Walks up from the component, so a component contains itself, and null is contained by nothing.
bool CComponent::Contains(const CComponent* component) const {
    for (const CComponent* c = component; c; c = c->parent)
        if (c == this) return true;
    return false;
}

// Drops every pointer that would otherwise outlive the child, for its whole subtree: removing a
// dialog also clears the focus held by a button inside it. The child must still be alive, because
// releasing the capture notifies the component that held it.
void CComponent::ClearReferences(CComponent* child) {
    CComponent* root = GetRoot();
    CComponent* focus = root->GetFocus();
    if (focus && child->Contains(focus)) root->SetFocus(nullptr);
    if (hovered == child) hovered = nullptr;
    if (root->hovered && child->Contains(root->hovered)) root->hovered = nullptr;
    if (root->modal && child->Contains(root->modal)) root->modal = nullptr;
    if (root->drag && child->Contains(root->drag)) root->drag = nullptr;
    if (root->capture && child->Contains(root->capture)) root->ReleaseCapture();
}

// Leaving the doomed list matters as much as leaving the children: Cleanup deletes whatever is
// still listed there.
void CComponent::Unlink(CComponent* child) {
    std::erase(children, child);
    std::erase(doomed, child);
}

void CComponent::RemoveChild(CComponent* child) {
    if (!child || child->parent != this) return;
    ClearReferences(child);
    // A destroyed child taken out before Cleanup belongs to the caller again.
    Unlink(child);
    child->parent = nullptr;
    child->HandleMessage(Simple(kGuiRemovedFromParent));
}

// Children that were not doomed are only let go, and they receive no removal message. Parents are
// reset before the deletes so that no destructor calls back into this component.
void CComponent::RemoveAllChildren() {
    std::vector<CComponent*> list = children;
    for (CComponent* c : list) ClearReferences(c);
    for (CComponent* c : children) c->parent = nullptr;
    children.clear();
    // The destroyed ones belong to the tree, not to whoever added them: nobody else would
    // delete them.
    std::vector<CComponent*> dead;
    dead.swap(doomed);
    for (CComponent* c : dead) delete c;
}

// Marks a direct child and its subtree for deletion. The memory is freed by the parent's next
// Cleanup, so a component may destroy itself from its own handler. Repeated calls for the same
// child have no effect.
void CComponent::DestroyChild(CComponent* child) {
    if (!child || child->IsDestroyed() || child->parent != this || IsListed(doomed, child)) return;
    // Doomed before anyone hears of it, so a handler that destroys it again does nothing.
    doomed.push_back(child);
    child->HandleMessage(Simple(kGuiDestroying));
    if (child->parent != this) return;  // the handler took it out; it belongs to its taker
    // From here the child is certain to die, so nothing may point to it and none of its callbacks
    // may fire again.
    ClearReferences(child);
    child->listeners.RemoveAllListeners();
    child->handlers.clear();
    // Grandchildren land in the child's own doomed list, and are deleted when the child's
    // destructor runs its Cleanup.
    std::vector<CComponent*> grandchildren = child->children;
    for (CComponent* g : grandchildren) child->DestroyChild(g);
    child->flags |= kCompDestroyed;
}

void CComponent::DestroyChildren(bool onlyHidden) {
    std::vector<CComponent*> list = children;
    for (CComponent* c : list)
        if (!onlyHidden || !c->IsVisible()) DestroyChild(c);
}

// Flips each child on its own, so a mixture of shown and hidden children swaps rather than
// becoming uniform.
void CComponent::ToggleChildren() {
    std::vector<CComponent*> list = children;
    for (CComponent* c : list) c->SetVisible(!c->IsVisible());
}

void CComponent::SetEnabled(bool enabled) { disabled = !enabled; }

// A component without a parent is its own root, so the result is never null.
CComponent* CComponent::GetRoot() {
    CComponent* c = this;
    while (c->parent) c = c->parent;
    return c;
}

void CComponent::SetModal(CComponent* component) { GetRoot()->modal = component; }

// Without a modal component nothing is blocked. With one, only that component and its subtree get
// through.
bool CComponent::IsBlocked(const CComponent* component) {
    CComponent* m = GetRoot()->modal;
    return m && !m->Contains(component);
}

// The sender's handlers for the code run first, then its listeners. The result comes from the
// listeners alone, and a notification without a sender uses this component's handlers and
// listeners.
bool CComponent::FireNotification(const GuiNotification& notification) {
    CComponent* sender = notification.sender ? notification.sender : this;
    auto it = sender->handlers.find(notification.code);
    if (it != sender->handlers.end()) {
        // A callback may register further handlers; it works on a copy.
        std::vector<Handler> list = it->second;
        for (Handler& h : list) h(notification);
    }
    return sender->listeners.Dispatch(notification);
}

// Goes to the root's listeners, bypassing the sender's handlers. A destroyed sender is silenced,
// while a null sender is allowed.
void CComponent::PostNotification(CComponent* sender, int32_t notifyId, uint32_t code, intptr_t p1, intptr_t p2,
                                  intptr_t p3, intptr_t p4) {
    if (sender && sender->IsDestroyed()) return;
    GuiNotification n{sender, notifyId, code, p1, p2, p3, p4};
    GetRoot()->listeners.Dispatch(n);
}

// Returns true when the message counts as handled. A disabled component swallows everything, which
// also cuts its children off from input routed through it.
bool CComponent::HandleMessage(const GuiMessage& m) {
    if (disabled) return true;

    if (!parent) {
        if (drag) {
            // During a drag the root lets nothing but moves act. A move with no flags set ends the
            // drag and then continues below as an ordinary move.
            if (m.type != kGuiMouseMove) return true;
            if (m.flags == 0) {
                drag->ChangeFlags(0, kCompDragged);
                drag = nullptr;
            } else {
                CComponent* d = drag;
                GuiPoint p{m.x, m.y};
                // Positions are relative to the parent's client area, so the pointer is converted
                // to that space before the grab offset is taken off.
                if (d->parent) p = PointToDescendant(d->parent, p);
                GuiMessage move = Simple(kGuiMoveTo, p.x - dragGrab.x, p.y - dragGrab.y);
                d->HandleMessage(move);
                return true;
            }
        }
        bool mouse = m.type >= kGuiMouseMove && m.type <= kGuiRButtonUp && m.type != kGuiFrameMouseMove;
        // Captured input skips the hit test and the modal check. If the root itself holds the
        // capture, normal routing applies.
        if (capture && capture != this && mouse) {
            CComponent* c = capture;
            GuiPoint p = PointToDescendant(c, {m.x, m.y});
            // The converted point is relative to the client area but HitTestPoint expects the
            // component's own corner, so the offset is added back. The test only decides on enter
            // and leave, since the captured component gets the message even when the pointer is
            // outside it.
            GuiPoint off = c->ClientOffset();
            bool hit = c->HitTestPoint({p.x + off.x, p.y + off.y});
            if (hit && !(c->flags & kCompMouseOver)) {
                c->ChangeFlags(kCompMouseOver, 0);
                c->HandleMessage(Simple(kGuiMouseEnter, p.x, p.y));
            } else if (!hit && (c->flags & kCompMouseOver)) {
                c->ChangeFlags(0, kCompMouseOver);
                c->HandleMessage(Simple(kGuiMouseLeave, p.x, p.y));
            }
            if (capture == c) {  // unless the enter/leave handling gave it up
                GuiMessage t = m;
                t.x = p.x;
                t.y = p.y;
                c->HandleMessage(t);
            }
            return true;
        }
    }

    if (m.type < kGuiMouseLeave || m.type > kGuiRButtonUp) return false;
    // A leave travels down the chain of hovered children. The pointer is cleared before the call,
    // so a handler cannot find a stale one.
    if (m.type == kGuiMouseLeave) {
        if (CComponent* h = hovered) {
            hovered = nullptr;
            h->ChangeFlags(0, kCompMouseOver);
            h->HandleMessage(Simple(kGuiMouseLeave));
        }
        return false;
    }
    if (m.type == kGuiFrameMouseMove) return false;

    // Only a direct child is looked for here, as that child repeats the search among its own when
    // it handles the message.
    CComponent* c = HitTest({m.x, m.y}, false, true);
    if (c && IsBlocked(c)) return false;
    if (c != hovered) {
        // The new child is stored before the old one hears of the leave, so its handler already
        // sees the current state.
        CComponent* old = hovered;
        hovered = c;
        if (old && (old->flags & kCompMouseOver)) {
            old->ChangeFlags(0, kCompMouseOver);
            old->HandleMessage(Simple(kGuiMouseLeave, m.x - old->x, m.y - old->y));
        }
    }
    if (!c) return false;

    // Two steps lead to client coordinates. With a child at (40,30) and a client offset of (4,20),
    // a click at (50,60) becomes (10,30) from its corner and then (6,10) in its client area.
    GuiMessage t = m;
    t.x = m.x - c->x;
    t.y = m.y - c->y;
    // Outside the client area a click or move is sent as its frame variant, still measured from
    // the child's corner. The wheel is not passed on there.
    if (!c->IsInClient({t.x, t.y})) {
        if (m.type == kGuiMouseWheel) return false;
        t.type = FrameVariant(m.type);
        c->HandleMessage(t);
        return true;
    }
    GuiPoint off = c->ClientOffset();
    t.x -= off.x;
    t.y -= off.y;
    return c->HandleMessage(t);
}

// The new holder is stored before either side is notified. Setting the same component again sends
// it no loss, but does send another gain.
void CComponent::SetCapture(CComponent* component) {
    CComponent* root = GetRoot();
    if (root != this) {
        root->SetCapture(component);
        return;
    }
    CComponent* old = capture;
    capture = component;
    if (old && old != component) old->OnNotify(kNotifyCaptureLost, component);
    if (component) component->OnNotify(kNotifyCaptureGained, component);
}

void CComponent::ReleaseCapture() {
    CComponent* root = GetRoot();
    if (root != this) {
        root->ReleaseCapture();
        return;
    }
    // Cleared before the notification, so a handler that releases again finds nothing to release.
    CComponent* old = capture;
    capture = nullptr;
    if (old) old->OnNotify(kNotifyCaptureLost, nullptr);
}

// Converts from d's client space to this one's by adding position and client offset at each level.
// With d at (10,5), offset (2,2), directly below this component, (1,1) becomes (13,8). If d is not
// a descendant the walk ends at the root.
GuiPoint CComponent::PointFromDescendant(const CComponent* d, GuiPoint p) const {
    for (; d && d != this; d = d->parent) {
        GuiPoint off = d->ClientOffset();
        p.x += d->x + off.x;
        p.y += d->y + off.y;
    }
    return p;
}

GuiPoint CComponent::PointToDescendant(const CComponent* d, GuiPoint p) const {
    for (; d && d != this; d = d->parent) {
        GuiPoint off = d->ClientOffset();
        p.x -= d->x + off.x;
        p.y -= d->y + off.y;
    }
    return p;
}

GuiRect CComponent::RectFromDescendant(const CComponent* d, GuiRect r) const {
    // The conversion is a pure shift, so mapping the origin gives the offset for the whole
    // rectangle and its size stays the same.
    GuiPoint p = PointFromDescendant(d, {0, 0});
    return r.Offset(p.x, p.y);
}

GuiRect CComponent::RectToDescendant(const CComponent* d, GuiRect r) const {
    GuiPoint p = PointToDescendant(d, {0, 0});
    return r.Offset(p.x, p.y);
}

GuiRect CComponent::ClientRect() const { return {0, 0, Width(), Height()}; }

GuiPoint CComponent::GetPosition() const { return {x, y}; }

// The far edges are exclusive: a width of 100 accepts x from 0 to 99.
bool CComponent::HitTestPoint(GuiPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < Width() && p.y < Height(); }

bool CComponent::IsInClient(GuiPoint p) const {
    GuiRect client = ClientRect();
    GuiPoint off = ClientOffset();
    return client.Offset(off.x, off.y).Contains(p.x, p.y);
}

void CComponent::SetVisible(bool show) {
    if (show) {
        ChangeFlags(0, kCompHidden);
        return;
    }
    // Hidden first, so that the focus search below passes over this component.
    ChangeFlags(kCompHidden, 0);
    CComponent* root = GetRoot();
    CComponent* focus = root->GetFocus();
    if (!focus || !Contains(focus) || !parent) return;
    CComponent* next = parent->NextFocusable(focus, false);
    // NextFocusable may answer null or the very component it was given, so the result is checked
    // again before it takes the focus.
    if (next && next->parent && next->IsVisible() && next->IsFocusable()) root->SetFocus(next);
}

void CComponent::Broadcast(const GuiMessage& message) {
    for (size_t i = 0; i < children.size(); ++i) {
        CComponent* c = children[i];
        c->HandleMessage(message);
        // The handler may have removed or deleted c, so its pointer is compared with the list
        // before it is used again.
        if (i < children.size() && children[i] == c) c->Broadcast(message);
    }
}

// The top left corner stays. The whole subtree hears the new size of this component, not sizes of
// its own.
void CComponent::Resize(int width, int height) {
    right = x + width;
    bottom = y + height;
    Broadcast(Simple(kGuiSize, width, height));
}

// Cleanup comes last, so components destroyed during the pass stay allocated until every update
// has returned.
void CComponent::Update(float e) {
    elapsed = e;
    UpdateChildren(e);
    Cleanup();
}

void CComponent::UpdateChildren(float e) {
    // Indexing rather than iterators: an update may add or remove children.
    for (size_t i = 0; i < children.size(); ++i) {
        CComponent* c = children[i];
        c->OnUpdate(e);
        // Checked by address alone, as c may no longer exist after its own update.
        if (i >= children.size() || children[i] != c) continue;
        c->UpdateChildren(e);
        c->ProcessQueue();
    }
}

void CComponent::ProcessQueue() {
    std::deque<GuiNotification>& inbox = ownListener.inbox;
    // Each entry leaves the queue before it is handled, so the handler may add more, which this
    // loop also reaches. A true result stops the loop and keeps the rest for the next pass.
    while (!inbox.empty()) {
        GuiNotification n = inbox.front();
        inbox.pop_front();
        if (ownListener.OnGuiEvent(n)) break;
    }
}

void CComponent::Cleanup() {
    std::vector<CComponent*> list;
    // Taking the list first means that anything doomed while these are deleted goes into a fresh
    // list, for a later Cleanup.
    list.swap(doomed);
    for (CComponent* c : list) {
        std::erase(children, c);
        // With no parent set, the destructor skips its own unlinking.
        c->parent = nullptr;
        delete c;
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->Cleanup();
}

// Searches from the last child to the first, so the topmost one wins. A deep search goes on inside
// the child that was hit and falls back to it when nothing inside matches; children outside their
// parent's area are therefore not found.
CComponent* CComponent::HitTest(GuiPoint p, bool deep, bool forMouse) {
    for (size_t i = children.size(); i-- > 0;) {
        CComponent* c = children[i];
        if (!c->IsVisible() || (forMouse && (c->flags & kCompNoMouse))) continue;
        GuiPoint local{p.x - c->x, p.y - c->y};
        if (!c->HitTestPoint(local)) continue;
        if (!deep) return c;
        GuiPoint off = c->ClientOffset();
        CComponent* inner = c->HitTest({local.x - off.x, local.y - off.y}, true, forMouse);
        return inner ? inner : c;
    }
    return nullptr;
}

// Finds the tab stop after from, wrapping at the end. With stops A, B and C, going forwards from C
// the first loop finds nothing and the second returns A; backwards from A it returns C.
CComponent* CComponent::NextFocusable(CComponent* from, bool backwards) {
    if (children.empty()) return nullptr;
    const size_t n = children.size();
    auto at = [&](size_t i) { return children[backwards ? n - 1 - i : i]; };
    bool passed = false;
    for (size_t i = 0; i < n; ++i) {
        CComponent* c = at(i);
        if (!c->IsVisible()) {
            if (c == from) passed = true;
            continue;
        }
        // The stop is tested before from is recognised, so from does not return itself here.
        if (c->flags & kCompTabStop) {
            if (passed) return c;
            if (c == from) passed = true;
            continue;
        }
        if (!c->IsFocusable()) {
            if (c == from) passed = true;
            continue;
        }
        CComponent* found = c->NextFocusable(from, backwards);
        if (!c->children.empty()) return found;
    }
    for (size_t i = 0; i < n; ++i) {
        CComponent* c = at(i);
        if ((c->flags & kCompTabStop) && c->IsVisible() && c->IsFocusable()) return c;
    }
    return from;
}

// Sets the geometry only. Unlike Resize, it sends no size message.
void CComponent::SetRect(int newX, int newY, int width, int height) {
    x = newX;
    y = newY;
    right = newX + width;
    bottom = newY + height;
}

void CComponent::Move(int newX, int newY) { SetRect(newX, newY, Width(), Height()); }

// The grab point is in the root's client coordinates, whichever component is called. The stored
// offset keeps the same spot under the pointer: a component at (20,10), grabbed at (25,15) in its
// parent's space, stores (5,5), and a move to (35,25) places it at (30,20).
void CComponent::BeginDrag(CComponent* component, GuiPoint grabPoint) {
    CComponent* root = GetRoot();
    if (root != this) {
        root->BeginDrag(component, grabPoint);
        return;
    }
    // The root itself and components outside its tree cannot be dragged.
    if (!component || component == this || !Contains(component)) return;
    GuiPoint p = component->parent ? PointToDescendant(component->parent, grabPoint) : grabPoint;
    dragGrab = {p.x - component->x, p.y - component->y};
    drag = component;
    component->ChangeFlags(kCompDragged, 0);
}
