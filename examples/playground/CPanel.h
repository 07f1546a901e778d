// A window of the playground inside the GUI tree: a caption to drag it by, a close box, a
// client area for its components. A click raises it above the other windows and focuses it.
#pragma once

#include <string>

#include "gui/CComponent.h"

class CImageFont;

class CPanel : public CComponent {
public:
    static constexpr int kCaptionHeight = 14, kBorder = 1, kCloseBoxSize = 10;

    CPanel(int id, const std::string& title, CImageFont* font);

    GuiPoint ClientOffset() const override { return {kBorder, kCaptionHeight}; }
    GuiRect ClientRect() const override { return {0, 0, Width() - 2 * kBorder, Height() - kCaptionHeight - kBorder}; }
    bool HandleMessage(const GuiMessage& message) override;
    void PaintFrame(CWindowFrame& frame) override;
    void Paint(CWindowFrame& frame) override;

    // The close box, in the panel's own coordinates (top left of its rectangle at 0, 0).
    GuiRect CloseBox() const;

private:
    // On top of its siblings, with the keyboard focus.
    void Raise();

    std::string title;
    CImageFont* font;  // not owned
};
