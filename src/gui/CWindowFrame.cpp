/*
 * Turns input events into GUI messages and draws the component tree. A hooked input service calls
 * OnInput, which translates the event and passes it to HandleMessage; keyboard messages are
 * offered to the focused component first, the rest go to the tree dispatch of CComponent. Drawing
 * recurses from Draw through DrawComponent and DrawChildren, which save the surface's clip and
 * origin on two parallel stacks, set them anew for each child and pop them at the end. Components
 * destroyed along the way stay allocated until the Cleanup that closes Draw.
 */
#include "gui/CWindowFrame.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "input/XBasicInput.h"

namespace {

// The classic desktop colour table (0x00RRGGBB) stands in for the window system's; listed in
// scheme order.
constexpr std::array<uint32_t, kGuiColourCount> kClassicColours = {
    0xD4D0C8,  // scroll bar
    0x3A6EA5,  // desktop background
    0x0A246A,  // active caption
    0x808080,  // inactive caption
    0xD4D0C8,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xD4D0C8,  // active border
    0xD4D0C8,  // inactive border
    0x808080,  // application workspace
    0x0A246A,  // highlight
    0xFFFFFF,  // highlight text
    0xD4D0C8,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xD4D0C8,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x404040,  // 3-D dark shadow
    0xD4D0C8,  // 3-D light
    0x000000,  // tooltip text
    0xFFFFE1,  // tooltip background
    0x000080,  // hot-tracked item
    0xA6CAF0,  // active caption gradient
    0xC0C0C0,  // inactive caption gradient
    0x0A246A,  // menu highlight
    0xD4D0C8,  // menu bar
};

// Arrow search: candidates farther than this (squared pixels) are never taken.
constexpr long long kNavigateMaxDistance = 100000;
// Degrees to either side of the arrow's direction: four cones of 90 degrees cover the whole circle
// without a gap.
constexpr double kNavigateHalfCone = 45.0;

bool IsKeyboard(uint32_t type) { return type == kGuiKeyDown || type == kGuiKeyUp || type == kGuiChar; }

// Tests the component itself and every ancestor up to the root, because a hidden ancestor leaves
// the component's own flags untouched. Null counts as visible.
bool ChainVisible(const CComponent* c) {
    for (; c; c = c->Parent())
        if (!c->IsVisible()) return false;
    return true;
}

// Adds half the extent to the near edge, rounding towards it: x from 10 to 15 gives 12.
GuiPoint Centre(const GuiRect& r) { return {r.x1 + (r.x2 - r.x1) / 2, r.y1 + (r.y2 - r.y1) / 2}; }

}  // namespace

CWindowFrame::CWindowFrame() {
    // The table has no alpha, so each entry is made opaque here: 0x0A246A becomes 0xFF0A246A.
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | kClassicColours[i];
}

CWindowFrame::~CWindowFrame() {
    // Children go first, while the frame can still clear its focus and capture.
    DestroyChildren(false);
    // Deletes what DestroyChildren only marked, before the members the children may still reach
    // through the frame are gone.
    Cleanup();
    // The listener parts are members of this object, so they must leave the services' lists before
    // it dies.
    if (input) UnhookService("Input", input);
    if (windowService) UnhookService("WindowFrame", windowService);
}

// An index outside the scheme yields 0, which differs from every real entry because those have
// alpha 0xFF.
uint32_t CWindowFrame::Colour(int index) const { return index >= 0 && index < kGuiColourCount ? colours[index] : 0; }

// --- Clip and origin ---

void CWindowFrame::PushClip(int x, int y, int w, int h, int originX, int originY) {
    // Stored as edges, not as a size; PopClip and GetClip convert back with Width() and Height().
    clipStack.push_back({x, y, x + w, y + h});
    originStack.push_back({originX, originY});
}

