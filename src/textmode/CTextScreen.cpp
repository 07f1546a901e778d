#include "textmode/CTextScreen.h"

#include <algorithm>
#include <memory>

#include "graphics/CGfxPage.h"
#include "textmode/CellComposer.h"

const uint32_t kTextColours[16] = {
    0xFF000000, 0xFF000083, 0xFF008300, 0xFF008383, 0xFF830000, 0xFF830083, 0xFF838300, 0xFFC5C5C5,
    0xFF838383, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
};

namespace {
constexpr int kGlyphsPerRow = 64;
constexpr uint8_t kWhite = 15, kBlack = 0;
}  // namespace

size_t CTextScreen::CachedGlyphs(int depth) const {
    auto it = cache.find(depth);
    if (it == cache.end()) return 0;
    size_t count = 0;
    for (const auto& pair : it->second)
        if (pair)
            for (const CachedGlyph& glyph : *pair) count += glyph.image != nullptr;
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

void CTextScreen::SelectCache() {
    if (page->GetDepth() == cachedDepth) return;
    cachedDepth = page->GetDepth();
    glyphs = &cache[cachedDepth];
}

const CTextScreen::CachedGlyph* CTextScreen::Glyph(uint8_t c, uint8_t fg, uint8_t bg) {
    SelectCache();
    uint32_t key = Key(c, fg, bg);
    const PairGlyphs* pair = (*glyphs)[key >> 8].get();
    if (pair && (*pair)[c].image) return &(*pair)[c];
    return MakeGlyph(key, c, fg, bg);
}

const CTextScreen::CachedGlyph* CTextScreen::MakeGlyph(uint32_t key, uint8_t c, uint8_t fg, uint8_t bg) {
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
    if (!pair) {
        pair = std::make_unique<PairGlyphs>();
        framePairs[key >> 8] = pair.get();
    }
    CachedGlyph& entry = (*pair)[c];
    int rowBytes = GlyphRowBytes(page->GetDepth());
    bool copyable = rowBytes > 0 && glyph->GetDepth() == page->GetDepth() && !glyph->GetCompressList() &&
                    int(glyph->LineBytes()) == rowBytes;
    entry.image = std::move(glyph);
    entry.rows = copyable ? entry.image->GetData() : nullptr;
    return &entry;
}

bool CTextScreen::CopyCell(const CachedGlyph& glyph, int left, int top) {
    // A cell wholly inside the clip rectangle of a page that needs no lock is a plain copy of
    // its rows: the same pixels PutImage would write, without its general clipping.
    if (!glyph.rows || page->NeedsLock() || !page->GetBits() || left < page->GetClipLeft() ||
        top < page->GetClipTop() || left + kCellWidth - 1 > page->GetClipRight() ||
        top + kCellHeight - 1 > page->GetClipBottom())
        return false;
    const int rowBytes = GlyphRowBytes(page->GetDepth());
    const ptrdiff_t pitch = page->GetPitch();
    uint8_t* dest = page->GetBits() + ptrdiff_t(top) * pitch + ptrdiff_t(left) * (rowBytes / kCellWidth);
    CopyGlyph(dest, pitch, rowBytes, glyph.rows);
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
    SelectCache();
    framing = true;
    frameOriginX = left;
    frameOriginY = top;
    frameRowBytes = rowBytes;
    frameRowsPut.fill(false);
    for (int i = 0; i < kColourPairs; ++i) framePairs[size_t(i)] = (*glyphs)[size_t(i)].get();
}

void CTextScreen::EndFrame() {
    if (!framing) return;
    framing = false;
    const ptrdiff_t pitch = page->GetPitch();
    uint8_t* screenTop =
        page->GetBits() + ptrdiff_t(frameOriginY) * pitch + ptrdiff_t(frameOriginX) * (frameRowBytes / kCellWidth);
    ComposeCells(screenTop, pitch, frameRowBytes, frameCells.data(), frameRowsPut.data());
}

void CTextScreen::StartFrameRow(int y) {
    frameRowsPut[size_t(y)] = true;
    std::fill_n(frameCells.begin() + y * kScreenColumns, kScreenColumns, nullptr);
}

void CTextScreen::PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) {
    // The way of nearly every cell of a frame: a glyph made before, noted for the frame's end.
    // Kept small so that it needs no stack frame; everything else is PutCellNow.
    if (framing && unsigned(x) < unsigned(kScreenColumns) && unsigned(y) < unsigned(kScreenRows) &&
        page->GetOriginX() == frameOriginX && page->GetOriginY() == frameOriginY) {
        const PairGlyphs* pair = framePairs[(bg & 15u) | (fg & 15u) << 4];
        const uint8_t* rows = pair ? (*pair)[c].rows : nullptr;
        if (rows) {
            NoteCell(x, y, rows);
            return;
        }
    }
    PutCellNow(x, y, c, fg, bg);
}

