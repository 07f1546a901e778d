/*
 * Writes and reads PNG files whose pixels lie uncompressed in the zlib stream. Encode puts a
 * filter byte before each row, cuts the result into stored blocks, closes them with an Adler-32
 * and wraps everything in chunks that carry a CRC-32. Decode goes the other way: it checks and
 * joins the chunks, unpacks the blocks, compares the amount of data with the header's size and
 * then strips the filter bytes. The caller's width and height are set only on success.
 */
#include "platform/StoredPng.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace plat {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kMaxStoredBlock = 65535;  // what one stored deflate block can hold
constexpr uint32_t kMaxDimension = 0x7FFFFFFF;
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kZlibMethodDeflate = 8;

// Highest byte first, as PNG fields and the zlib checksum need it; the lengths in stored blocks
// run the other way.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

uint32_t GetU32(const uint8_t* at) {
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutU32(out, uint32_t(data.size()));
    // The checksum covers type and data but not the length, so start is taken after the length is
    // written.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, StoredPng::Crc32(out.data() + start, out.size() - start));
}

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Eight steps, one per bit of n, with the CRC-32 polynomial in reflected form (lowest
            // bit first).
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

uint32_t StoredPng::Crc32(const uint8_t* bytes, size_t count, uint32_t value) {
    const std::array<uint32_t, 256>& table = CrcTable();
    // The inversions here and at the return cancel out between calls, so an earlier result passed
    // as value continues that checksum, and 0 starts a new one.
    uint32_t c = ~value;
    for (size_t i = 0; i < count; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

uint32_t StoredPng::Adler32(const uint8_t* bytes, size_t count, uint32_t value) {
    constexpr uint32_t kBase = 65521;
    uint32_t a = value & 0xFFFF, b = value >> 16;
    for (size_t i = 0; i < count; ++i) {
        // Reducing at every byte keeps both sums below 65521, so neither overflows and each fits
        // its 16-bit half of the result.
        a = (a + bytes[i]) % kBase;
        b = (b + a) % kBase;
    }
    return b << 16 | a;
}

bool StoredPng::Encode(int width, int height, const uint8_t* rgb, std::vector<uint8_t>& png, std::string& error) {
    png.clear();
    if (width <= 0 || height <= 0 || !rgb) {
        error = "no pixels to write";
        return false;
    }
    const size_t row = size_t(width) * 3;
    // Caps the filtered rows at 1 GiB, which also keeps the IDAT length within its 32-bit field.
    // Dividing the limit avoids a product with the height that could overflow.
    if (row + 1 > (size_t(1) << 30) / size_t(height)) {
        error = "the picture is too large for this PNG writer";
        return false;
    }
    // The rows as zlib holds them: a filter byte (0, none) before each.
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb + size_t(y) * row, rgb + size_t(y + 1) * row);
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
    // Five bytes of block header for each full block; the 16 covers the header of a shorter last
    // block, the 2 bytes of zlib header and the 4 of checksum.
    zlib.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
    for (size_t at = 0; at < raw.size();) {
        size_t n = std::min(kMaxStoredBlock, raw.size() - at);
        bool last = at + n == raw.size();
        zlib.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
        // Length, then its complement, low byte first. A 2 × 1 picture has 1 + 6 = 7 raw bytes, so
        // its only block begins 01 07 00 F8 FF.
        zlib.push_back(uint8_t(n));
        zlib.push_back(uint8_t(n >> 8));
        zlib.push_back(uint8_t(~n));
        zlib.push_back(uint8_t(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + ptrdiff_t(at), raw.begin() + ptrdiff_t(at + n));
        at += n;
    }
    // Taken over the rows with their filter bytes, not over the block headers.
    PutU32(zlib, Adler32(raw.data(), raw.size()));

    std::vector<uint8_t> header;
    PutU32(header, uint32_t(width));
    PutU32(header, uint32_t(height));
    header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});  // deflate, adaptive filters, no interlace
    png.assign(kSignature, kSignature + sizeof kSignature);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return true;
}

bool StoredPng::Decode(const uint8_t* png, size_t size, int& width, int& height, std::vector<uint8_t>& rgb,
                       std::string& error) {
    if (!png || size < sizeof kSignature || std::memcmp(png, kSignature, sizeof kSignature) != 0) {
        error = "not a PNG file";
        return false;
    }
    uint32_t w = 0, h = 0;
    bool seenHeader = false, seenEnd = false;
    std::vector<uint8_t> zlib;
    for (size_t at = sizeof kSignature; at < size && !seenEnd;) {
        // Length, type and checksum take 12 bytes even in an empty chunk. This test also keeps the
        // subtraction in the next one from wrapping below zero.
        if (size - at < 12) {
            error = "the PNG file is cut short";
            return false;
        }
        uint32_t length = GetU32(png + at);
        if (length > size - at - 12) {
            error = "the PNG file is cut short";
            return false;
        }
        const uint8_t* type = png + at + 4;
        const uint8_t* data = type + 4;
        if (Crc32(type, length + 4) != GetU32(data + length)) {
            error = "the PNG file is damaged (a chunk's checksum is wrong)";
            return false;
        }
        if (!std::memcmp(type, "IHDR", 4)) {
            if (length != 13) {
                error = "the PNG header is damaged";
                return false;
            }
            w = GetU32(data);
            h = GetU32(data + 4);
            if (data[8] != kBitDepth || data[9] != kColourTypeRgb || data[10] || data[11] || data[12]) {
                error = "only 8-bit RGB PNG files without interlacing can be read here";
                return false;
            }
            seenHeader = true;
        } else if (!std::memcmp(type, "IDAT", 4)) {
            // A PNG may split its stream over several IDAT chunks, at any byte, so they are joined
            // before any block is read.
            zlib.insert(zlib.end(), data, data + length);
        } else if (!std::memcmp(type, "IEND", 4)) {
            seenEnd = true;
        } else if (!(type[0] & 0x20)) {
            // A capital first letter (bit 0x20 clear) marks a chunk the picture cannot be shown
            // without, so PLTE ends here too; others, such as tEXt, are skipped.
            error = "the PNG file holds a critical chunk this reader does not know";
            return false;
        }
        at += 12 + size_t(length);
    }
    // The upper bound lets both sizes fit the int results.
    if (!seenHeader || !seenEnd || w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) {
        error = "the PNG file lacks its header, its end or its pixels";
        return false;
    }
    // Six bytes are the zlib header and the checksum alone. The header read as one number must
    // divide by 31, as Encode's does: 0x7801 = 30721 = 31 × 991. Bit 0x20 would announce a preset
    // dictionary.
    if (zlib.size() < 6 || (zlib[0] & 0x0F) != kZlibMethodDeflate || (zlib[0] * 256 + zlib[1]) % 31 != 0 ||
        (zlib[1] & 0x20)) {
        error = "the PNG pixel data is not a plain zlib stream";
        return false;
    }
    std::vector<uint8_t> raw;
    size_t at = 2;
    // Each pass consumes at least the 5 header bytes, so even a run of empty blocks comes to an
    // end.
    for (bool last = false; !last;) {
        if (at + 5 > zlib.size()) {
            error = "the PNG pixel data is cut short";
            return false;
        }
        uint8_t block = zlib[at];
        last = block & 1;
        if ((block >> 1 & 3) != 0) {
            error = "the PNG pixel data is compressed; only files with stored data can be read here";
            return false;
        }
        size_t n = size_t(zlib[at + 1]) | size_t(zlib[at + 2]) << 8;
        size_t check = size_t(zlib[at + 3]) | size_t(zlib[at + 4]) << 8;
        at += 5;
        if ((n ^ 0xFFFF) != check || n > zlib.size() - at) {
            error = "the PNG pixel data is damaged";
            return false;
        }
        raw.insert(raw.end(), zlib.begin() + ptrdiff_t(at), zlib.begin() + ptrdiff_t(at + n));
        at += n;
    }
    const uint64_t row = uint64_t(w) * 3;
    // The size must match before rgb is allocated, so a small file whose header claims a huge
    // picture is refused without taking that memory. With both sides below 2^31 the product stays
    // under 3 × 2^62 and fits 64 bits.
    if (at + 4 > zlib.size() || GetU32(zlib.data() + at) != Adler32(raw.data(), raw.size()) ||
        uint64_t(raw.size()) != (row + 1) * h) {
        error = "the PNG pixel data is damaged or does not fit the picture's size";
        return false;
    }
    rgb.resize(size_t(row * h));
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* line = raw.data() + size_t(y) * size_t(row + 1);
        if (line[0] != 0) {
            error = "the PNG rows are filtered; only unfiltered files can be read here";
            // Earlier rows may already be copied; clearing leaves the caller no half picture.
            rgb.clear();
            return false;
        }
        std::copy(line + 1, line + 1 + row, rgb.begin() + ptrdiff_t(y * row));
    }
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace plat