// Puts the saved state back on the surface and then drops it. Going through SetClip also lets the
// frame work out clippedAway again for the restored rectangle.
void CWindowFrame::PopClip() {
    if (!clipStack.empty()) {
        GuiRect r = clipStack.back();
        SetClip(r.x1, r.y1, r.Width(), r.Height());
        clipStack.pop_back();
    }
    if (!originStack.empty()) {
        GuiPoint p = originStack.back();
        SetOrigin(p.x, p.y);
        originStack.pop_back();
    }
}

void CWindowFrame::GetClip(int& x, int& y, int& w, int& h, int& originX, int& originY) const {
    if (!clipStack.empty()) {
        const GuiRect& r = clipStack.back();
        x = r.x1;
        y = r.y1;
        w = r.Width();
        h = r.Height();
    }
    if (!originStack.empty()) {
        originX = originStack.back().x;
        originY = originStack.back().y;
    }
}

// --- Closing ---

namespace {
// Depth first: a child is compared before its own subtree, and that subtree before the next
// sibling, so with duplicate ids the first in this order wins. A destroyed child is skipped with
// everything inside it.
CComponent* FindById(CComponent* c, int id) {
    for (CComponent* child : c->Children()) {
        if (child->IsDestroyed()) continue;
        if (child->Id() == id) return child;
        if (CComponent* found = FindById(child, id)) return found;
    }
    return nullptr;
}
}  // namespace

void CWindowFrame::CloseById(int id) {
    if (CComponent* c = FindById(this, id)) Close(c);
}

// The component hears of the hiding while it is still visible and in the tree. Its parent is read
// only after that message, so the destruction goes to whichever parent it has by then.
void CWindowFrame::Close(CComponent* component) {
    if (!component) return;
    GuiMessage hide;
    hide.type = kGuiShow;
    hide.value = 0;
    component->HandleMessage(hide);
    component->SetVisible(false);
    CComponent* owner = component->Parent() ? component->Parent() : this;
    owner->DestroyChild(component);
}

// --- Drawing ---

void CWindowFrame::DrawComponent(CComponent* component) {
    if (!component || !component->IsVisible()) return;
    // Painted before its children, so they end up on top of it.
    component->Paint(*this);
    DrawChildren(component);
}

void CWindowFrame::DrawChildren(CComponent* component) {
    // The caller has set the clip and origin to this component's client area. SaveClip pushes them
    // and GetClip reads them back as the bounds and the base for the children.
    SaveClip();
    int cx = 0, cy = 0, cw = 0, ch = 0, ox = 0, oy = 0;
    GetClip(cx, cy, cw, ch, ox, oy);
    const GuiRect clip{cx, cy, cx + cw, cy + ch};
    const std::vector<CComponent*>& list = component->Children();
    for (size_t i = 0; i < list.size(); ++i) {
        CComponent* c = list[i];
        c->OnUpdate(elapsed);
        // OnUpdate may add, remove or hide children, and list refers to the live vector. The slot
        // is compared by pointer before c is used again, so a component that has gone is not
        // touched; whatever slid into its slot waits for the next frame.
        if (i >= list.size() || list[i] != c || !c->IsVisible()) continue;
        GuiRect outer = c->Rect().Offset(ox, oy);
        // With a parent clip of x 100 to 200 and origin 100, a child at x 80 and 50 wide has outer
        // 180 to 230 and cut 180 to 200.
        GuiRect cut = outer.Intersect(clip);
        if (cut.IsEmpty()) continue;
        SetClip(cut.x1, cut.y1, cut.Width(), cut.Height());
        // The origin comes from the uncut rectangle, so a partly covered component still paints
        // its content in the right place.
        SetOrigin(outer.x1, outer.y1);
        // SetClip decides this flag: the cut rectangle can lie inside the parent's clip and still
        // be off the surface.
        if (!clippedAway) c->PaintFrame(*this);
        GuiRect client = c->ClientRect();
        GuiPoint off = c->ClientOffset();
        if (client.Width() <= 0 || client.Height() <= 0) continue;
        GuiRect inner = GuiRect{0, 0, client.Width(), client.Height()}.Offset(outer.x1 + off.x, outer.y1 + off.y);
        GuiRect innerCut = inner.Intersect(clip);
        if (innerCut.IsEmpty()) continue;
        SetClip(innerCut.x1, innerCut.y1, innerCut.Width(), innerCut.Height());
        SetOrigin(inner.x1, inner.y1);
        if (!clippedAway) DrawComponent(c);
    }
    PopClip();
    SetOrigin(ox, oy);
}