static_assert(kScreenRows <= 32, "a block's rows are kept as bits of a 32-bit mask");

void CTextScreen::PutBlock(int x0, int y0, int columns, int rows, const TextCell* looks, int lookCount,
                           const uint8_t* lookOf) {
    if (columns <= 0 || rows <= 0) return;  // no cell (and lookOf may be null)
    // A block wholly on the frame's screen: each look's glyph found (or made) once, then every
    // cell only notes its look's rows.
    bool fast = framing && x0 >= 0 && y0 >= 0 && columns <= kScreenColumns - x0 && rows <= kScreenRows - y0 &&
                lookCount >= 0 && lookCount <= kNoLook && page->GetOriginX() == frameOriginX &&
                page->GetOriginY() == frameOriginY;
    std::array<const uint8_t*, kNoLook> lookRows{};  // an index past lookCount shows page value 0
    for (int look = 0; fast && look < lookCount; ++look) {
        const CachedGlyph* glyph = Glyph(looks[look].c, looks[look].fg, looks[look].bg);
        lookRows[size_t(look)] = glyph ? glyph->rows : nullptr;
        fast = lookRows[size_t(look)] != nullptr;  // a glyph that cannot be noted goes cell by cell
    }
    if (!fast) {
        ITextScreen::PutBlock(x0, y0, columns, rows, looks, lookCount, lookOf);
        return;
    }
    // The block's rows start here unless a put started them before; those that get no cell
    // are given back, so that the frame clears them whole.
    uint32_t started = 0, filled = 0;
    for (int y = 0; y < rows; ++y)
        if (!frameRowsPut[size_t(y0 + y)]) {
            StartFrameRow(y0 + y);
            started |= 1u << y;
        }
    // Row by row, so that the noted cells are written in order; the looks are read across.
    for (int y = 0; y < rows; ++y) {
        const uint8_t* look = lookOf + y;
        const uint8_t** dest = frameCells.data() + (y0 + y) * kScreenColumns + x0;
        bool any = false;
        for (int x = 0; x < columns; ++x, look += rows)
            if (*look != kNoLook) {
                dest[x] = lookRows[*look];
                any = true;
            }
        filled |= uint32_t(any) << y;
    }
    for (int y = 0; y < rows; ++y)
        if (started & ~filled & (1u << y)) frameRowsPut[size_t(y0 + y)] = false;
}

void CTextScreen::PutCellNow(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) {
    if (!page) return;
    const CachedGlyph* glyph = Glyph(c, fg, bg);
    if (!glyph) return;
    if (framing) {
        const bool onScreen = unsigned(x) < unsigned(kScreenColumns) && unsigned(y) < unsigned(kScreenRows);
        const bool sameOrigin = page->GetOriginX() == frameOriginX && page->GetOriginY() == frameOriginY;
        if (sameOrigin && onScreen && glyph->rows) {  // a glyph just made
            NoteCell(x, y, glyph->rows);
            return;
        }
        // A cell that cannot wait for the frame's end is drawn now, on top of the cells noted
        // so far; cells off the screen never overlap them.
        if (!sameOrigin || onScreen) EndFrame();
    }
    int left = x * kCellWidth + page->GetOriginX(), top = y * kCellHeight + page->GetOriginY();
    if (!CopyCell(*glyph, left, top)) glyph->image->PutImage(page, x * kCellWidth, y * kCellHeight, PUT_AUTO);
}
