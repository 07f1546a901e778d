// Images and pages as PNG files, so screenshots and test pages can be looked at.
#pragma once

#include <cstdint>
#include <vector>

class CGfxPage;
class CImage;
class CPalette;

// The image's pixels as 8-bit red, green, blue, rows top first. Palette depths (1, 4, 8) look
// their indices up in palette, or in a grey ramp of their size when palette is null; 15 and 16
// bits widen every channel to 8 bits. False for an image without pixels or of another depth.
bool ImageToRgb(const CImage& image, const CPalette* palette, std::vector<uint8_t>& rgb);

// Writes the image as a PNG file; false (with a log line) when it cannot.
bool SaveImagePng(const CImage& image, const CPalette* palette, const char* path);

// Writes what the page holds (its palette for palette depths) as a PNG file; false (with a log
// line) when it cannot.
bool SavePagePng(CGfxPage& page, const char* path);
