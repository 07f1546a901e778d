// The message record the GUI components route, its types, the component state bits and the
// small geometry types the tree works with.
#pragma once

#include <cstdint>

// Message types. Mouse positions are in the receiver's coordinates.
enum GuiMessageType : uint32_t {
    kGuiMouseEnter = 1,
    kGuiMouseLeave = 2,
    kGuiMouseMove = 3,   // flags = button mask
    kGuiMouseWheel = 4,  // value -1 up, +1 down
    kGuiLButtonDown = 5,
    kGuiLButtonUp = 6,
    kGuiFrameMouseMove = 7,  // the variants 7 and 10..13 arrive outside the client area
    kGuiRButtonDown = 8,
    kGuiRButtonUp = 9,
    kGuiFrameLButtonDown = 10,
    kGuiFrameLButtonUp = 11,
    kGuiFrameRButtonDown = 12,
    kGuiFrameRButtonUp = 13,
    kGuiKeyDown = 32,  // key = key code, value = modifier mask
    kGuiKeyUp = 33,
    kGuiChar = 34,  // key = character code
    kGuiFocusGained = 48,
    kGuiFocusLost = 49,
    kGuiMoveTo = 257,  // x, y = new position in the parent's client coordinates
    kGuiDestroying = 258,
    kGuiAddedToParent = 259,
    kGuiRemovedFromParent = 260,
    kGuiShow = 261,  // value byte 0: 0 hide
    kGuiSize = 512,  // x = width, y = height
};

// Mouse-button mask bits (message flags).
constexpr uint32_t kGuiButtonLeft = 0x01;
constexpr uint32_t kGuiButtonRight = 0x02;

struct GuiMessage {
    uint32_t type = 0;
    uint32_t flags = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
    uint32_t key = 0;  // 16 bits used
    int32_t extra = 0;
};

// Component state bits.
constexpr uint32_t kCompHidden = 0x01;
constexpr uint32_t kCompNoFocus = 0x02;
constexpr uint32_t kCompFocused = 0x04;
constexpr uint32_t kCompMouseOver = 0x08;
constexpr uint32_t kCompDragged = 0x20;
constexpr uint32_t kCompDestroyed = 0x40;  // counts as hidden and unfocusable
constexpr uint32_t kCompTabStop = 0x80;
constexpr uint32_t kCompNoMouse = 0x800;  // skipped by the mouse hit test

struct GuiPoint {
    int x = 0;
    int y = 0;
    bool operator==(const GuiPoint&) const = default;
};

// Corners; x2 and y2 lie just outside (x2 = x1 + width).
struct GuiRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int Width() const { return x2 - x1; }
    int Height() const { return y2 - y1; }
    bool IsEmpty() const { return x2 <= x1 || y2 <= y1; }
    bool Contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    GuiRect Offset(int dx, int dy) const { return {x1 + dx, y1 + dy, x2 + dx, y2 + dy}; }
    GuiRect Intersect(const GuiRect& o) const;
    bool operator==(const GuiRect&) const = default;
};

inline GuiRect GuiRect::Intersect(const GuiRect& o) const {
    GuiRect r{x1 > o.x1 ? x1 : o.x1, y1 > o.y1 ? y1 : o.y1, x2 < o.x2 ? x2 : o.x2, y2 < o.y2 ? y2 : o.y2};
    if (r.IsEmpty()) r.x2 = r.x1, r.y2 = r.y1;
    return r;
}
