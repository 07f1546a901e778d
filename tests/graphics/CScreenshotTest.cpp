/*
 * Takes screenshots of small memory pages and checks the files left on disk. Save writes the page
 * twice, as the fixed file shot.igf, which a later shot replaces, and as a PNG whose name holds
 * prefix, time and a counter. The tests pass a fixed time, so names are predictable and two shots
 * fall into the same second. They also put other things in the place of either file and check that
 * these are left as they were.
 */
#include "graphics/CScreenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "GraphicsTestSupport.h"
#include "graphics/CImage.h"
#include "graphics/PngExport.h"
#include "platform/Png.h"
#include "support/Fifos.h"
#include "text/Stream.h"

namespace fs = std::filesystem;
using graphics_test::MemoryPage;

namespace {

class CScreenshotTest : public ::testing::Test {
protected:
    // One folder per test: the test runner runs the cases side by side.
    const fs::path folder =
        fs::path(VELKOR_BINARY_DIR) /
        ("screenshot_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        // Files left by an aborted run would occupy PNG names and push the counter on.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Igf() const { return (folder / "shot.igf").string(); }

    static std::tm Second() {
        std::tm when{};
        // tm_year counts from 1900 and tm_mon from 0, so these fields give 20270103-140509 in the
        // names.
        when.tm_year = 2027 - 1900;
        when.tm_mon = 0;
        when.tm_mday = 3;
        when.tm_hour = 14;
        when.tm_min = 5;
        when.tm_sec = 9;
        return when;
    }
    // A 16-bit page with a few colours on it.
    static void Paint(MemoryPage& page) {
        // Pixel (0, 3) stays unpainted; the test with two shots changes it to tell the later
        // picture from the earlier one.
        page.FillRect(0, 0, 3, 2, 0xF800);
        page.FillRect(4, 0, 7, 3, 0x07E0);
        page.PutPixel(7, 3, 0xFFFF);
    }
};

// Counter 1 leaves no trace in the name; from 2 on it is appended without leading zeros.
TEST_F(CScreenshotTest, NamesCarryTheSecondAndACounter) {
    EXPECT_EQ(CScreenshot::PngName("trn6", Second(), 1), "trn6-20270103-140509.png");
    EXPECT_EQ(CScreenshot::PngName("trn6", Second(), 2), "trn6-20270103-140509-2.png");
    EXPECT_EQ(CScreenshot::PngName("trn6", Second(), 13), "trn6-20270103-140509-13.png");
}

// Two shots in one second: one shot.igf (the second), two PNG files of different names, each
// holding the page's pixels.
TEST_F(CScreenshotTest, TwoShotsInOneSecondKeepBothPngs) {
    MemoryPage page(8, 4, 16);
    Paint(page);
    // The expected colours are taken before the page is changed, so they stand for the first shot.
    CImage grabbed(8, 4, 16);
    grabbed.GetImage(&page, 0, 0);
    std::vector<uint8_t> expected;
    ASSERT_TRUE(ImageToRgb(grabbed, nullptr, expected));

    // The two objects share nothing but their paths, so the second can learn that the plain name
    // is taken only from the folder.
    CScreenshot first(Igf(), "trn6"), second(Igf(), "trn6");
    ASSERT_TRUE(first.Save(page, Second())) << first.Error();
    page.PutPixel(0, 3, 0x001F);
    ASSERT_TRUE(second.Save(page, Second())) << second.Error();
    EXPECT_EQ(first.PngPath(), (folder / "trn6-20270103-140509.png").string());
    EXPECT_EQ(second.PngPath(), (folder / "trn6-20270103-140509-2.png").string());
    EXPECT_EQ(first.Error(), "");

    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::string error;
    ASSERT_TRUE(plat::ReadPngRgb(first.PngPath().c_str(), width, height, rgb, &error)) << error;
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(rgb, expected);
    ASSERT_TRUE(plat::ReadPngRgb(second.PngPath().c_str(), width, height, rgb, &error)) << error;
    EXPECT_NE(rgb, expected);  // the later picture

    CImage igf;
    std::ifstream in(Igf(), std::ios::binary);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MemoryStream stream;
    stream.OpenMemory(bytes.data(), bytes.size(), kStreamRead);
    ASSERT_TRUE(igf.Load(&stream));
    EXPECT_EQ(igf.GetPixel(0, 3), 0x001Fu);
}

#ifndef _WIN32  // links and FIFOs of POSIX systems
// shot.igf is never written through a link or into a FIFO (nor does writing wait for one); the
// PNG is still written, and the failure is told.
TEST_F(CScreenshotTest, ALinkOrAFifoInPlaceOfTheShotIsRefused) {
    const std::string target = (folder / "elsewhere").string();
    std::ofstream(target) << "kept";
    MemoryPage page(8, 4, 16);
    Paint(page);
    std::vector<const char*> kinds = {"link"};
    if (kFifosTestable) kinds.push_back("fifo");  // else kNoFifosHere
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        // Removes a link itself, not the file it points to, so the target can still be examined
        // after the loop.
        fs::remove(Igf());
        int reader = -1;
        if (std::string(kind) == "link") {
            ASSERT_EQ(::symlink(target.c_str(), Igf().c_str()), 0);
        } else {
            ASSERT_EQ(::mkfifo(Igf().c_str(), 0600), 0);
            // Without a reader, a non-blocking open for writing fails by itself with ENXIO, and
            // the refusal would prove nothing. O_NONBLOCK also lets this open return at once
            // although nobody writes yet.
            reader = ::open(Igf().c_str(), O_RDONLY | O_NONBLOCK);  // so that an open for writing would succeed
        }
        LogCapture log;
        CScreenshot shot(Igf(), "trn6");
        // Save returns false as soon as one of the files is missing, so IgfSaved and PngPath are
        // asked separately to see which one was written.
        EXPECT_FALSE(shot.Save(page, Second()));
        EXPECT_FALSE(shot.IgfSaved());
        EXPECT_NE(shot.Error().find(Igf()), std::string::npos) << shot.Error();
        EXPECT_FALSE(shot.PngPath().empty());
        EXPECT_TRUE(log.ContainsPart("Could'nt save " + Igf()));
        if (reader >= 0) {
            char byte;
            // read gives 0 when there is no writer and -1 when there is no data; either way no
            // byte arrived.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the FIFO";
            ::close(reader);
        }
    }
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "kept");
}
#endif

TEST_F(CScreenshotTest, APngNameTakenByAnythingIsPassedOver) {
    // A folder blocks the first name and a file the second, so the counter has to go on to 3, and
    // the file must keep its text.
    fs::create_directories(folder / "trn6-20270103-140509.png");
    std::ofstream(folder / "trn6-20270103-140509-2.png") << "an earlier shot";
    MemoryPage page(8, 4, 16);
    CScreenshot shot(Igf(), "trn6");
    ASSERT_TRUE(shot.Save(page, Second())) << shot.Error();
    EXPECT_EQ(shot.PngPath(), (folder / "trn6-20270103-140509-3.png").string());
    std::ifstream in(folder / "trn6-20270103-140509-2.png");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "an earlier shot");
}

}  // namespace
