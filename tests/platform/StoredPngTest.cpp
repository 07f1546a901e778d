#include "platform/StoredPng.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Png.h"

namespace {

std::vector<uint8_t> Pixels(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7 + i / 3);
    return rgb;
}

TEST(StoredPng, ChecksumsOfKnownValues) {
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_EQ(plat::StoredPng::Crc32(bytes, text.size()), 0xCBF43926u);
    EXPECT_EQ(plat::StoredPng::Adler32(bytes, text.size()), 0x091E01DEu);
}

// What the encoder writes, a real PNG reader reads (libpng here; the Windows build reads it back
// with the stored reader), and the stored reader takes back its own files. Sizes include one
// past a stored block (65535 bytes).
TEST(StoredPng, FilesReadBackToTheirPixels) {
    struct Size {
        int width, height;
    };
    for (Size s : {Size{1, 1}, Size{3, 2}, Size{640, 300}, Size{21845, 1}, Size{7282, 3}}) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        std::vector<uint8_t> rgb = Pixels(s.width, s.height), png, back;
        std::string error;
        ASSERT_TRUE(plat::StoredPng::Encode(s.width, s.height, rgb.data(), png, error)) << error;
        int width = 0, height = 0;
        ASSERT_TRUE(plat::StoredPng::Decode(png.data(), png.size(), width, height, back, error)) << error;
        EXPECT_EQ(width, s.width);
        EXPECT_EQ(height, s.height);
        EXPECT_EQ(back, rgb);

        const std::string path = std::string(VELKOR_BINARY_DIR) + "/stored_png_test.png";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        back.clear();
        ASSERT_TRUE(plat::ReadPngRgb(path.c_str(), width, height, back, &error)) << error;
        EXPECT_EQ(back, rgb);
        std::remove(path.c_str());
    }
}

TEST(StoredPng, DamagedOrForeignFilesAreRefused) {
    std::vector<uint8_t> rgb = Pixels(5, 4), png;
    std::string error;
    ASSERT_TRUE(plat::StoredPng::Encode(5, 4, rgb.data(), png, error));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut short", std::vector<uint8_t>(png.begin(), png.end() - 20)},
        {"no signature", std::vector<uint8_t>(png.begin() + 1, png.end())},
    };
    std::vector<uint8_t> flipped = png;
    flipped[60] ^= 0x40;  // a pixel byte: the chunk's checksum no longer fits
    cases.push_back({"a changed byte", flipped});
    std::vector<uint8_t> huge = png;
    huge[16] = 0x7F;  // the width in the header: its checksum no longer fits
    cases.push_back({"a changed header", huge});
    for (const Case& c : cases) {
        int width = 0, height = 0;
        std::vector<uint8_t> back;
        error.clear();
        EXPECT_FALSE(plat::StoredPng::Decode(c.bytes.data(), c.bytes.size(), width, height, back, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_FALSE(plat::StoredPng::Encode(0, 4, rgb.data(), png, error));
}

}  // namespace
