// ".igf" images from outside: loading any bytes must neither crash nor allocate beyond the
// input, and whatever loads must draw, cut, convert and export safely (the CompressList of a
// file is walked by the blitter).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/CImage.h"
#include "graphics/CWinGPage.h"
#include "graphics/PngExport.h"
#include "text/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryStream stream;
    if (!stream.OpenMemory(data, size, kStreamRead)) return 0;
    CImage image;
    if (!image.Load(&stream)) return 0;

    std::vector<uint8_t> rgb;
    ImageToRgb(image, nullptr, rgb);
    std::unique_ptr<CImage> part(image.GetSubImage(1, 1, 5, 4));

    static CWinGPage* page = [] {
        auto* p = new CWinGPage;
        p->Create(0, 24, 20, 16);
        return p;
    }();
    static CWinGPage* page8 = [] {
        auto* p = new CWinGPage;
        p->Create(0, 24, 20, 8);
        return p;
    }();
    CImage copy(image);
    copy.PutImage(page8, -2, 3, PUT_COMPRESSED);
    copy.PutImage(page8, 5, -1, PUT_TRANSPARENT | PUT_MIRROR_Y);
    for (uint32_t flags : {uint32_t(PUT_AUTO), uint32_t(PUT_COMPRESSED), uint32_t(PUT_TRANSPARENT | PUT_MIRROR_X)}) {
        CImage drawn(image);
        drawn.PutImage(page, -3, -2, flags);
        drawn.PutImage(page, 20, 15, flags);
    }
    CImage alpha(image);
    alpha.PutImage(page, 2, 2, PUT_ALPHA, &image);
    CImage mask(image);
    CImage source(mask.GetWidth(), mask.GetHeight(), 15);
    source.PutImage(page, -1, 0, PUT_ALPHA_MASK, &mask);
    return 0;
}
