/*
 * Turns pointer positions and arrow keys into a value and posts a notification when that value
 * changes. ValueAt maps x to a value, SetValue clamps and announces it, and Paint maps it back to
 * a knob position. A drag lasts from button down to button up, and moves outside one are left
 * unhandled.
 */
#include "CSlider.h"

#include <algorithm>

#include "PlaygroundIds.h"
#include "graphics/CGfxPage.h"
#include "gui/CGuiService.h"
#include "input/KeyCodes.h"

CSlider::CSlider(int id, int minimum, int maximum, int step, int value)
    : minimum(minimum), maximum(std::max(minimum, maximum)), step(step), value(std::clamp(value, minimum, maximum)) {
    SetId(id);
    ChangeFlags(kCompTabStop, 0);
}

void CSlider::SetValue(int newValue) {
    newValue = std::clamp(newValue, minimum, maximum);
    if (newValue == value) return;
    value = newValue;
    PostNotification(this, Id(), kNotifyValueChanged, value);
}

int CSlider::ValueAt(int x) const {
    int track = std::max(1, Width() - kKnobWidth);
    // With a width of 196 the track is 188, so x = 98 on 11025 to 44100 gives 11025 + 94 * 33075 /
    // 188 = 27562. A captured drag can leave the track, hence the clamp.
    long long v = minimum + (long long)(x - kKnobWidth / 2) * (maximum - minimum) / track;
    return int(std::clamp<long long>(v, minimum, maximum));
}

bool CSlider::HandleMessage(const GuiMessage& m) {
    switch (m.type) {
    case kGuiLButtonDown:
        dragging = true;
        GetRoot()->SetFocus(this);
        SetCapture(this);
        SetValue(ValueAt(m.x));
        return true;
    case kGuiMouseMove:
        if (dragging) SetValue(ValueAt(m.x));
        return dragging;
    case kGuiLButtonUp:
        if (!dragging) return false;
        dragging = false;
        ReleaseCapture();
        return true;
    case kGuiKeyDown:
        if (m.key == kKeyLeft || m.key == kKeyRight) {
            SetValue(value + (m.key == kKeyLeft ? -step : step));
            return true;
        }
        return false;
    default: return false;
    }
}

void CSlider::Paint(CWindowFrame& frame) {
    CGfxPage* page = GetGuiService().Page();
    if (!page) return;
    bool focused = GetRoot()->GetFocus() == this;
    int middle = Height() / 2;
    page->FillRect(0, middle - 1, Width() - 1, middle + 1, page->ColourToPixel(kTextColour));
    int range = std::max(1, maximum - minimum);
    // The inverse of ValueAt: 22050 on that slider gives 11025 * 188 / 33075 = 62, rounded down.
    int knob = int((long long)(value - minimum) * (Width() - kKnobWidth) / range);
    page->FillRect(knob, 0, knob + kKnobWidth - 1, Height() - 1,
                   page->ColourToPixel(focused ? kCaptionFocused : kButtonPressed));
}
