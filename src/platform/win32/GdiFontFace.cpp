// The console's typeface through GDI: the font is created by family, height and weight, and
// each character is drawn with TextOutA into a small DIB section whose pixels become the
// coverage bitmap. Drawn without antialiasing, as the desktop drew small text.
#include <algorithm>
#include <cstring>

#include "platform/TextRasterizer.h"
#include "platform/win32/Win32Api.h"

namespace plat {
namespace {

// Wide enough for any character of a 12-pixel face and for much larger ones.
constexpr int kMaxGlyphSide = 512;

// One memory device context, with the font and a 512 by 512 bitmap selected into it, serves every
// character. RenderCharacter therefore needs an Open that returned true, and two calls must not
// overlap, since both would draw into the same pixels.
class GdiFontFace : public FontFace {
public:
    ~GdiFontFace() override {
        // GDI cannot properly delete a font or bitmap that is still selected into a context, so
        // the old objects go back in first. The null checks let this also clean up after an Open
        // that stopped halfway.
        if (dc) {
            if (oldFont) ::SelectObject(dc, oldFont);
            if (oldBitmap) ::SelectObject(dc, oldBitmap);
            ::DeleteDC(dc);
        }
        if (bitmap) ::DeleteObject(bitmap);
        if (font) ::DeleteObject(font);
    }

    bool Open(const char* family, int height, bool bold) {
        cellHeight = height;
        // A positive height asks for the height of the whole cell, a negative one would mean the
        // characters without their internal leading. Width 0 lets GDI choose the matching width.
        font = ::CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, family);
        if (!font) return false;
        dc = ::CreateCompatibleDC(nullptr);
        if (!dc) return false;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kMaxGlyphSide;
        info.bmiHeader.biHeight = -kMaxGlyphSide;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (!bitmap || !pixels) return false;
        oldBitmap = ::SelectObject(dc, bitmap);
        oldFont = ::SelectObject(dc, font);
        ::SetTextColor(dc, RGB(255, 255, 255));
        ::SetBkColor(dc, RGB(0, 0, 0));
        ::SetBkMode(dc, OPAQUE);
        TEXTMETRICA metrics{};
        // The font mapper may pick a taller face than requested: with height 12, a tmHeight of 13
        // gives 13, while 11 stays 12. The upper limit keeps every row inside the bitmap.
        if (::GetTextMetricsA(dc, &metrics)) cellHeight = std::clamp(int(metrics.tmHeight), height, kMaxGlyphSide);
        char faceName[LF_FACESIZE] = {};
        ::GetTextFaceA(dc, LF_FACESIZE, faceName);
        // GDI substitutes another face when the family is not installed, so the name comes from
        // the face actually selected.
        name = std::string("GDI ") + faceName;
        return true;
    }

    const std::string& Name() const override { return name; }

    bool RenderCharacter(uint8_t code, GlyphBitmap& glyph) override {
        char text = char(code);
        SIZE extent{};
        if (!::GetTextExtentPoint32A(dc, &text, 1, &extent)) return false;
        glyph.width = std::clamp(int(extent.cx), 0, kMaxGlyphSide);
        glyph.height = cellHeight;
        glyph.coverage.assign(size_t(glyph.width) * size_t(glyph.height), 0);
        // Clears the whole bitmap, 512 * 512 * 4 = 1048576 bytes, so nothing of the previous
        // character remains.
        std::memset(pixels, 0, size_t(kMaxGlyphSide) * kMaxGlyphSide * 4);
        ::TextOutA(dc, 0, 0, &text, 1);
        ::GdiFlush();
        // GDI batches its drawing; only after the flush are the pixels sure to be in memory.
        const auto* rows = static_cast<const uint32_t*>(pixels);
        // White on black makes the lowest byte enough to tell ink from background. The bitmap's
        // rows are 512 pixels apart, the glyph's only its width: for width 8, the pixel at x 3, y
        // 2 is read from 1027 and stored at 19.
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                if ((rows[size_t(y) * kMaxGlyphSide + size_t(x)] & 0xFF) >= 0x80)
                    glyph.coverage[size_t(y) * glyph.width + size_t(x)] = 255;
        return true;
    }

private:
    std::string name;
    HFONT font = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void* pixels = nullptr;
    HGDIOBJ oldBitmap = nullptr, oldFont = nullptr;
    int cellHeight = 0;
};

}  // namespace

bool InstalledFacesReachable() { return true; }

std::unique_ptr<FontFace> OpenFontFace(const char* family, int cellHeight, bool bold) {
    // Open relies on this range: its clamp needs a height no greater than the bitmap's side.
    if (!family || cellHeight <= 0 || cellHeight > kMaxGlyphSide) return nullptr;
    auto face = std::make_unique<GdiFontFace>();
    if (!face->Open(family, cellHeight, bold)) return nullptr;
    return face;
}

}  // namespace plat
