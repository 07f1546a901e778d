// A push button: a click with the left button, or Space or Enter while it has the focus,
// posts kNotifyClicked with its id to the GUI's listeners.
#pragma once

#include <string>

#include "gui/CComponent.h"

class CImageFont;

class CButton : public CComponent {
public:
    CButton(int id, const std::string& text, CImageFont* font);

    bool HandleMessage(const GuiMessage& message) override;
    void Paint(CWindowFrame& frame) override;
    void SetText(const std::string& newText) { text = newText; }
    const std::string& Text() const { return text; }

private:
    void Click();

    std::string text;
    CImageFont* font;  // not owned
    bool pressed = false;
};
