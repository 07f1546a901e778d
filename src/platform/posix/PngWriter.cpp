// libpng's simplified API: no setjmp handling of our own, errors come back in the image struct.
#include <png.h>

#include <cstring>

#include "platform/Png.h"

namespace plat {

// Writes and reads 8-bit RGB pictures through libpng's png_image struct, to a file or into memory.
// Each call fills its own struct, so nothing is shared between calls, and pixels are packed three
// bytes each without row padding. When libpng fails, the struct's message goes to the caller and
// png_image_free releases what is still held.
bool PngAvailable() { return true; }

namespace {

// libpng's simplified description of a picture of 8-bit red, green, blue rows.
png_image RgbImage(int width, int height) {
    png_image image;
    // libpng expects the members not set here, its internal pointer among them, to be zero.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    return image;
}

}  // namespace

bool WritePngRgb(const char* path, int width, int height, const uint8_t* rgb, std::string* error) {
    if (!path || width <= 0 || height <= 0 || !rgb) {
        if (error) *error = "no pixels to write";
        return false;
    }
    png_image image = RgbImage(width, height);
    // The row stride is 3 * width bytes, so 30 for a picture 10 pixels wide.
    if (!png_image_write_to_file(&image, path, 0, rgb, 3 * width, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool EncodePngRgb(int width, int height, const uint8_t* rgb, std::vector<uint8_t>& png, std::string& error) {
    png.clear();
    if (width <= 0 || height <= 0 || !rgb) {
        error = "no pixels to write";
        return false;
    }
    png_image image = RgbImage(width, height);
    // The first call measures, the second writes.
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgb, 3 * width, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    png.resize(bytes);
    if (!png_image_write_to_memory(&image, png.data(), &bytes, 0, rgb, 3 * width, nullptr)) {
        error = image.message;
        png_image_free(&image);
        png.clear();
        return false;
    }
    // The second call stores the size really written in bytes, so the vector is trimmed to it.
    png.resize(bytes);
    return true;
}

bool ReadPngRgb(const char* path, int& width, int& height, std::vector<uint8_t>& rgb, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!path || !png_image_begin_read_from_file(&image, path)) {
        if (error) *error = path ? image.message : "no file name";
        // With a null path nothing was opened, and freeing the zeroed struct does nothing.
        png_image_free(&image);
        return false;
    }
    // Must follow the header read, which sets the file's own format; the buffer size depends on
    // it, 4 by 2 pixels giving 24 bytes.
    image.format = PNG_FORMAT_RGB;
    // The zeros matter: without a background colour, libpng blends transparent pixels onto what
    // the buffer holds, here black.
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    // Set only on success, whereas rgb may already have been overwritten when decoding fails.
    width = int(image.width);
    height = int(image.height);
    return true;
}

}  // namespace plat
