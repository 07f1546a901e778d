#include "platform/PictureFit.h"

#include <algorithm>
#include <cstdint>

namespace plat {

FitBox FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return FitBox{};
    // Cross products decide which side limits the picture, so no rounding does.
    int64_t byWidth = int64_t(outputWidth) * pictureHeight, byHeight = int64_t(outputHeight) * pictureWidth;
    int width, height;
    if (byWidth <= byHeight) {
        width = outputWidth;
        height = int(int64_t(pictureHeight) * outputWidth / pictureWidth);
    } else {
        height = outputHeight;
        width = int(int64_t(pictureWidth) * outputHeight / pictureHeight);
    }
    return FitBox{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

POINT OutputToPicture(const FitBox& box, int pictureWidth, int pictureHeight, int x, int y) {
    if (box.width <= 0 || box.height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return POINT{0, 0};
    // Floor division, so the bar left of the picture does not round onto column 0 from both sides.
    auto scale = [](int offset, int picture, int shown) {
        int64_t scaled = int64_t(offset) * picture;
        return int(scaled >= 0 ? scaled / shown : -((-scaled + shown - 1) / shown));
    };
    int px = scale(x - box.x, pictureWidth, box.width);
    int py = scale(y - box.y, pictureHeight, box.height);
    return POINT{std::clamp(px, 0, pictureWidth - 1), std::clamp(py, 0, pictureHeight - 1)};
}

}  // namespace plat
