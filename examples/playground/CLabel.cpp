/*
 * Prints a string at the origin of its drawing area, and draws nothing when there is no page or no
 * font.
 */
#include "CLabel.h"

#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CImageFont.h"
#include "gui/CGuiService.h"

CLabel::CLabel(const std::string& text, CImageFont* font) : text(text), font(font) {
    ChangeFlags(kCompNoFocus | kCompNoMouse, 0);
}

void CLabel::Paint(CWindowFrame& frame) {
    CGfxPage* page = GetGuiService().Page();
    if (page && font) font->PrintText(page, 0, 0, text.c_str(), PUT_TRANSPARENT, nullptr);
}
