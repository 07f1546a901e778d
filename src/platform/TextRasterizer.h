// Text rasterizer: renders single characters of a typeface into coverage bitmaps, in place
// of the GDI font and TextOut calls that built the console font. Character codes are bytes
// of the Western single-byte code page (Windows-1252), as the framework's text is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// One character cell: the character's text extent (advance × cell height), ink drawn at
// the face's baseline exactly where TextOut at (0, 0) would put it.
struct GlyphBitmap {
    int width = 0;                  // advance, pixels
    int height = 0;                 // cell height, pixels: as asked, or more where descenders need it
    std::vector<uint8_t> coverage;  // width × height, row-major; 0 background, 255 full ink
};

class FontFace {
public:
    virtual ~FontFace() = default;
    // The face's file (or "built-in"), for log lines.
    virtual const std::string& Name() const = 0;
    // Renders a Windows-1252 code; a code the face lacks renders the face's missing-glyph box.
    // False only when nothing at all could be rendered.
    virtual bool RenderCharacter(uint8_t code, GlyphBitmap& bitmap) = 0;
};

// The installed face that best matches the family (fontconfig), scaled so that ascent plus
// descent is cellHeight pixels, as a GDI font of that height (cells grow by the row or so that
// hinting adds below the baseline); emboldened when bold is asked and the match is not. Null when no face is installed
// or none can be opened.
std::unique_ptr<FontFace> OpenFontFace(const char* family, int cellHeight, bool bold);

// Whether installed typefaces can be reached here at all: false in a web page, where the
// built-in face is the one meant and nobody is to be told to install a font package.
bool InstalledFacesReachable();

// A small bitmap face compiled into the program, for machines without installed fonts.
std::unique_ptr<FontFace> OpenBuiltinFontFace(int cellHeight);

// The face for text drawn straight into a window before any page exists (the start-up
// splash): the installed face as OpenFontFace finds it, else the built-in one. A headless run
// takes the built-in face without looking: nobody sees its window, and loading the font
// libraries would cost every start.
std::unique_ptr<FontFace> OpenWindowFontFace(const char* family, int cellHeight, bool bold);

}  // namespace plat
