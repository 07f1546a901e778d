#include <gtest/gtest.h>

#include "platform/PictureFit.h"

using namespace plat;

namespace {

TEST(PictureFitTest, PagesKeepTheirShapeAndSitInTheMiddle) {
    struct Case {
        int outW, outH, picW, picH;
        FitBox expected;
    };
    const Case cases[] = {
        {640, 300, 640, 300, {0, 0, 640, 300}},        // the window as asked: one to one
        {1024, 768, 640, 480, {0, 0, 1024, 768}},      // same shape, larger
        {1920, 1080, 640, 480, {240, 0, 1440, 1080}},  // bars left and right
        {1920, 1080, 640, 300, {0, 90, 1920, 900}},    // bars above and below
        {641, 300, 640, 300, {0, 0, 640, 300}},        // a column too many is not a reason to stretch
        {0, 300, 640, 300, {0, 0, 0, 0}},
        {640, 300, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        FitBox box = FitPicture(c.outW, c.outH, c.picW, c.picH);
        EXPECT_EQ(box.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.width, c.expected.width) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.height, c.expected.height) << c.outW << "x" << c.outH;
    }
}

TEST(PictureFitTest, PointerPositionsBecomePagePixels) {
    const FitBox box = FitPicture(1920, 1080, 640, 480);  // 240 bar, scale 2.25
    struct Case {
        int x, y, pageX, pageY;
    };
    const Case cases[] = {
        {240, 0, 0, 0},     {242, 2, 0, 0},          // still inside the first page pixel
        {243, 3, 1, 1},     {1679, 1079, 639, 479},  // last output pixel
        {100, 500, 0, 222},                          // on the left bar: first column
        {239, 500, 0, 222}, {1800, 500, 639, 222},   // on the right bar: last column
    };
    for (const Case& c : cases) {
        POINT p = OutputToPicture(box, 640, 480, c.x, c.y);
        EXPECT_EQ(p.x, c.pageX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.pageY) << c.x << "," << c.y;
    }
}

}  // namespace
