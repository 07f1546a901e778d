// PNG files for screenshots and pages people want to look at: through libpng where the build
// has it (compressed), through StoredPng elsewhere (Windows: no image library to carry).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Whether this build can write PNG files (every build can now; kept for callers that ask).
bool PngAvailable();

// The PNG file of width × height pixels of 8-bit red, green, blue (rows top first, no padding),
// in memory, so that the caller decides how the file is opened. False with the reason.
bool EncodePngRgb(int width, int height, const uint8_t* rgb, std::vector<uint8_t>& png, std::string& error);

// Writes width × height pixels of 8-bit red, green, blue (rows top first, no padding) as a
// PNG file. False, with the reason in error when given, if the file cannot be written.
bool WritePngRgb(const char* path, int width, int height, const uint8_t* rgb, std::string* error = nullptr);

// Reads a PNG file into 8-bit red, green, blue (with libpng any colour type is expanded and
// alpha dropped; without it only files as StoredPng writes them are read). False, with the
// reason in error when given, if it is not a readable PNG.
bool ReadPngRgb(const char* path, int& width, int& height, std::vector<uint8_t>& rgb, std::string* error = nullptr);

}  // namespace plat
