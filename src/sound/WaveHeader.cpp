/*
 * Converts between the 44 bytes at the start of a wave file and a WaveHeader, taking and storing
 * each number byte by byte in little-endian order, so neither the host's byte order nor the
 * alignment of the buffer matters.
 */
#include "sound/WaveHeader.h"

#include <cstring>

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

bool ParseWaveHeader(const uint8_t* bytes, WaveHeader& header) {
    // The RIFF size at byte 4 is not compared, and header stays untouched when a mark differs.
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVEfmt ", 8) != 0) return false;
    if (U32(bytes + 16) != 16 || std::memcmp(bytes + 36, "data", 4) != 0) return false;
    header.formatTag = U16(bytes + 20);
    header.channels = U16(bytes + 22);
    header.samplesPerSecond = U32(bytes + 24);
    header.blockAlign = U16(bytes + 32);
    header.bitsPerSample = U16(bytes + 34);
    header.dataSize = U32(bytes + 40);
    return true;
}

void WriteWaveHeader(uint8_t* bytes, const WaveHeader& header) {
    std::memcpy(bytes, "RIFF", 4);
    // The RIFF size counts what follows its own field: 1000 bytes of samples give 1036.
    Put32(bytes + 4, 36 + header.dataSize);
    std::memcpy(bytes + 8, "WAVEfmt ", 8);
    Put32(bytes + 16, 16);
    Put16(bytes + 20, header.formatTag);
    Put16(bytes + 22, header.channels);
    Put32(bytes + 24, header.samplesPerSecond);
    Put32(bytes + 28, header.samplesPerSecond * header.blockAlign);
    Put16(bytes + 32, header.blockAlign);
    Put16(bytes + 34, header.bitsPerSample);
    std::memcpy(bytes + 36, "data", 4);
    Put32(bytes + 40, header.dataSize);
}
