// The Windows build carries no libpng: PNG output is refused with a reason the caller shows.
#include "platform/Png.h"

namespace plat {
namespace {
constexpr const char* kNoPng = "PNG files are not available in the Windows build; use the Linux build for PNG output";
}

bool PngAvailable() { return false; }

bool WritePngRgb(const char* path, int width, int height, const uint8_t* rgb, std::string* error) {
    if (error) *error = kNoPng;
    return false;
}

bool ReadPngRgb(const char* path, int& width, int& height, std::vector<uint8_t>& rgb, std::string* error) {
    if (error) *error = kNoPng;
    return false;
}

}  // namespace plat
