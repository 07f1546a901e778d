// The script's checks of what the screen shows: expect and expect-colors over the cells read
// back from the page, expect-pixel over its pixels.
#pragma once

#include <string>
#include <vector>

#include "textmode/CScreenDecoder.h"

class CGfxPage;

// "" when the cells of row from column on show text (UTF-8, one character a cell); else the
// failure, with what the row shows.
std::string ExpectShownText(const std::vector<DecodedCell>& cells, int row, int column, const std::string& text);
// "" when the cells of row from column on have the colours of pairs (a foreground and a
// background hex digit a cell); else the failure, with the colours they have.
std::string ExpectShownColors(const std::vector<DecodedCell>& cells, int row, int column, const std::string& pairs);
// The colour of the page's pixel at (x, y) (absolute, inside the page) as six upper-case hex
// digits RRGGBB, as expect-pixel reads it. Palette pages show their palette's colour.
std::string PagePixelColour(CGfxPage& page, int x, int y);
// "" when the page's pixel at (x, y) (absolute, in page pixels) shows the colour rrggbb (six
// upper-case hex digits); else the failure, with the colour it shows. Palette pages show
// their palette's colour.
std::string ExpectPagePixel(CGfxPage& page, int x, int y, const std::string& rrggbb);