// Draws the top level. The frame's own Paint is not called, and the children's rectangles go to
// SetClip without being cut to the saved clip, unlike in DrawChildren.
void CWindowFrame::Draw() {
    SaveClip();
    int cx = 0, cy = 0, cw = 0, ch = 0, ox = 0, oy = 0;
    GetClip(cx, cy, cw, ch, ox, oy);
    for (size_t i = 0; i < children.size(); ++i) {
        CComponent* c = children[i];
        c->OnUpdate(elapsed);
        if (i >= children.size() || children[i] != c || !c->IsVisible()) continue;
        GuiRect outer = c->Rect().Offset(ox, oy);
        SetClip(outer.x1, outer.y1, outer.Width(), outer.Height());
        SetOrigin(outer.x1, outer.y1);
        if (!clippedAway) c->PaintFrame(*this);
        GuiRect client = c->ClientRect();
        GuiPoint off = c->ClientOffset();
        int left = c->Rect().x1 + off.x;
        int top = c->Rect().y1 + off.y;
        // Only a client area with a size that reaches right of and below the origin is drawn.
        if (client.Width() <= 0 || client.Height() <= 0 || left + client.Width() <= 0 || top + client.Height() <= 0)
            continue;
        SetClip(left + ox, top + oy, client.Width(), client.Height());
        SetOrigin(left + ox, top + oy);
        if (!clippedAway) DrawComponent(c);
    }
    PopClip();
    SetOrigin(ox, oy);
    // Deletion waits until the walk is over, since the loops above and in DrawChildren still hold
    // component pointers while hooks run.
    Cleanup();
}

// --- Messages ---

bool CWindowFrame::HandleMessage(const GuiMessage& m) {
    // A disabled frame swallows every message and reports it as handled.
    if (disabled) return true;

    // If the focus or an ancestor is hidden, the key skips this block and takes the ordinary
    // dispatch below; a visible focus that may no longer hold the focus swallows it.
    if (IsKeyboard(m.type) && focus && ChainVisible(focus)) {
        if (!focus->IsVisible() || !focus->IsFocusable()) return true;
        if (m.type == kGuiKeyDown && m.key == kTabKey) {
            bool backwards = ShiftHeld();
            // Tab looks among the focus's siblings first, then through the whole frame. The
            // focused component receives the Tab itself only when neither search finds another
            // target.
            CComponent* next = focus->Parent() ? focus->Parent()->NextFocusable(focus, backwards) : nullptr;
            if (!next) next = NextFocusable(focus, backwards);
            if (next && next != focus) {
                SetFocus(next);
                return true;
            }
        }
        if (focus->HandleMessage(m)) return true;
        // Arrows move the focus only if the focused component declined the key. The focus is
        // tested again because its handler may have cleared it.
        if (m.type == kGuiKeyDown && focus &&
            (m.key == kUpKey || m.key == kLeftKey || m.key == kRightKey || m.key == kDownKey)) {
            CComponent* next = Navigate(this, focus, static_cast<int>(m.key));
            // Navigate returns its start when nothing lies that way, so the key then goes on to
            // the ordinary dispatch.
            if (next && next != focus) {
                SetFocus(next);
                return true;
            }
        }
    }

    if (m.type == kGuiMouseMove) {
        const uint32_t now = m.flags;
        const uint32_t before = buttons;
        // Button messages bypass this override and reach the tree ahead of the move that revealed
        // them, carrying the same position and the new mask.
        auto send = [&](uint32_t type) {
            GuiMessage b;
            b.type = type;
            b.flags = now;
            b.x = m.x;
            b.y = m.y;
            CComponent::HandleMessage(b);
        };
        // The exclusive or picks out buttons that changed, and the new mask tells press from
        // release. Left held before and both held now sends only a right-button press.
        if ((now ^ before) & kGuiButtonLeft) send(now & kGuiButtonLeft ? kGuiLButtonDown : kGuiLButtonUp);
        if ((now ^ before) & kGuiButtonRight) send(now & kGuiButtonRight ? kGuiRButtonDown : kGuiRButtonUp);
        buttons = now;
    }
    return CComponent::HandleMessage(m);
}

