// A drawing surface over a raw pixel buffer: adds a depth, an inclusive clip rectangle and a table
// of per-depth routines, so pixel, line, span and area operations run on any depth through one
// interface. The descriptor owns its pixels (CreateData), attaches to foreign ones (SetData), or
// views an image or a drawing page. Areas moving into a descriptor of another format convert this
// descriptor to the target's format first.
#pragma once

#include <cstdint>

#include "graphics/CImageData.h"

class CImage;
class CGfxPage;
class CPalette;

class CContextDescriptor : public CImageData {
public:
    // The per-depth routines. Coordinates reaching them are already known to lie inside both
    // buffers; values are raw pixel values of the descriptor's depth unless named colour.
    struct Routines {
        void (*putPixelRaw)(CContextDescriptor& self, int32_t x, int32_t y, uint32_t value);
        void (*hLineRaw)(CContextDescriptor& self, int32_t x1, int32_t x2, int32_t y, uint32_t value);
        uint32_t (*getPixelRgb)(const CContextDescriptor& self, int32_t x, int32_t y);
        void (*copySpan)(const CContextDescriptor& self, int32_t x, int32_t y, int32_t width, int32_t toX, int32_t toY,
                         CContextDescriptor& target);
        void (*keyedCopySpan)(const CContextDescriptor& self, int32_t x, int32_t y, int32_t width, int32_t toX,
                              int32_t toY, CContextDescriptor& target, uint32_t key);
        void (*copyPixel)(const CContextDescriptor& self, int32_t x, int32_t y, int32_t toX, int32_t toY,
                          CContextDescriptor& target);
        void (*copyPixelMasked)(const CContextDescriptor& self, int32_t x, int32_t y, int32_t toX, int32_t toY,
                                CContextDescriptor& target, uint8_t mask);
        void (*blendPixel)(CContextDescriptor& self, int32_t x, int32_t y, uint32_t value, uint32_t alpha);
        // Rectangles of the area routines are clipped already.
        void (*blendArea)(const CContextDescriptor& self, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX,
                          int32_t toY, uint32_t alpha, CContextDescriptor& target);
        void (*keyedBlendArea)(const CContextDescriptor& self, int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX,
                               int32_t toY, uint32_t alpha, uint32_t key, CContextDescriptor& target);
        void (*alphaMapBlendArea)(const CContextDescriptor& self, int32_t x, int32_t y, int32_t w, int32_t h,
                                  int32_t toX, int32_t toY, uint32_t alpha, const CContextDescriptor& map,
                                  CContextDescriptor& target);
        void (*scaledAlphaMapBlend)(const CContextDescriptor& self, int32_t sourceW, int32_t sourceH, int32_t toX,
                                    int32_t toY, int32_t toW, int32_t toH, uint32_t alpha,
                                    const CContextDescriptor& map, CContextDescriptor& target);
        void (*blendFillRect)(CContextDescriptor& self, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t value,
                              uint32_t alpha);
    };

    CContextDescriptor();
    ~CContextDescriptor() override = default;

    bool ConvertSelfTo(int32_t format, int32_t pitch = 0, bool useKey = false, uint32_t key = 0, int32_t x = 0,
                       int32_t y = 0, int32_t width = 0, int32_t height = 0) override;
    void SetData(int32_t width, int32_t height, int32_t pitch, int32_t format, void* data) override;
    bool CreateData(int32_t width, int32_t height, int32_t format, int32_t pitch = 0) override;
    // Views the image's pixels (not owned); a palette is copied for palette depths.
    virtual bool AttachImage(CImage* image, const CPalette* palette);
    // Views the page's pixels from its origin on, within its clip rectangle (not owned).
    virtual bool AttachPage(CGfxPage* page, const CPalette* palette);

    // 0x00RRGGBB to this depth's pixel value: the nearest palette index for palette depths (0
    // without a palette), packed for 15 and 16 bits, the low 24 bits for 24.
    uint32_t ColourToPixel(uint32_t colour) const;

    // Clipped to the clip rectangle; colours are 0x00RRGGBB.
    void PutPixel(int32_t x, int32_t y, uint32_t colour);
    uint32_t GetPixel(int32_t x, int32_t y) const;
    // Raw values, tested against the buffer only (not the clip rectangle).
    void PutDirectPixel(int32_t x, int32_t y, uint32_t value);
    uint32_t GetDirectPixel(int32_t x, int32_t y) const;

