// The text-mode screen's geometry, for everything that draws it, reads it back or points into
// it: 80 × 25 cells of 8 × 12 pixels, the 640 × 300 page of the window; in full screen the
// page is 640 × 480 and the text screen sits centred in it.
#pragma once

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kCellWidth = 8;                              // pixels
constexpr int kCellHeight = 12;                            // pixels
constexpr int kScreenWidth = kScreenColumns * kCellWidth;  // pixels
constexpr int kScreenHeight = kScreenRows * kCellHeight;   // pixels
constexpr int kFullscreenWidth = 640, kFullscreenHeight = 480;
// The text screen's top in the full-screen page (90 pixels: 300 rows centred in 480).
constexpr int kFullscreenOriginY = (kFullscreenHeight - kScreenHeight) / 2;
static_assert(kFullscreenOriginY == 90 && kScreenWidth == kFullscreenWidth);
