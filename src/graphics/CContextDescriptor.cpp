#include "graphics/CContextDescriptor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"
#include "graphics/ContextRoutines.h"
#include "graphics/PixelMix.h"

using pixel::kMaxAlpha;

// Gives the table a defined content from the start, before a buffer is created or attached.
CContextDescriptor::CContextDescriptor() { SelectRoutines(); }

// Derives the table, minPitch and pitch from depth and width, so both must be current when it is
// called.
void CContextDescriptor::SelectRoutines() {
    routines = ContextRoutines::ForDepth(depth);
    minPitch = MinPitchForDepth(depth, width);
    // A wider pitch (a page's padded rows, an explicit pitch) is kept: the rows lie that far apart.
    pitch = std::max(pitch, minPitch);
}

// The right and bottom edges are the last column and row, not one past them: a width of 80 gives
// 79. A width of 0 gives -1, and no column passes the clip test.
void CContextDescriptor::ResetClip() {
    clipLeft = 0;
    clipTop = 0;
    clipRight = width - 1;
    clipBottom = height - 1;
}

bool CContextDescriptor::CreateData(int32_t newWidth, int32_t newHeight, int32_t newFormat, int32_t newPitch) {
    bool ok = CImageData::CreateData(newWidth, newHeight, newFormat, newPitch);
    // The depth is taken from the new format before SelectRoutines uses it. Depth, clip and table
    // are refreshed even when the allocation failed, so they agree with the base class in either
    // case; the result is reported at the end.
    depth = BitsPerPixel();
    viewLeft = viewTop = 0;
    ResetClip();
    clipEmpty = false;
    SelectRoutines();
    return ok;
}

void CContextDescriptor::SetData(int32_t newWidth, int32_t newHeight, int32_t newPitch, int32_t newFormat,
                                 void* newData) {
    CImageData::SetData(newWidth, newHeight, newPitch, newFormat, newData);
    depth = BitsPerPixel();
    viewLeft = viewTop = 0;
    ResetClip();
    clipEmpty = false;
    SelectRoutines();
    // Has to come last: SelectRoutines raises the pitch to at least minPitch, which would replace
    // a smaller or negative one. A non-zero pitch from the caller is thus kept exactly as given.
    if (newPitch != 0) pitch = newPitch;
}

bool CContextDescriptor::ConvertSelfTo(int32_t newFormat, int32_t newPitch, bool useKey, uint32_t key, int32_t x,
                                       int32_t y, int32_t newWidth, int32_t newHeight) {
    if (viewLeft > 0 || viewTop > 0) {
        // A view from a negative page origin has rows and columns without memory behind them.
        LogInfo("CContextDescriptor::ConvertSelfTo view starts outside its page (%d,%d)", viewLeft, viewTop);
        return false;
    }
    // Whatever the result, depth, table and clip are then brought in line with the format and size
    // the buffer has now. The left and top clip edges keep their values.
    bool ok = CImageData::ConvertSelfTo(newFormat, newPitch, useKey, key, x, y, newWidth, newHeight);
    depth = BitsPerPixel();
    clipEmpty = false;
    SelectRoutines();
    // The converted block may be smaller than the old view; the clip rectangle must stay inside it.
    clipRight = std::min(clipRight, width - 1);
    clipBottom = std::min(clipBottom, height - 1);
    return ok;
}

// The rectangle is cut to the part of the view that has memory. One lying wholly outside is stored
// with its edges crossed: with width 80, columns 100 to 120 become left 100 and right 79, and no
// column passes the tests.
void CContextDescriptor::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    clipLeft = std::max(left, viewLeft);
    clipTop = std::max(top, viewTop);
    clipRight = std::min(right, width - 1);
    clipBottom = std::min(bottom, height - 1);
}

uint32_t CContextDescriptor::ColourToPixel(uint32_t colour) const {
    switch (depth) {
    case 1:
    case 4:
    case 8: return palette ? palette->FindColor(colour) : 0;
    case 15: return PackRgb15(colour);
    case 16: return PackRgb16(colour);
    case 24: return colour & 0xFFFFFF;
    default: return colour;
    }
}

// Takes a colour and respects the clip rectangle, unlike PutDirectPixel, which stores a raw value
// and checks only the buffer.
void CContextDescriptor::PutPixel(int32_t x, int32_t y, uint32_t colour) {
    if (!data || clipEmpty || !routines.putPixelRaw) return;
    if (x < clipLeft || x > clipRight || y < clipTop || y > clipBottom) return;
    routines.putPixelRaw(*this, x, y, ColourToPixel(colour));
}

