// PNG files of our own making, with no image library: the pixels go into the zlib stream as
// stored (uncompressed) deflate blocks, rows unfiltered. Such a file is larger than a
// compressed one (about 3 bytes a pixel) but every PNG reader takes it. The reader takes back
// exactly that kind of file (8-bit RGB, stored blocks, no row filters) and refuses the rest.
// Builds that carry no PNG library (Windows) write and read PNG files through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class StoredPng {
public:
    // The PNG file of width × height pixels of 8-bit red, green, blue (rows top first, no
    // padding). False with a reason for no pixels or a size PNG cannot hold.
    static bool Encode(int width, int height, const uint8_t* rgb, std::vector<uint8_t>& png, std::string& error);
    // The pixels of a PNG file as Encode writes it. False with a reason for anything else or a
    // damaged file; what is allocated never exceeds the file's own size by more than its pixels.
    static bool Decode(const uint8_t* png, size_t size, int& width, int& height, std::vector<uint8_t>& rgb,
                       std::string& error);

    // CRC-32 of PNG chunks and Adler-32 of zlib streams, over bytes, continuing from value.
    static uint32_t Crc32(const uint8_t* bytes, size_t count, uint32_t value = 0);
    static uint32_t Adler32(const uint8_t* bytes, size_t count, uint32_t value = 1);
};

}  // namespace plat