void CWindowFrame::SetFocus(CComponent* c) {
    // Setting the same component again sends no messages or notifications.
    if (c == focus) return;
    CComponent* previous = focus;
    // The focus is cleared before anyone hears of the loss, so a handler that moves the focus
    // again does not see the old holder as still focused.
    focus = nullptr;
    if (previous) {
        previous->ChangeFlags(0, kCompFocused);
        GuiMessage lost;
        lost.type = kGuiFocusLost;
        previous->HandleMessage(lost);
        PostNotification(previous, previous->Id(), kNotifyFocusLost, reinterpret_cast<intptr_t>(c));
    }
    if (!c) return;
    // The focus and its flag are in place before the component is told, so its handler already
    // finds itself focused.
    focus = c;
    c->ChangeFlags(kCompFocused, 0);
    GuiMessage got;
    got.type = kGuiFocusGained;
    c->HandleMessage(got);
    PostNotification(c, c->Id(), kNotifyFocusGained, reinterpret_cast<intptr_t>(previous));
}

// Returns null for a missing or empty container, but start when no candidate qualifies; the
// recursive call below discards both results.
CComponent* CWindowFrame::Navigate(CComponent* container, CComponent* start, int key) {
    if (!container || container->Children().empty()) return nullptr;
    double target = key == kUpKey ? 90.0 : key == kLeftKey ? 180.0 : key == kDownKey ? 270.0 : 0.0;
    long long best = kNavigateMaxDistance;
    CComponent* bestCandidate = nullptr;
    CComponent* root = GetRoot();
    GuiPoint s{0, 0};
    // Centres are compared in root client coordinates, since candidates may have different
    // parents. Without a start the search begins at (0, 0).
    if (start) s = Centre(root->RectFromDescendant(start->Parent(), start->Rect()));
    const std::vector<CComponent*> list = container->Children();
    for (CComponent* child : list) {
        // Components that cannot take the focus are neither taken nor searched: the focus
        // must never land where the keyboard no longer reaches it.
        if (!child->IsVisible() || !child->IsFocusable()) continue;
        // A tab stop is a candidate as a whole and is not searched inside; any other child
        // contributes the best candidate from its own subtree.
        CComponent* candidate = (child->Flags() & kCompTabStop) ? child : Navigate(child, start, key);
        if (!candidate || candidate == start) continue;
        GuiPoint c = Centre(root->RectFromDescendant(candidate->Parent(), candidate->Rect()));
        long long dx = c.x - s.x, dy = c.y - s.y;
        long long d = dx * dx + dy * dy;
        // Screen y grows downwards, so "up" comes out as 90 degrees.
        double a = std::atan2(double(s.y - c.y), double(c.x - s.x)) * 180.0 / std::numbers::pi;
        while (a < 0) a += 360.0;
        double diff = std::fabs(a - target);
        // The second test handles the wrap at 0 degrees: for the right arrow, a candidate at 350
        // degrees differs by 350, which is at least 315, and is accepted. Distances stay squared,
        // and the strict comparison keeps the earlier of two equally near candidates.
        if ((diff <= kNavigateHalfCone || diff >= 360.0 - kNavigateHalfCone) && d < best) {
            best = d;
            bestCandidate = candidate;
        }
    }
    return bestCandidate ? bestCandidate : start;
}

// --- Input ---

