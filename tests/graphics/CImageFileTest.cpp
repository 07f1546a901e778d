/*
 * Checks how CImage is saved and loaded, down to single bytes. Images are written to a memory
 * stream or a file and compared with hand-made bytes, and complete or damaged bytes are fed back
 * to Load. A saved image is a 14-byte header, the pixels, then optionally a list behind its 32-bit
 * size and a palette section of 769 bytes; the tests compute their offsets from that order. The
 * failing cases also compare the logged lines, which LogCapture collects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "text/Stream.h"

#ifndef _WIN32
#include <cerrno>

namespace {
// Shared by the fsync below and the saving test, which sets it back to 0 first because other tests
// in the same process also save to disk.
int g_syncCalls = 0;
}  // namespace

// Stands in for the C library's fsync in this test program, as a file system without sync
// support answers it: a save that synced would count here and fail.
extern "C" int fsync(int) {
    ++g_syncCalls;
    errno = EINVAL;
    return -1;
}
#endif

namespace {

// The check is an EXPECT because ASSERT can't be used in a function that returns a value; after a
// failed save the caller still gets whatever was written.
std::vector<uint8_t> Saved(const CImage& image, bool withList, const CPalette* palette) {
    MemoryStream out;
    out.OpenMemory(nullptr, 0, kStreamWrite);
    EXPECT_EQ(image.Save(out, withList, palette), 1);
    return out.Written();
}

bool LoadBytes(CImage& image, const std::vector<uint8_t>& bytes) {
    MemoryStream in;
    in.OpenMemory(bytes.data(), bytes.size(), kStreamRead);
    return image.Load(&in);
}

// Width, height and key are split low byte first, so a key of 0x12345678 becomes 78 56 34 12.
// Nothing is validated, which lets the tests declare sizes and depths that the following bytes
// don't match.
std::vector<uint8_t> Header(uint8_t kind, uint8_t depth, uint16_t width, uint16_t height, uint32_t key) {
    return {kind,
            depth,
            1,
            0,
            0,
            0,
            uint8_t(width),
            uint8_t(width >> 8),
            uint8_t(height),
            uint8_t(height >> 8),
            uint8_t(key),
            uint8_t(key >> 8),
            uint8_t(key >> 16),
            uint8_t(key >> 24)};
}

std::string TempPath(const char* name) { return std::string(VELKOR_BINARY_DIR) + "/" + name; }

}  // namespace

TEST(ImageFile, BytesOfASaved2x2Image) {
    CImage image(2, 2, 16, 0, 0x12345678);
    image.SetPixel(0, 0, 0xA1B2);
    image.SetPixel(1, 1, 0xC3D4);
    // The pixels start at offset 14, low byte first. Pixel (1,1) is the fourth, so it sits at 14 +
    // 3 * 2 = 20, and the two untouched pixels before it are zero.
    std::vector<uint8_t> expected = {0x01, 0x10, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x78,
                                     0x56, 0x34, 0x12, 0xB2, 0xA1, 0,    0,    0,    0,    0xD4, 0xC3};
    EXPECT_EQ(Saved(image, false, nullptr), expected);

    std::string path = TempPath("two_by_two.igf");
    ASSERT_EQ(image.Save(path.c_str(), false, nullptr), 1);
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk, expected);
    std::remove(path.c_str());
}

TEST(ImageFile, KindAndSectionsFollowTheArguments) {
    CImage image(9, 1, 1);  // 1 bit, width 9: two bytes per row
    image.GetData()[0] = 0xFF;
    image.GetData()[1] = 0x80;
    const uint8_t list[] = {2, 0, 0x05, 0x84};
    image.SetCompressList(list, sizeof list);
    CPalette palette;
    palette.SetColor(1, 10, 20, 30);
    palette.SetColor(255, 1, 2, 3);

    // Each size is 14 header bytes plus 2 pixel bytes, then 4 + 4 for the list's size and content,
    // then 769 for the palette. With both sections that makes 793.
    struct Case {
        bool withList, withPalette;
        uint8_t kind;
        size_t size;
    } cases[] = {
        {false, false, 1, 16}, {true, false, 5, 16 + 4 + 4}, {false, true, 6, 16 + 769}, {true, true, 7, 16 + 8 + 769}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Saved(image, c.withList, c.withPalette ? &palette : nullptr);
        ASSERT_EQ(bytes.size(), c.size) << int(c.kind);
        EXPECT_EQ(bytes[0], c.kind);
        EXPECT_EQ(bytes[14], 0xFF);
        EXPECT_EQ(bytes[15], 0x80);
        // Moves past each section that is present. The list comes before the palette, so the
        // palette starts at 24 in kind 7 and at 16 in kind 6.
        size_t at = 16;
        if (c.withList) {
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 8),
                      (std::vector<uint8_t>{4, 0, 0, 0, 2, 0, 0x05, 0x84}));
            at += 8;
        }
        // The section is one zero byte and 256 entries of three bytes. Entry 1 begins at 1 + 3 and
        // entry 255 at 1 + 765, so the last check reads the final byte of the output.
        if (c.withPalette) {
            EXPECT_EQ(bytes[at], 0);
            EXPECT_EQ(bytes[at + 1 + 3], 10);
            EXPECT_EQ(bytes[at + 1 + 5], 30);
            EXPECT_EQ(bytes[at + 1 + 765], 1);
            EXPECT_EQ(bytes[at + 1 + 767], 3);
        }
    }
    CImage noList(1, 1, 8);
    EXPECT_EQ(Saved(noList, true, nullptr).size(), 15u + 4u) << "no list writes the size 0";
}

TEST(ImageFile, RoundTripsInEveryDepth) {
    for (int depth : {1, 4, 8, 15, 16, 24, 32}) {
        CImage image(13, 5, depth, 0, 0xCAFE);
        // The cast wraps at 256. As 37 is odd, 256 bytes in a row all differ, so a shifted or
        // swapped byte shows up.
        for (size_t i = 0; i < image.DataSize(); ++i) image.GetData()[i] = uint8_t(i * 37 + depth);
        const uint8_t list[] = {1, 0, 0x00, 1, 0, 0x80, 1, 0, 0x0D, 2, 0, 0x83, 0x0A, 1, 0, 0x00};
        image.SetCompressList(list, sizeof list);
        std::string path = TempPath(("round_trip_" + std::to_string(depth) + ".igf").c_str());
        ASSERT_EQ(image.Save(path.c_str(), true, nullptr), 1);
        FileStream file;
        ASSERT_TRUE(file.Open(path.c_str(), kStreamRead));
        CImage loaded;
        ASSERT_TRUE(loaded.Load(&file)) << depth;
        EXPECT_EQ(loaded.GetDepth(), depth);
        EXPECT_EQ(loaded.GetWidth(), 13);
        EXPECT_EQ(loaded.GetHeight(), 5);
        EXPECT_EQ(loaded.GetColourKey(), 0xCAFEu);
        ASSERT_EQ(loaded.DataSize(), image.DataSize());
        EXPECT_EQ(std::vector<uint8_t>(loaded.GetData(), loaded.GetData() + loaded.DataSize()),
                  std::vector<uint8_t>(image.GetData(), image.GetData() + image.DataSize()));
        // Fatal, since the next check reads sizeof list bytes from the loaded list whatever its
        // real size is.
        ASSERT_EQ(loaded.GetCompressListSize(), sizeof list);
        EXPECT_EQ(std::vector<uint8_t>(loaded.GetCompressList(), loaded.GetCompressList() + sizeof list),
                  std::vector<uint8_t>(list, list + sizeof list));
        std::remove(path.c_str());
    }
}

TEST(ImageFile, Kind7And6LoadOnlyThePixels) {
    CImage image(2, 1, 8);
    image.SetPixel(1, 0, 9);
    const uint8_t list[] = {1, 0, 0x00};
    image.SetCompressList(list, sizeof list);
    CPalette palette;
    // True gives kind 7 and false kind 6. The kind 7 bytes do hold a list, yet the loaded image
    // must report none.
    for (bool withList : {true, false}) {
        CImage loaded;
        ASSERT_TRUE(LoadBytes(loaded, Saved(image, withList, &palette)));
        EXPECT_EQ(loaded.GetPixel(1, 0), 9u);
        EXPECT_EQ(loaded.GetCompressList(), nullptr);
        EXPECT_EQ(loaded.GetCompressListSize(), 0u);
    }
}

TEST(ImageFile, AStreamThatIsNotGoodLeavesTheImageAlone) {
    CImage image(3, 3, 8, 0, 5);
    MemoryStream closed;
    EXPECT_FALSE(image.Load(&closed));
    EXPECT_FALSE(image.Load(nullptr));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetColourKey(), 5u);
}

TEST(ImageFile, DamagedFilesAreRefusedWithoutAllocating) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    // 65535 * 65535 * 4 is about 17 billion bytes, more than 32 bits can hold, while nothing at
    // all follows the header.
    std::vector<uint8_t> huge = Header(1, 32, 65535, 65535, 0);
    std::vector<uint8_t> shortPixels = Header(1, 16, 4, 4, 0);
    shortPixels.resize(shortPixels.size() + 31);
    std::vector<uint8_t> bigList = Header(5, 8, 2, 1, 0);
    // The 1 and 2 are the pixels of the 2 x 1 image. The next four bytes, low byte first, are the
    // list size 0x7FFFFFFF, or 2147483647.
    for (uint8_t b : {1, 2, 0xFF, 0xFF, 0xFF, 0x7F}) bigList.push_back(b);
    // At depth 0 a computed pixel size could come out as 0 and fit any stream, so that case
    // expects the complaint about the format, not about the size.
    Case cases[] = {
        {"header larger than the stream", huge, "declares 65535 x 65535 pixels of depth 32"},
        {"one pixel byte missing", shortPixels, "(32 bytes) but only 31 follow"},
        {"list size beyond the stream", bigList, "The CompressList declares 2147483647 bytes but only 0 follow"},
        {"cut header", {1, 16, 1, 0}, "fewer than the 14 of an image header"},
        {"depth 0 with a huge size", Header(1, 0, 65535, 65535, 0), "Unsupported Format 0 (kind 1)"},
        {"depth 13", Header(5, 13, 1, 1, 0), "Unsupported Format 13 (kind 5)"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CImage image(1, 1, 8, 0, 77);
        EXPECT_FALSE(LoadBytes(image, c.bytes)) << c.what;
        EXPECT_EQ(image.GetWidth(), 1) << c.what << ": the image stays as it was";
        EXPECT_EQ(image.GetColourKey(), 77u);
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_NE(log.Lines()[0].find(c.line), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(log.Lines()[0].rfind("Fehler: Image.Load ", 0), 0u);
    }
}

TEST(ImageFile, SaveErrors) {
    LogCapture log;
    CImage image(1, 1, 8);
    EXPECT_EQ(image.Save("/nonexistent-folder/x.igf", false, nullptr), 0);
    EXPECT_EQ(image.SaveAt(nullptr), 0);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "Fehler: Image.Save Could'nt save /nonexistent-folder/x.igf.\n");
    EXPECT_EQ(log.Lines()[1], "Fehler: Image.SaveAt Could'nt save Image.\n");
}

// A stream that takes only its first bytes, like a drive that fills up.
class FullStream : public MemoryStream {
public:
    explicit FullStream(size_t room) : room(room) { OpenMemory(nullptr, 0, kStreamWrite); }
    int Write(const void* data, size_t count) override {
        // The inner min keeps the unsigned subtraction from wrapping once the room is used up.
        // With room 45 and 14 bytes already written, a request for 32 passes on 31.
        size_t taken = std::min(count, room - std::min(room, Written().size()));
        return MemoryStream::Write(data, taken);
    }
    size_t room;
};

TEST(ImageFile, AFailedWriteIsReportedAndLogged) {
    CImage image(4, 4, 16);
    CPalette palette;
    // The rooms run out before the header, inside it, one byte short of the 32 pixel bytes, and
    // 100 bytes into the palette, which only the last case passes.
    for (size_t room : {size_t(0), size_t(10), size_t(14 + 31), size_t(14 + 32 + 100)}) {
        SCOPED_TRACE(room);
        LogCapture log;
        FullStream full(room);
        EXPECT_EQ(image.Save(full, false, room > 14 + 32 ? &palette : nullptr), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind("Fehler: Image.Save Could'nt write the image: ", 0), 0u) << log.Lines()[0];
    }
    // Exactly enough for header and pixels: a stream that ends up full without refusing a byte is
    // a success.
    FullStream roomy(14 + 32);
    EXPECT_EQ(image.Save(roomy, false, nullptr), 1);
    MemoryStream closed;
    EXPECT_EQ(image.Save(closed, false, nullptr), 0);
}

#ifndef _WIN32
TEST(ImageFile, SavingWritesEveryByteAndSyncsNothing) {
    CImage image(64, 32, 16);
    std::string path = TempPath("unsynced.igf");
    g_syncCalls = 0;
    ASSERT_EQ(image.Save(path.c_str(), false, nullptr), 1);
    EXPECT_EQ(g_syncCalls, 0);
    // Opening at the end makes tellg return the file size, here 14 + 64 * 32 * 2 = 4110.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    EXPECT_EQ(size_t(file.tellg()), 14 + image.DataSize());
    std::remove(path.c_str());
}
#endif

TEST(ImageFile, SavingOntoAFullDriveFails) {
    // The device opens for writing like a file but answers writes with a no-space error. Systems
    // without it skip the test.
    if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    LogCapture log;
    CImage image(64, 64, 32);
    EXPECT_EQ(image.Save("/dev/full", false, nullptr), 0);
    EXPECT_FALSE(log.Lines().empty());
}

TEST(ImageFile, ScreenshotOfAPageIsKind6WithThePagePalette) {
    MemoryPage page(4, 2, 8);
    page.palette.SetColor(7, 1, 2, 3);
    page.PutPixel(3, 1, 7);
    CImage shot(page.GetWidth(), page.GetHeight(), page.GetDepth(), 0, 0);
    ASSERT_EQ(shot.GetImage(&page, 0, 0), 1);
    CPalette palette;
    page.GetPalette(palette);
    std::vector<uint8_t> bytes = Saved(shot, false, &palette);
    ASSERT_EQ(bytes.size(), 14u + 8u + 769u);
    EXPECT_EQ(bytes[0], 6);
    // Pixel (3,1) of a page 4 wide is byte 1 * 4 + 3 = 7. The palette section starts at 22, and
    // after its zero byte entry 7 takes bytes 21 to 23.
    EXPECT_EQ(bytes[14 + 7], 7);
    EXPECT_EQ(bytes[22 + 1 + 21], 1);
    EXPECT_EQ(bytes[22 + 1 + 23], 3);
}