// Clipped like PutPixel, so a pixel outside the clip rectangle reads as 0 even if memory exists
// there. A caller cannot tell that from black.
uint32_t CContextDescriptor::GetPixel(int32_t x, int32_t y) const {
    if (!data || clipEmpty || !routines.getPixelRgb) return 0;
    if (x < clipLeft || x > clipRight || y < clipTop || y > clipBottom) return 0;
    return routines.getPixelRgb(*this, x, y);
}

void CContextDescriptor::PutDirectPixel(int32_t x, int32_t y, uint32_t value) {
    if (!IsKnownDepth(unsigned(depth))) {
        LogInfo("CContextDescriptor::PutDirectPixel unsupported depth %d\n", depth);
        return;
    }
    if (!data || !InsideBuffer(x, y)) return;
    routines.putPixelRaw(*this, x, y, value);
}

uint32_t CContextDescriptor::GetDirectPixel(int32_t x, int32_t y) const {
    switch (depth) {
    case 1: return data && InsideBuffer(x, y) ? ContextRoutines::Load<1>(*this, x, y) : 0;
    case 4: return data && InsideBuffer(x, y) ? ContextRoutines::Load<4>(*this, x, y) : 0;
    case 8: return data && InsideBuffer(x, y) ? ContextRoutines::Load<8>(*this, x, y) : 0;
    case 15:
    case 16: return data && InsideBuffer(x, y) ? ContextRoutines::Load<16>(*this, x, y) : 0;
    case 24: return data && InsideBuffer(x, y) ? ContextRoutines::Load<24>(*this, x, y) : 0;
    case 32: return data && InsideBuffer(x, y) ? ContextRoutines::Load<32>(*this, x, y) : 0;
    default: LogInfo("CContextDescriptor::GetDirectPixel unsupported depth %d\n", depth); return 0;
    }
}

void CContextDescriptor::HLineRaw(int32_t x1, int32_t x2, int32_t y, uint32_t colour) {
    if (!data || clipEmpty || !routines.hLineRaw) return;
    if (x1 > x2) std::swap(x1, x2);
    // Lines wholly outside must leave before the clamping: with a clip of 0 to 79, columns 90 to
    // 95 would be clamped to 90 to 79, and the routine would compute a negative length.
    if (y < clipTop || y > clipBottom || x2 < clipLeft || x1 > clipRight) return;
    routines.hLineRaw(*this, std::max(x1, clipLeft), std::min(x2, clipRight), y, ColourToPixel(colour));
}

namespace {
// Cuts a span to the columns [low, high) of its source and [toLow, toHigh) of its destination;
// false when nothing remains.
bool CutSpan(int32_t& x, int32_t& w, int32_t& toX, int32_t low, int32_t high, int32_t toLow, int32_t toHigh) {
    // cut is the number of pixels dropped at the left, end the offset after the last one kept. For
    // x = -3, w = 10, toX = 2, source columns 0 to 79 and target columns 0 to 7, cut is 3 and end
    // is 6, leaving x = 0, toX = 5, w = 3. The sums are 64-bit so large widths cannot overflow.
    int64_t cut = std::max<int64_t>({0, int64_t(low) - x, int64_t(toLow) - toX});
    int64_t end = std::min<int64_t>({w, int64_t(high) - x, int64_t(toHigh) - toX});
    // Also catches a width of zero or less, because end is at most w and cut at least 0.
    if (cut >= end) return false;
    x += int32_t(cut);
    toX += int32_t(cut);
    w = int32_t(end - cut);
    return true;
}
}  // namespace

bool CContextDescriptor::SpanFits(int32_t& x, int32_t y, int32_t& w, int32_t& toX, int32_t toY,
                                  const CContextDescriptor& target) const {
    // Unlike the area operations, spans are not converted: different depths are refused. The cut
    // that follows uses the buffers' bounds, not their clip rectangles.
    if (!data || !target.data || depth != target.depth) return false;
    if (y < viewTop || y >= height || toY < target.viewTop || toY >= target.height) return false;
    return CutSpan(x, w, toX, viewLeft, width, target.viewLeft, target.width);
}

void CContextDescriptor::CopySpan(int32_t x, int32_t y, int32_t w, int32_t toX, int32_t toY,
                                  CContextDescriptor& target) const {
    if (routines.copySpan && SpanFits(x, y, w, toX, toY, target)) routines.copySpan(*this, x, y, w, toX, toY, target);
}