bool CWindowFrame::TranslateInput(int type, int a, int b, GuiMessage& out) {
    out = GuiMessage{};
    // The position is packed with x in the high and y in the low 16 bits, both signed: 0xFFF60014
    // gives x -10 and y 20.
    const int32_t x = static_cast<int16_t>(static_cast<uint32_t>(a) >> 16);
    const int32_t y = static_cast<int16_t>(static_cast<uint32_t>(a) & 0xFFFF);
    switch (type) {
    case kInputMouse:
        out.type = kGuiMouseMove;
        out.flags = static_cast<uint32_t>(b);
        out.x = x;
        out.y = y;
        return true;
    case kInputChar:
        out.type = kGuiChar;
        // A character arrives in b, whereas the key events below carry their key in a.
        out.key = static_cast<uint32_t>(b) & 0xFFFF;
        return true;
    case kInputWheelUp:
    case kInputWheelDown:
        out.type = kGuiMouseWheel;
        out.value = type == kInputWheelUp ? -1 : 1;
        out.x = x;
        out.y = y;
        return true;
    case kInputKeyDown:
    case kInputKeyUp:
        out.type = type == kInputKeyDown ? kGuiKeyDown : kGuiKeyUp;
        out.key = static_cast<uint32_t>(a) & 0xFFFF;
        out.value = b;
        return true;
    default: return false;
    }
}

// Reports the event as handled even when it was not translated or no component took it.
bool CWindowFrame::OnInput(int type, int a, int b) {
    GuiMessage m;
    if (TranslateInput(type, a, b, m)) HandleMessage(m);
    return true;
}

// Without a usable input service Shift counts as released, so Tab moves forwards.
bool CWindowFrame::ShiftHeld() const { return inputEvents && inputEvents->ShiftPressed(); }

// --- Services ---

void CWindowFrame::HookService(const std::string& name, IService* service) {
    if (!service) return;
    if (name == "Input") {
        // Leaving the previous service first keeps inputPart in one list at a time, and hooking
        // the same service twice does not register it twice.
        UnhookService(name, input);
        input = service;
        // A service of another type is still remembered as the input but delivers no events.
        inputEvents = dynamic_cast<XBasicInput*>(service);
        if (inputEvents) inputEvents->AddListener(&inputPart);
    } else if (name == "WindowFrame") {
        if (auto* w = dynamic_cast<IWindowFrameService*>(service)) {
            UnhookService(name, windowService);
            windowService = w;
            w->AddListener(&windowPart);
        }
    }
}

void CWindowFrame::UnhookService(const std::string& name, IService* service) {
    // Only the service currently hooked is let go, so news about one already replaced changes
    // nothing.
    if (name == "Input" && service && service == input) {
        if (inputEvents) inputEvents->RemoveListener(&inputPart);
        input = nullptr;
        inputEvents = nullptr;
    } else if (name == "WindowFrame" && service && service == windowService) {
        windowService->RemoveListener(&windowPart);
        windowService = nullptr;
    }
}

void CWindowFrame::ServicePartImpl::ServiceAdded(const std::string& name, IService* service) {
    owner->HookService(name, service);
}

void CWindowFrame::ServicePartImpl::ServiceRemoved(const std::string& name, IService* service) {
    owner->UnhookService(name, service);
}

// Picks up services registered before the frame was attached; later ones come through
// ServiceAdded. A name not registered yet gives null, which HookService ignores.
void CWindowFrame::ServicePartImpl::Attached() {
    if (!environment) return;
    owner->HookService("Input", environment->GetService("Input"));
    owner->HookService("WindowFrame", environment->GetService("WindowFrame"));
}

void CWindowFrame::ServicePartImpl::Detached() {
    owner->UnhookService("Input", owner->input);
    owner->UnhookService("WindowFrame", owner->windowService);
}

bool CWindowFrame::WindowPartImpl::OnWindowFrameEvent(const WindowFrameEvent& event) {
    if (event.type == kWindowFrameResized) owner->Resize(event.width, event.height);
    return true;
}
