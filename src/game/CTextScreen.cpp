#include "game/CTextScreen.h"

#include <cstring>
#include <memory>

#include "graphics/CGfxPage.h"

const uint32_t kTextColours[16] = {
    0xFF000000, 0xFF000083, 0xFF008300, 0xFF008383, 0xFF830000, 0xFF830083, 0xFF838300, 0xFFC5C5C5,
    0xFF838383, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
};

namespace {
constexpr int kGlyphsPerRow = 64;
constexpr uint8_t kWhite = 15, kBlack = 0;
constexpr int kMaxGlyphRowBytes = 4 * kCellWidth;
// The cell no one put: page value 0, as the clear leaves it.
constexpr uint8_t kBlankGlyph[kMaxGlyphRowBytes * kCellHeight] = {};

template <int RowBytes>
void CopyRows(uint8_t* dest, ptrdiff_t pitch, const uint8_t* source) {
    for (int row = 0; row < kCellHeight; ++row) std::memcpy(dest + row * pitch, source + row * RowBytes, RowBytes);
}

// Writes the screen one pixel row at a time, left to right: the page memory is written in
// order, and each glyph row is a copy of constant size the compiler turns into vector moves.
template <int RowBytes>
void ComposeRows(uint8_t* screenTop, ptrdiff_t pitch, const uint8_t* const* cells) {
    for (int cellRow = 0; cellRow < kScreenRows; ++cellRow) {
        const uint8_t* const* row = cells + cellRow * kScreenColumns;
        for (int line = 0; line < kCellHeight; ++line) {
            uint8_t* dest = screenTop + (cellRow * kCellHeight + line) * pitch;
            const int offset = line * RowBytes;
            for (int x = 0; x < kScreenColumns; ++x) std::memcpy(dest + x * RowBytes, row[x] + offset, RowBytes);
        }
    }
}

}  // namespace

size_t CTextScreen::CachedGlyphs(int depth) const {
    auto it = cache.find(depth);
    if (it == cache.end()) return 0;
    size_t count = 0;
    for (const auto& pair : it->second)
        if (pair)
            for (const auto& glyph : *pair) count += glyph != nullptr;
    return count;
}

int CTextScreen::GlyphRowBytes(int depth) {
    switch (depth) {
    case 8: return kCellWidth;
    case 15:
    case 16: return 2 * kCellWidth;
    case 24: return 3 * kCellWidth;
    case 32: return 4 * kCellWidth;
    default: return 0;
    }
}

void CTextScreen::SetPage(CGfxPage* target) {
    if (framing && target != page) EndFrame();
    page = target;
}

CImage* CTextScreen::Glyph(uint8_t c, uint8_t fg, uint8_t bg) {
    if (page->GetDepth() != cachedDepth) {
        cachedDepth = page->GetDepth();
        glyphs = &cache[cachedDepth];
    }
    uint32_t key = Key(c, fg, bg);
    const std::unique_ptr<PairGlyphs>& pair = (*glyphs)[key >> 8];
    CImage* glyph = pair ? (*pair)[c].get() : nullptr;
    return glyph ? glyph : MakeGlyph(key, c, fg, bg);
}

CImage* CTextScreen::MakeGlyph(uint32_t key, uint8_t c, uint8_t fg, uint8_t bg) {
    std::unique_ptr<CImage> glyph(
        font.GetSubImage((c % kGlyphsPerRow) * kCellWidth, (c / kGlyphsPerRow) * kCellHeight, kCellWidth, kCellHeight));
    if (!glyph) return nullptr;
    glyph->Convert(page->GetDepth(), nullptr);
    if (!(fg == kWhite && bg == kBlack)) {
        uint32_t fore = page->ColourToPixel(kTextColours[fg & 15] & 0xFFFFFF);
        uint32_t back = page->ColourToPixel(kTextColours[bg & 15] & 0xFFFFFF);
        for (uint32_t x = 0; x < uint32_t(kCellWidth); ++x)
            for (uint32_t y = 0; y < uint32_t(kCellHeight); ++y)
                glyph->SetPixel(x, y, glyph->GetPixel(x, y) != 0 ? fore : back);
    }
    std::unique_ptr<PairGlyphs>& pair = (*glyphs)[key >> 8];
    if (!pair) pair = std::make_unique<PairGlyphs>();
    (*pair)[c] = std::move(glyph);
    return (*pair)[c].get();
}

