// A line of text that takes neither the mouse nor the focus.
#pragma once

#include <string>

#include "gui/CComponent.h"

class CImageFont;

class CLabel : public CComponent {
public:
    CLabel(const std::string& text, CImageFont* font);

    void Paint(CWindowFrame& frame) override;
    void SetText(const std::string& newText) { text = newText; }
    const std::string& Text() const { return text; }

private:
    std::string text;
    CImageFont* font;  // not owned
};
