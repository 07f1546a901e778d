/*
 * Prints lines of console text through the font, drawn transparent when keyed.
 */
#include "app/CConsoleCanvas.h"

#include "graphics/CImage.h"
#include "graphics/CImageFont.h"

void CConsoleCanvas::PrintLine(int x, int y, const char* text, bool keyed) {
    if (!page || !font) return;
    font->PrintText(page, x, y, text, keyed ? PUT_TRANSPARENT : PUT_AUTO, nullptr);
}