void CContextDescriptor::KeyedCopySpan(int32_t x, int32_t y, int32_t w, int32_t toX, int32_t toY,
                                       CContextDescriptor& target, uint32_t key) const {
    // The key is compared with stored pixel values, so a caller holding a colour has to convert it
    // with ColourToPixel first.
    if (routines.keyedCopySpan && SpanFits(x, y, w, toX, toY, target))
        routines.keyedCopySpan(*this, x, y, w, toX, toY, target, key);
}

void CContextDescriptor::CopyPixel(int32_t x, int32_t y, int32_t toX, int32_t toY, CContextDescriptor& target) const {
    // Single pixels follow the rules of spans: equal depths, both positions inside their buffers,
    // no clip rectangle.
    if (!data || !target.data || depth != target.depth || !routines.copyPixel) return;
    if (!InsideBuffer(x, y) || !target.InsideBuffer(toX, toY)) return;
    routines.copyPixel(*this, x, y, toX, toY, target);
}

void CContextDescriptor::CopyPixelMasked(int32_t x, int32_t y, int32_t toX, int32_t toY, CContextDescriptor& target,
                                         uint8_t mask) const {
    if (!data || !target.data || depth != target.depth || !routines.copyPixelMasked) return;
    if (!InsideBuffer(x, y) || !target.InsideBuffer(toX, toY)) return;
    routines.copyPixelMasked(*this, x, y, toX, toY, target, mask);
}

void CContextDescriptor::BlendPixel(int32_t x, int32_t y, uint32_t value, uint32_t alpha) {
    if (!data || !routines.blendPixel || !InsideBuffer(x, y)) return;
    // value is a raw pixel of this depth. Alpha is capped because Mix255 computes 255 - a without
    // a sign.
    routines.blendPixel(*this, x, y, value, std::min(alpha, kMaxAlpha));
}

bool CContextDescriptor::MatchFormat(const CContextDescriptor& target, bool logCopy) {
    if (format == target.format) return true;
    if (logCopy) LogInfo("CContextDescriptor::CopyArea  Format not matching  (%d != %d)", format, target.format);
    // The source is converted, not the target, and it stays converted. Later copies to targets of
    // that format return at the first line, but the source no longer has its former format.
    if (!ConvertSelfTo(target.format)) {
        if (logCopy) LogInfo("CopyArea: ConvertSelfTo failed");
        return false;
    }
    if (logCopy)
        LogInfo("CopyArea - %x (%d,%d) Converted To %d!", unsigned(reinterpret_cast<uintptr_t>(this)), width, height,
                depth);
    return true;
}

bool CContextDescriptor::ClipArea(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& toX, int32_t& toY,
                                  const CContextDescriptor& target) const {
    if (!data || !target.data || clipEmpty || target.clipEmpty) return false;
    // 64-bit edges, so huge sizes cannot wrap around.
    int64_t sx = x, sy = y, dx = toX, dy = toY, sw = w, sh = h;
    // Cutting the near edge moves both rectangles by the same amount, so a source pixel stays
    // paired with its target pixel. With x = -5, w = 20, toX = 70, source clip 0 to 99 and target
    // clip 0 to 79, this gives sx = 0, dx = 75 and sw = 15; the target's far edge then cuts sw to
    // 5.
    auto cutLow = [](int64_t& pos, int64_t& other, int64_t& size, int64_t low) {
        if (pos < low) {
            other += low - pos;
            size -= low - pos;
            pos = low;
        }
    };
    // The far edge only shortens the size, so the other rectangle needs no change. Clip edges are
    // inclusive, hence the 1 in both expressions.
    auto cutHigh = [](int64_t pos, int64_t& size, int64_t high) {
        if (pos + size - 1 > high) size = high - pos + 1;
    };
    cutLow(sx, dx, sw, clipLeft);
    cutLow(sy, dy, sh, clipTop);
    cutHigh(sx, sw, clipRight);
    cutHigh(sy, sh, clipBottom);
    if (sw <= 0 || sh <= 0) return false;
    cutLow(dx, sx, sw, target.clipLeft);
    cutLow(dy, sy, sh, target.clipTop);
    cutHigh(dx, sw, target.clipRight);
    cutHigh(dy, sh, target.clipBottom);
    if (sw <= 0 || sh <= 0) return false;
    // Written back only when something remains, so the arguments are unchanged after false. By now
    // both rectangles lie inside their clip edges and fit 32 bits again.
    x = int32_t(sx), y = int32_t(sy), toX = int32_t(dx), toY = int32_t(dy), w = int32_t(sw), h = int32_t(sh);
    return true;
}

