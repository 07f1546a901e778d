// The canonical 44-byte RIFF/WAVE header: "RIFF", size, "WAVE", "fmt " of exactly 16 bytes,
// then "data" and its size, nothing in between. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kWaveHeaderSize = 44;

struct WaveHeader {
    uint16_t formatTag = 1;  // read but not checked: the samples are always played as PCM
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataSize = 0;  // bytes of samples after the header
};

// Reads the header from 44 bytes; false when any of the fixed marks or the fmt size differ.
bool ParseWaveHeader(const uint8_t* bytes, WaveHeader& header);
// Writes the canonical header for dataSize bytes of samples.
void WriteWaveHeader(uint8_t* bytes, const WaveHeader& header);
