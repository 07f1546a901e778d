// igf2png: converts an ".igf" image (any depth, any kind) into a PNG file, so screenshots
// (shot.igf) and image resources can be looked at.
//
//   igf2png input.igf [output.png]      (output defaults to the input name with .png)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/CImage.h"
#include "graphics/CPalette.h"
#include "graphics/PngExport.h"
#include "text/Stream.h"

namespace {

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    FileStream file;
    if (!file.Open(path, kStreamRead)) return false;
    bytes.resize(size_t(file.Size()));
    size_t read = bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size());
    file.Close();
    bytes.resize(read);
    return true;
}

// The palette section of kinds 6 and 7 follows the pixels and, for kind 7, the CompressList;
// the image loader skips it, so it is read here. False when the file has none.
bool ReadPaletteSection(const std::vector<uint8_t>& bytes, const CImage& image, CPalette& palette) {
    uint8_t kind = bytes[0];
    if (kind != IGF_PALETTE && kind != IGF_COMPRESS_LIST_PALETTE) return false;
    size_t at = 14 + image.DataSize();
    if (kind == IGF_COMPRESS_LIST_PALETTE) {
        if (at + 4 > bytes.size()) return false;
        uint32_t listSize = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                            uint32_t(bytes[at + 3]) << 24;
        at += 4 + size_t(listSize);
    }
    if (at + 1 + 768 > bytes.size()) return false;
    ++at;  // the zero byte before the entries
    palette.SetSize(256);
    for (uint32_t i = 0; i < 256; ++i)
        palette.SetColor(i, bytes[at + 3 * i], bytes[at + 3 * i + 1], bytes[at + 3 * i + 2]);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")) {
        std::fprintf(stderr, "usage: igf2png input.igf [output.png]\n");
        return 2;
    }
    std::string input = argv[1];
    std::string output = argc == 3 ? argv[2] : input;
    if (argc == 2) {
        size_t dot = output.rfind('.');
        if (dot != std::string::npos && output.find('/', dot) == std::string::npos) output.resize(dot);
        output += ".png";
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(input.c_str(), bytes)) {
        std::fprintf(stderr, "igf2png: cannot open %s\n", input.c_str());
        return 1;
    }
    CImage image;
    MemoryStream stream;
    stream.OpenMemory(bytes.data(), bytes.size(), kStreamRead);
    if (bytes.empty() || !image.Load(&stream)) {
        std::fprintf(stderr, "igf2png: %s is not a readable .igf image (empty, cut short or damaged)\n", input.c_str());
        return 1;
    }
    CPalette palette;
    bool withPalette = image.GetDepth() <= 8 && ReadPaletteSection(bytes, image, palette);
    if (!SaveImagePng(image, withPalette ? &palette : nullptr, output.c_str())) {
        std::fprintf(stderr, "igf2png: cannot write %s (%d x %d, depth %d)\n", output.c_str(), image.GetWidth(),
                     image.GetHeight(), image.GetDepth());
        return 1;
    }
    std::printf("%s: %d x %d, depth %d, kind %d -> %s\n", input.c_str(), image.GetWidth(), image.GetHeight(),
                image.GetDepth(), int(bytes[0]), output.c_str());
    return 0;
}