bool CTextScreen::CopyCell(const CImage& glyph, int left, int top) {
    // A cell wholly inside the clip rectangle of a page that needs no lock is a plain copy of
    // its rows: the same pixels PutImage would write, without its general clipping.
    int rowBytes = GlyphRowBytes(glyph.GetDepth());
    if (rowBytes == 0 || page->NeedsLock() || !page->GetBits() || glyph.GetDepth() != page->GetDepth() ||
        glyph.GetCompressList() || int(glyph.LineBytes()) != rowBytes || left < page->GetClipLeft() ||
        top < page->GetClipTop() || left + kCellWidth - 1 > page->GetClipRight() ||
        top + kCellHeight - 1 > page->GetClipBottom())
        return false;
    const ptrdiff_t pitch = page->GetPitch();
    uint8_t* dest = page->GetBits() + ptrdiff_t(top) * pitch + ptrdiff_t(left) * (rowBytes / kCellWidth);
    const uint8_t* source = glyph.GetData();
    // Constant sizes let the compiler copy each row with a few vector moves.
    switch (rowBytes) {
    case 2 * kCellWidth: CopyRows<2 * kCellWidth>(dest, pitch, source); break;
    case 4 * kCellWidth: CopyRows<4 * kCellWidth>(dest, pitch, source); break;
    case 3 * kCellWidth: CopyRows<3 * kCellWidth>(dest, pitch, source); break;
    default: CopyRows<kCellWidth>(dest, pitch, source); break;
    }
    return true;
}

void CTextScreen::BeginFrame() {
    if (framing) EndFrame();
    if (!page) return;
    const int width = page->GetWidth(), height = page->GetHeight();
    const int left = page->GetOriginX(), top = page->GetOriginY();
    const int right = left + kScreenColumns * kCellWidth - 1, bottom = top + kScreenRows * kCellHeight - 1;
    const int rowBytes = GlyphRowBytes(page->GetDepth());
    if (rowBytes == 0 || page->NeedsLock() || !page->GetBits() || left < page->GetClipLeft() ||
        top < page->GetClipTop() || right > page->GetClipRight() || bottom > page->GetClipBottom()) {
        page->FillRect(0, 0, width, height, 0, true);
        return;
    }
    // Clear what lies around the screen (the bands of the full-screen page); the screen's
    // own pixels are all written by EndFrame.
    if (top > 0) page->FillRect(0, 0, width - 1, top - 1, 0, true);
    if (bottom + 1 < height) page->FillRect(0, bottom + 1, width - 1, height - 1, 0, true);
    if (left > 0) page->FillRect(0, top, left - 1, bottom, 0, true);
    if (right + 1 < width) page->FillRect(right + 1, top, width - 1, bottom, 0, true);
    framing = true;
    frameOriginX = left;
    frameOriginY = top;
    frameRowBytes = rowBytes;
    frameCells.fill(kBlankGlyph);
}

void CTextScreen::EndFrame() {
    if (!framing) return;
    framing = false;
    const ptrdiff_t pitch = page->GetPitch();
    uint8_t* screenTop = page->GetBits() + ptrdiff_t(frameOriginY) * pitch +
                         ptrdiff_t(frameOriginX) * (frameRowBytes / kCellWidth);
    switch (frameRowBytes) {
    case 2 * kCellWidth: ComposeRows<2 * kCellWidth>(screenTop, pitch, frameCells.data()); break;
    case 4 * kCellWidth: ComposeRows<4 * kCellWidth>(screenTop, pitch, frameCells.data()); break;
    case 3 * kCellWidth: ComposeRows<3 * kCellWidth>(screenTop, pitch, frameCells.data()); break;
    default: ComposeRows<kCellWidth>(screenTop, pitch, frameCells.data()); break;
    }
}

void CTextScreen::PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) {
    if (!page) return;
    CImage* glyph = Glyph(c, fg, bg);
    if (!glyph) return;
    if (framing) {
        bool sameOrigin = page->GetOriginX() == frameOriginX && page->GetOriginY() == frameOriginY;
        bool onScreen = unsigned(x) < unsigned(kScreenColumns) && unsigned(y) < unsigned(kScreenRows);
        if (sameOrigin && onScreen && glyph->GetDepth() == page->GetDepth() && !glyph->GetCompressList() &&
            int(glyph->LineBytes()) == frameRowBytes) {
            frameCells[size_t(y * kScreenColumns + x)] = glyph->GetData();
            return;
        }
        // A cell that cannot wait for the frame's end is drawn now, on top of the cells noted
        // so far; cells off the screen never overlap them.
        if (!sameOrigin || onScreen) EndFrame();
    }
    int left = x * kCellWidth + page->GetOriginX(), top = y * kCellHeight + page->GetOriginY();
    if (!CopyCell(*glyph, left, top)) glyph->PutImage(page, x * kCellWidth, y * kCellHeight, PUT_AUTO);
}