void CContextDescriptor::CopyArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                  CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    // Conversion comes before clipping, because ConvertSelfTo can replace the buffer and pull in
    // the clip rectangle that ClipArea is about to use.
    if (!MatchFormat(t, true) || clipEmpty) return;
    if (!ClipArea(x, y, w, h, toX, toY, t) || !routines.copySpan) return;
    // Within one buffer a copy downwards runs bottom-up, so no row is overwritten before it is read.
    if (&t == this && toY > y) {
        // This order deals with overlapping rows; overlap within one row is left to copySpan,
        // which handles source and target in the same row.
        for (int32_t row = h - 1; row >= 0; --row) routines.copySpan(*this, x, y + row, w, toX, toY + row, t);
    } else {
        for (int32_t row = 0; row < h; ++row) routines.copySpan(*this, x, y + row, w, toX, toY + row, t);
    }
}

void CContextDescriptor::BlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY, uint32_t alpha,
                                   CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    if (alpha == 0) return;
    if (alpha >= kMaxAlpha) {
        CopyArea(x, y, w, h, toX, toY, &t);
        return;
    }
    if (!MatchFormat(t, false) || !ClipArea(x, y, w, h, toX, toY, t)) return;
    routines.blendArea(*this, x, y, w, h, toX, toY, alpha, t);
}

void CContextDescriptor::KeyedBlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                        uint32_t alpha, uint32_t key, CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    // Alpha is passed on uncapped because its scale depends on the depth; the routine limits it
    // itself.
    if (!MatchFormat(t, false) || !routines.keyedBlendArea || !ClipArea(x, y, w, h, toX, toY, t)) return;
    routines.keyedBlendArea(*this, x, y, w, h, toX, toY, alpha, key, t);
}

void CContextDescriptor::AlphaMapBlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                                           uint32_t alpha, const CContextDescriptor& alphaMap,
                                           CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    // The map is checked before MatchFormat, so an unsuitable one does not cost the source its
    // format. It is not clipped here: the routine skips the cells it lacks.
    if (alphaMap.depth != 8 || !alphaMap.data) return;
    if (!MatchFormat(t, false) || !routines.alphaMapBlendArea || !ClipArea(x, y, w, h, toX, toY, t)) return;
    routines.alphaMapBlendArea(*this, x, y, w, h, toX, toY, std::min(alpha, kMaxAlpha), alphaMap, t);
}

void CContextDescriptor::ScaledAlphaMapBlend(int32_t sourceW, int32_t sourceH, int32_t toX, int32_t toY, int32_t toW,
                                             int32_t toH, uint32_t alpha, const CContextDescriptor& alphaMap,
                                             CContextDescriptor* target) {
    CContextDescriptor& t = target ? *target : *this;
    if (!data || !t.data) return;
    // The routine tests a position against the source only and then reads the map at the same
    // place, so both must have the same size.
    if (alphaMap.depth != 8 || !alphaMap.data || alphaMap.width != width || alphaMap.height != height) return;
    // For the same reason the map's memory must begin no later than the source's in both
    // directions.
    if (alphaMap.viewLeft > viewLeft || alphaMap.viewTop > viewTop) return;
    // The target sizes are divisors for the steps. A source size of 0 is accepted: its step is 0,
    // and the target repeats the first column or row.
    if (toW <= 0 || toH <= 0 || sourceW < 0 || sourceH < 0) return;
    if (!MatchFormat(t, false) || !routines.scaledAlphaMapBlend) return;
    // Tested again because MatchFormat may have converted the source and changed its data and clip
    // state.
    if (!data || !t.data || clipEmpty || t.clipEmpty) return;
    routines.scaledAlphaMapBlend(*this, sourceW, sourceH, toX, toY, toW, toH, alpha, alphaMap, t);
}

void CContextDescriptor::BlendFillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint32_t alpha) {
    if (!data || clipEmpty || !routines.blendFillRect || !routines.blendPixel) return;
    // Not clipped to the clip rectangle, but never past the buffer.
    int64_t left = std::max<int64_t>(x, viewLeft), top = std::max<int64_t>(y, viewTop);
    // The far edges are exclusive and computed in 64 bits, so x + w cannot overflow. Cutting to
    // the view keeps the fill off cells of a shifted page that have no memory.
    int64_t right = std::min<int64_t>(int64_t(x) + w, width), bottom = std::min<int64_t>(int64_t(y) + h, height);
    if (left >= right || top >= bottom) return;
    routines.blendFillRect(*this, int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top),
                           ColourToPixel(colour), std::min(alpha, kMaxAlpha));
}
