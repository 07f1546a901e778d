// Where a page goes in a window of another size, and back: the arithmetic of letterboxing,
// shared by the backends that scale a page into their windows, and kept apart from them so tests
// can check it.
#pragma once

#include "platform/WindowSystem.h"

namespace plat {

struct FitBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// A picture of that size in an output of that size: as large as fits with its aspect ratio
// kept, centred. Empty when either size is empty.
FitBox FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// An output point as a pixel of the picture shown in box; points on the bars outside the
// picture go to its nearest edge pixel.
POINT OutputToPicture(const FitBox& box, int pictureWidth, int pictureHeight, int x, int y);

}  // namespace plat
