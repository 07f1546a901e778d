// How a descriptor views an image or a page: their memory, palette, clip and origin.
#include <algorithm>

#include "graphics/CContextDescriptor.h"
#include "graphics/CGfxPage.h"
#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "graphics/ChannelRules.h"
#include "graphics/ContextRoutines.h"

bool CContextDescriptor::AttachImage(CImage* image, const CPalette* newPalette) {
    if (!image || !image->GetData()) return false;
    const int32_t imageDepth = image->GetDepth();
    const int32_t imageFormat = FormatFromDepth(imageDepth);
    // Image rows are packed: the pitch is the image's line length.
    SetData(image->GetWidth(), image->GetHeight(), int32_t(image->LineBytes()), imageFormat, image->GetData());
    ReplacePalette(imageDepth <= 8 && newPalette ? new CPalette(*newPalette) : nullptr);
    if (image->GetCompressList()) {
        uint32_t key = image->GetColourKey();
        if (imageDepth <= 8) {
            colourKey = palette && key < palette->GetSize() ? palette->GetRgb(key) : 0;
        } else if (imageDepth == 15) {
            colourKey = Rgb15ToRgb(key);
        } else if (imageDepth == 16) {
            colourKey = Rgb16ToRgb(key);
        } else {
            colourKey = key & 0xFFFFFF;
        }
    }
    return true;
}

bool CContextDescriptor::AttachPage(CGfxPage* page, const CPalette* newPalette) {
    if (!page || !page->GetBits()) return false;
    const int32_t pageWidth = page->GetWidth(), pageHeight = page->GetHeight();
    SetData(pageWidth, pageHeight, page->GetPitch(), FormatFromDepth(page->GetDepth()), page->GetBits());
    ReplacePalette(page->GetDepth() <= 8 && newPalette ? new CPalette(*newPalette) : nullptr);
    clipLeft = page->GetClipLeft();
    clipTop = page->GetClipTop();
    clipRight = page->GetClipRight();
    clipBottom = page->GetClipBottom();

    const int32_t originX = page->GetOriginX(), originY = page->GetOriginY();
    if (originX == 0 && originY == 0) return true;
    if (int64_t(originY) + height < clipTop || int64_t(originX) + width < clipLeft) {
        clipEmpty = true;
        return true;
    }
    // The view from the origin: descriptor (0, 0) is page (originX, originY).
    // A 15-bit pixel takes two bytes like a 16-bit one; only the packed depths count in bits.
    const int bits = int(BitsPerPixel()), bytes = WholePixelBytes(bits);
    data += int64_t(originY) * pitch + (bytes ? int64_t(originX) * bytes : int64_t(originX) * bits / 8);
    clipLeft = std::max(clipLeft - originX, 0);
    clipTop = std::max(clipTop - originY, 0);
    clipRight -= originX;
    clipBottom -= originY;
    if (int64_t(originY) + height >= pageHeight) {
        height = pageHeight - originY;
        if (clipBottom >= height) clipBottom = clipTop + height - 1;
    }
    if (int64_t(originX) + width >= pageWidth) {
        width = pageWidth - originX;
        if (clipRight >= width) clipRight = clipLeft + width - 1;
    }
    // A negative origin puts the page's first rows and columns at (-originX, -originY): the view
    // then reaches up to the page's far edges, and what lies before the page has no memory.
    if (originX < 0) width = pageWidth - originX;
    if (originY < 0) height = pageHeight - originY;
    viewLeft = std::max(-originX, 0);
    viewTop = std::max(-originY, 0);
    clipLeft = std::max(clipLeft, viewLeft);
    clipTop = std::max(clipTop, viewTop);
    clipRight = std::min(clipRight, width - 1);
    clipBottom = std::min(clipBottom, height - 1);
    if (width <= 0 || height <= 0 || clipLeft > clipRight || clipTop > clipBottom) clipEmpty = true;
    minPitch = MinPitchForDepth(depth, std::max(width, 0));
    return true;
}