    // Fills the inclusive columns x1..x2 of row y with a colour, inside the clip rectangle.
    void HLineRaw(int32_t x1, int32_t x2, int32_t y, uint32_t colour);

    // Span copies between descriptors of the same depth; cut to both buffers.
    void CopySpan(int32_t x, int32_t y, int32_t width, int32_t toX, int32_t toY, CContextDescriptor& target) const;
    void KeyedCopySpan(int32_t x, int32_t y, int32_t width, int32_t toX, int32_t toY, CContextDescriptor& target,
                       uint32_t key) const;
    void CopyPixel(int32_t x, int32_t y, int32_t toX, int32_t toY, CContextDescriptor& target) const;
    void CopyPixelMasked(int32_t x, int32_t y, int32_t toX, int32_t toY, CContextDescriptor& target,
                         uint8_t mask) const;
    // Blends a raw value into one pixel with alpha 0..255, inside the buffer.
    void BlendPixel(int32_t x, int32_t y, uint32_t value, uint32_t alpha);

    // The area operations clip the source rectangle against this clip rectangle and the
    // destination against the target's, and convert this descriptor to the target's format
    // first when the two differ. A null target means this descriptor.
    void CopyArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY,
                  CContextDescriptor* target = nullptr);
    // Alpha 0..255.
    void BlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY, uint32_t alpha,
                   CContextDescriptor* target = nullptr);
    // Alpha 0..255 at 15 and 16 bits (key as a colour), 0..32 at 24 and 32 bits (key compared
    // raw: three bytes at 24 bits, the whole word at 32).
    void KeyedBlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY, uint32_t alpha,
                        uint32_t key, CContextDescriptor* target = nullptr);
    // Global alpha 0..255 times the 8-bit map read at the source coordinates.
    void AlphaMapBlendArea(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toX, int32_t toY, uint32_t alpha,
                           const CContextDescriptor& alphaMap, CContextDescriptor* target = nullptr);
    // Stretches (0, 0, sourceW, sourceH) of this descriptor onto (toX, toY, toW, toH) of the target,
    // global alpha 0..32 times an 8-bit map of this descriptor's size.
    void ScaledAlphaMapBlend(int32_t sourceW, int32_t sourceH, int32_t toX, int32_t toY, int32_t toW, int32_t toH,
                             uint32_t alpha, const CContextDescriptor& alphaMap, CContextDescriptor* target = nullptr);
    // Blends a colour (0x00RRGGBB) into the rectangle with alpha 0..255; 15 and 16 bits only.
    // Ignores the clip rectangle (the buffer still bounds it).
    void BlendFillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint32_t alpha);

    // Inclusive corners, cut to the buffer.
    void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

    bool IsClipEmpty() const { return clipEmpty; }
    int32_t GetDepth() const { return depth; }
    int32_t GetClipLeft() const { return clipLeft; }
    int32_t GetClipTop() const { return clipTop; }
    int32_t GetClipRight() const { return clipRight; }
    int32_t GetClipBottom() const { return clipBottom; }
    const Routines& GetRoutines() const { return routines; }

    // True when (x, y) lies in pixel memory this descriptor may touch.
    bool InsideBuffer(int32_t x, int32_t y) const { return x >= viewLeft && y >= viewTop && x < width && y < height; }

private:
    friend struct ContextRoutines;

    void SelectRoutines();
    void ResetClip();
    // Cuts a span to both buffers; false when nothing remains or the depths differ.
    bool SpanFits(int32_t& x, int32_t y, int32_t& w, int32_t& toX, int32_t toY, const CContextDescriptor& target) const;
    bool MatchFormat(const CContextDescriptor& target, bool logCopy);
    // Cuts a source rectangle to this clip rectangle and its destination to the target's; false
    // when nothing remains.
    bool ClipArea(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& toX, int32_t& toY,
                  const CContextDescriptor& target) const;

    bool clipEmpty = true;
    int32_t depth = 0;
    int32_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;  // inclusive
    Routines routines{};
    // First column and row backed by memory; above 0 only for a page viewed from a negative origin.
    int32_t viewLeft = 0, viewTop = 0;
};
