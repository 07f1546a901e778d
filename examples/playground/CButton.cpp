/*
 * Turns mouse and key messages into a click notification and draws the button by its state. A
 * press sets the pressed flag and takes the focus and the capture; the release drops flag and
 * capture, while Space and Enter click at once. Paint reads the same flag and the root's focus to
 * choose its colours.
 */
#include "CButton.h"

#include "PlaygroundIds.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "gui/CGuiService.h"
#include "input/KeyCodes.h"

CButton::CButton(int id, const std::string& text, CImageFont* font) : text(text), font(font) {
    SetId(id);
    ChangeFlags(kCompTabStop, 0);
}

void CButton::Click() { PostNotification(this, Id(), kNotifyClicked); }

bool CButton::HandleMessage(const GuiMessage& m) {
    switch (m.type) {
    case kGuiLButtonDown:
        pressed = true;
        GetRoot()->SetFocus(this);
        // Keeps the release even when the mouse leaves the button meanwhile.
        SetCapture(this);
        return true;
    case kGuiLButtonUp:
        // A release without a press on this button before it is left unhandled and never clicks.
        if (!pressed) return false;
        pressed = false;
        ReleaseCapture();
        // Letting go outside the button cancels the click.
        if (HitTestPoint({m.x, m.y})) Click();
        return true;
    case kGuiKeyDown:
        if (m.key == kKeySpace || m.key == kKeyEnter) {
            Click();
            return true;
        }
        return false;
    default: return false;
    }
}

void CButton::Paint(CWindowFrame& frame) {
    CGfxPage* page = GetGuiService().Page();
    if (!page) return;
    bool focused = GetRoot()->GetFocus() == this;
    // This fill stays visible as a one-pixel border, because the next one is inset by a pixel on
    // each side.
    page->FillRect(0, 0, Width() - 1, Height() - 1, page->ColourToPixel(focused ? kCaptionFocused : kTextColour));
    page->FillRect(1, 1, Width() - 2, Height() - 2, page->ColourToPixel(pressed ? kButtonPressed : kButtonColour));
    if (font) {
        int x = (Width() - font->TextWidth(text.c_str())) / 2, y = (Height() - font->TextHeight(text.c_str())) / 2;
        font->PrintText(page, x, y, text.c_str(), PUT_TRANSPARENT, nullptr);
    }
}
