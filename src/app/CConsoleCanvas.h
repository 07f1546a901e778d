// The console overlay's canvas over a drawing page and the console font.
#pragma once

#include "text/IConsoleCanvas.h"

class CGfxPage;
class CImageFont;

class CConsoleCanvas : public IConsoleCanvas {
public:
    // Neither is owned; a missing page or font draws nothing. The font is not const because
    // drawing may convert its glyph images to the page depth.
    CConsoleCanvas(CGfxPage* page, CImageFont* font) : page(page), font(font) {}
    void PrintLine(int x, int y, const char* text, bool keyed) override;

private:
    CGfxPage* page;
    CImageFont* font;
};
