#include "CPanel.h"

#include "PlaygroundIds.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "gui/CGuiService.h"

CPanel::CPanel(int id, const std::string& title, CImageFont* font) : title(title), font(font) {
    SetId(id);
    ChangeFlags(kCompTabStop, 0);
}

GuiRect CPanel::CloseBox() const {
    int x = Width() - kBorder - kCloseBoxSize - 2;
    return {x, 2, x + kCloseBoxSize, 2 + kCloseBoxSize};
}

void CPanel::Raise() {
    CComponent* owner = Parent();
    CComponent* root = GetRoot();
    if (owner && owner->Children().back() != this) {
        // Later children are drawn last and hit first: taking it out and back in puts it on top.
        owner->RemoveChild(this);
        owner->AddChild(this);
    }
    root->SetFocus(this);
}

bool CPanel::HandleMessage(const GuiMessage& m) {
    switch (m.type) {
    case kGuiMoveTo: Move(m.x, m.y); return true;
    case kGuiFrameLButtonDown: {
        CComponent* root = GetRoot();
        // Frame messages come in the panel's own coordinates.
        if (CloseBox().Contains(m.x, m.y)) {
            if (auto* frame = dynamic_cast<CWindowFrame*>(root)) frame->Close(this);
            return true;
        }
        Raise();
        GuiPoint grab = root->PointFromDescendant(Parent(), {GetPosition().x + m.x, GetPosition().y + m.y});
        root->BeginDrag(this, grab);
        return true;
    }
    case kGuiLButtonDown:
        // The components inside take their clicks; the rest of the client raises the window.
        if (!CComponent::HandleMessage(m)) Raise();
        return true;
    default: return CComponent::HandleMessage(m);
    }
}

void CPanel::PaintFrame(CWindowFrame& frame) {
    CGfxPage* page = GetGuiService().Page();
    if (!page) return;
    // The window shows itself active while the focus is on it or on a component inside it.
    CComponent* focus = GetRoot()->GetFocus();
    bool focused = focus && Contains(focus);
    page->FillRect(0, 0, Width() - 1, Height() - 1, page->ColourToPixel(kTextColour));
    page->FillRect(kBorder, kBorder, Width() - 1 - kBorder, kCaptionHeight - 1,
                   page->ColourToPixel(focused ? kCaptionFocused : kCaptionUnfocused));
    GuiRect box = CloseBox();
    page->FillRect(box.x1, box.y1, box.x2 - 1, box.y2 - 1, page->ColourToPixel(kPanelColour));
    if (font) font->PrintText(page, 4, 1, title.c_str(), PUT_TRANSPARENT, nullptr);
}

void CPanel::Paint(CWindowFrame& frame) {
    CGfxPage* page = GetGuiService().Page();
    if (!page) return;
    GuiRect client = ClientRect();
    page->FillRect(0, 0, client.Width() - 1, client.Height() - 1, page->ColourToPixel(kPanelColour));
}
