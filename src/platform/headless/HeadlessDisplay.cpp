// The headless display keeps what was presented, so tests can read the pictures.
#include <cstring>
#include <vector>

#include "platform/DisplayBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessControls.h"

namespace plat::headless {
namespace {

struct DisplayState {
    // frame.bits points into frameBits, so the two change together, in Keep and in ResetDisplay.
    Frame frame;
    std::vector<uint8_t> frameBits;
    bool allow16 = true, allow24 = true, allow32 = true;
    int layout16 = 16;
    HWND fullscreenWindow = 0;
    // Held here and not in the surface, so that LoseFullscreen can set it without having the
    // surface at hand.
    bool lost = false;
};

DisplayState& D() {
    static DisplayState state;
    return state;
}

// Copies the picture, so the caller may reuse its buffer at once. Whole rows are read, padding
// included: a pitch of 1280 and a height of 480 take 614,400 bytes from bits.
void Keep(const void* bits, const PixelFormat& format, const uint32_t* palette) {
    DisplayState& d = D();
    d.frameBits.assign(static_cast<const uint8_t*>(bits),
                       static_cast<const uint8_t*>(bits) + size_t(format.pitch) * size_t(format.height));
    d.frame.format = format;
    // Taken after assign, which may move the storage and leave an earlier pointer dangling.
    d.frame.bits = d.frameBits.data();
    // Without a palette all 256 entries become 0, so no colours linger from an earlier picture.
    if (palette)
        std::memcpy(d.frame.palette, palette, sizeof d.frame.palette);
    else
        std::memset(d.frame.palette, 0, sizeof d.frame.palette);
    ++d.frame.serial;
}

class MemorySurface : public FullscreenSurface {
public:
    MemorySurface(HWND window, int width, int height, int displayDepth)
        : window(window),
          format{displayDepth, width, height, RowBytes(displayDepth, width)},
          buffer(size_t(format.pitch) * size_t(height)) {}
    ~MemorySurface() override {
        // The window check keeps a surface from ending a full screen that another window holds by
        // now.
        if (D().fullscreenWindow == window) {
            D().fullscreenWindow = 0;
            D().lost = false;
        }
    }
    int DisplayDepth() const override { return format.depth; }
    int Width() const override { return format.width; }
    int Height() const override { return format.height; }
    void* Lock(int& pitch) override {
        if (D().lost) return nullptr;
        pitch = format.pitch;
        return buffer.data();
    }
    void Unlock() override {}
    bool Flip() override {
        if (D().lost) return false;
        // Flip copies and does not swap: the buffer keeps its contents, and the next Lock returns
        // the picture as last drawn.
        Keep(buffer.data(), format, palette);
        return true;
    }
    void SetPalette(const uint8_t* rgb768) override {
        // Packs each triple as 0x00RRGGBB: 255, 128, 0 becomes 0xFF8000. LastFrame shows the new
        // colours after the next Flip.
        for (int i = 0; i < 256; ++i)
            palette[i] = uint32_t(rgb768[3 * i]) << 16 | uint32_t(rgb768[3 * i + 1]) << 8 | rgb768[3 * i + 2];
    }
    bool IsLost() const override { return D().lost; }
    bool Restore() override {
        D().lost = false;
        return true;
    }

private:
    HWND window;
    // Must stay declared before buffer: members are initialised in declaration order, and buffer
    // takes its size from format.pitch.
    PixelFormat format;
    std::vector<uint8_t> buffer;
    uint32_t palette[256] = {};
};

}  // namespace

bool PresentToWindowInMemory(HWND window, const void* bits, const PixelFormat& format, const uint32_t* palette) {
    Keep(bits, format, palette);
    return true;
}

// Every refusal comes before the first change of state, so a null answer leaves the display as it
// was. One window holds full screen at a time; its surface's destructor frees the place.
FullscreenSurface* OpenFullscreenInMemory(HWND window, int width, int height, int depth) {
    DisplayState& d = D();
    if (!IsWindow(window) || d.fullscreenWindow != 0 || width <= 0 || height <= 0 || width > kMaxFullscreenSide ||
        height > kMaxFullscreenSide)
        return nullptr;
    int displayDepth;
    switch (depth) {
    case 8: displayDepth = 8; break;
    case 15:
    case 16:
        if (!d.allow16) return nullptr;
        // The granted depth can differ from the requested one: asking for 16 while layout16 is 15
        // gives a surface whose DisplayDepth is 15.
        displayDepth = d.layout16;
        break;
    case 24:
        if (!d.allow24) return nullptr;
        displayDepth = 24;
        break;
    case 32:
        if (!d.allow32) return nullptr;
        displayDepth = 32;
        break;
    default: return nullptr;
    }
    if (RowBytes(displayDepth, width) == 0) return nullptr;
    d.fullscreenWindow = window;
    d.lost = false;
    return new MemorySurface(window, width, height, displayDepth);
}

const Frame& LastFrame() { return D().frame; }

void SetFullscreenDepths(bool allow15or16, bool allow24, bool allow32) {
    D().allow16 = allow15or16;
    D().allow24 = allow24;
    D().allow32 = allow32;
}

void SetFullscreen16BitLayout(int depth) { D().layout16 = depth == 15 ? 15 : 16; }

HWND FullscreenWindow() { return D().fullscreenWindow; }

void LoseFullscreen() {
    if (D().fullscreenWindow) D().lost = true;
}

void ResetDisplay() {
    DisplayState& d = D();
    d.frame = Frame{};
    d.frameBits.clear();
    d.allow16 = d.allow24 = d.allow32 = true;
    d.layout16 = 16;
    d.lost = false;
}

}  // namespace plat::headless
