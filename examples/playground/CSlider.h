// A horizontal slider over a range of whole numbers: dragged with the left button (the mouse
// is captured while it is held), or moved a step with the Left and Right keys while it has the
// focus. Each change posts kNotifyValueChanged with the new value in p1.
#pragma once

#include "gui/CComponent.h"

class CSlider : public CComponent {
public:
    static constexpr int kKnobWidth = 8;

    CSlider(int id, int minimum, int maximum, int step, int value);

    bool HandleMessage(const GuiMessage& message) override;
    void Paint(CWindowFrame& frame) override;
    int Value() const { return value; }
    // Kept inside the range; notifies when it changed.
    void SetValue(int newValue);

private:
    // The value under a point of the track.
    int ValueAt(int x) const;

    int minimum, maximum, step, value;
    bool dragging = false;
};
