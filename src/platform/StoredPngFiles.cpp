// PNG files in the builds that carry no image library (Windows, the browser): written and read
// back through our own stored-block encoder, which needs neither COM, the Windows Imaging
// Component nor libpng. The Linux build writes compressed ones through libpng (posix/PngWriter.cpp).
#include "platform/File.h"
#include "platform/Png.h"
#include "platform/StoredPng.h"

namespace plat {

bool PngAvailable() { return true; }

bool EncodePngRgb(int width, int height, const uint8_t* rgb, std::vector<uint8_t>& png, std::string& error) {
    return StoredPng::Encode(width, height, rgb, png, error);
}

bool WritePngRgb(const char* path, int width, int height, const uint8_t* rgb, std::string* error) {
    std::string reason;
    std::vector<uint8_t> png;
    bool ok = path && StoredPng::Encode(width, height, rgb, png, reason) &&
              WriteWholeFile(path, kFileWrite, png.data(), png.size(), reason);
    if (!ok && error) *error = path ? reason : "no file name";
    return ok;
}

bool ReadPngRgb(const char* path, int& width, int& height, std::vector<uint8_t>& rgb, std::string* error) {
    FileHandle file = path ? OpenFile(path, kFileRead) : kInvalidFile;
    if (file == kInvalidFile) {
        if (error) *error = path ? "the file cannot be opened" : "no file name";
        return false;
    }
    int64_t size = FileSize(file);
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    long read = bytes.empty() ? 0 : ReadFile(file, bytes.data(), bytes.size());
    CloseFile(file);
    std::string reason;
    if (read < 0 || size_t(read) != bytes.size()) {
        reason = "the file cannot be read";
    } else if (StoredPng::Decode(bytes.data(), bytes.size(), width, height, rgb, reason)) {
        return true;
    }
    if (error) *error = reason;
    return false;
}

}  // namespace plat
