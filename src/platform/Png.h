// PNG files through libpng, for screenshots and pages people want to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Whether this build can write and read PNG files at all (the Windows build cannot).
bool PngAvailable();

// Writes width × height pixels of 8-bit red, green, blue (rows top first, no padding) as a
// PNG file. False, with the reason in error when given, if the file cannot be written.
bool WritePngRgb(const char* path, int width, int height, const uint8_t* rgb, std::string* error = nullptr);

// Reads a PNG file into 8-bit red, green, blue (any colour type is expanded; alpha dropped).
// False, with the reason in error when given, if it is not a readable PNG.
bool ReadPngRgb(const char* path, int& width, int& height, std::vector<uint8_t>& rgb, std::string* error = nullptr);

}  // namespace plat
