// Installed typefaces through fontconfig (which resolves "Arial" to a metric-compatible
// face such as Liberation Sans) and FreeType.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "platform/TextRasterizer.h"

namespace plat {
namespace {

// FreeType and fontconfig are loaded when the first face is opened (a real window's splash,
// or the console's first drawing), not when the program is loaded: a headless run opens no
// installed face, and mapping the two libraries and their dependencies would cost every start. The macros below turn
// each call of this file into a call through the loaded table.
#define VELKOR_FREETYPE_FUNCTIONS(X) \
    X(FT_Done_Face)                  \
    X(FT_Done_FreeType)              \
    X(FT_Get_Char_Index)             \
    X(FT_GlyphSlot_Embolden)         \
    X(FT_Init_FreeType)              \
    X(FT_Load_Glyph)                 \
    X(FT_New_Face)                   \
    X(FT_Property_Set)               \
    X(FT_Render_Glyph)               \
    X(FT_Request_Size)
#define VELKOR_FONTCONFIG_FUNCTIONS(X) \
    X(FcInitLoadConfigAndFonts)        \
    X(FcPatternCreate)                 \
    X(FcPatternAddString)              \
    X(FcPatternAddInteger)             \
    X(FcPatternAddBool)                \
    X(FcConfigSubstitute)              \
    X(FcDefaultSubstitute)             \
    X(FcFontMatch)                     \
    X(FcPatternGetString)              \
    X(FcPatternGetInteger)             \
    X(FcPatternDestroy)                \
    X(FcConfigDestroy)

struct FontLibraries {
#define VELKOR_FONT_POINTER(name) decltype(&::name) name##_fn = nullptr;
    VELKOR_FREETYPE_FUNCTIONS(VELKOR_FONT_POINTER)
    VELKOR_FONTCONFIG_FUNCTIONS(VELKOR_FONT_POINTER)
#undef VELKOR_FONT_POINTER
    bool ok = false;
};

// Both libraries with every function, or ok false (the caller then has no installed face).
// Kept loaded for the process's lifetime.
FontLibraries LoadFontLibraries() {
    FontLibraries f;
    void* freetype = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    void* fontconfig = freetype ? dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!fontconfig) return f;
    f.ok = true;
#define VELKOR_FONT_LOAD(library, name)                                           \
    f.name##_fn = reinterpret_cast<decltype(f.name##_fn)>(dlsym(library, #name)); \
    f.ok = f.ok && f.name##_fn;
#define VELKOR_FREETYPE_LOAD(name) VELKOR_FONT_LOAD(freetype, name)
#define VELKOR_FONTCONFIG_LOAD(name) VELKOR_FONT_LOAD(fontconfig, name)
    VELKOR_FREETYPE_FUNCTIONS(VELKOR_FREETYPE_LOAD)
    VELKOR_FONTCONFIG_FUNCTIONS(VELKOR_FONTCONFIG_LOAD)
#undef VELKOR_FREETYPE_LOAD
#undef VELKOR_FONTCONFIG_LOAD
#undef VELKOR_FONT_LOAD
    return f;
}

const FontLibraries& Fonts() {
    static const FontLibraries libraries = LoadFontLibraries();
    return libraries;
}

}  // namespace
}  // namespace plat

#define FT_Done_Face (plat::Fonts().FT_Done_Face_fn)
#define FT_Done_FreeType (plat::Fonts().FT_Done_FreeType_fn)
#define FT_Get_Char_Index (plat::Fonts().FT_Get_Char_Index_fn)
#define FT_GlyphSlot_Embolden (plat::Fonts().FT_GlyphSlot_Embolden_fn)
#define FT_Init_FreeType (plat::Fonts().FT_Init_FreeType_fn)
#define FT_Load_Glyph (plat::Fonts().FT_Load_Glyph_fn)
#define FT_New_Face (plat::Fonts().FT_New_Face_fn)
#define FT_Property_Set (plat::Fonts().FT_Property_Set_fn)
#define FT_Render_Glyph (plat::Fonts().FT_Render_Glyph_fn)
#define FT_Request_Size (plat::Fonts().FT_Request_Size_fn)
#define FcInitLoadConfigAndFonts (plat::Fonts().FcInitLoadConfigAndFonts_fn)
#define FcPatternCreate (plat::Fonts().FcPatternCreate_fn)
#define FcPatternAddString (plat::Fonts().FcPatternAddString_fn)
#define FcPatternAddInteger (plat::Fonts().FcPatternAddInteger_fn)
#define FcPatternAddBool (plat::Fonts().FcPatternAddBool_fn)
#define FcConfigSubstitute (plat::Fonts().FcConfigSubstitute_fn)
#define FcDefaultSubstitute (plat::Fonts().FcDefaultSubstitute_fn)
#define FcFontMatch (plat::Fonts().FcFontMatch_fn)
#define FcPatternGetString (plat::Fonts().FcPatternGetString_fn)
#define FcPatternGetInteger (plat::Fonts().FcPatternGetInteger_fn)
#define FcPatternDestroy (plat::Fonts().FcPatternDestroy_fn)
#define FcConfigDestroy (plat::Fonts().FcConfigDestroy_fn)

namespace plat {
namespace {

// Windows-1252 codes 0x80..0x9F; 0 marks the five unassigned codes.
constexpr char32_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t Cp1252ToUnicode(uint8_t code) {
    if (code >= 0x80 && code < 0xA0) return kCp1252High[code - 0x80];
    return code;
}

class FreeTypeFontFace : public FontFace {
public:
    ~FreeTypeFontFace() override {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    bool Open(const std::string& file, int index, int cellHeight, bool embolden) {
        name = file;
        this->cellHeight = cellHeight;
        this->embolden = embolden;
        if (FT_Init_FreeType(&library) != 0) return false;
        // The face's own hinting instructions in full, which snap aliased glyphs to the pixel
        // grid the way the desktop drew small text.
        FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
        if (FT_New_Face(library, file.c_str(), index, &face) != 0) return false;
        if (!FT_IS_SCALABLE(face)) return false;
        // A positive GDI height is the cell height: ascent plus descent.
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        request.height = static_cast<FT_Long>(cellHeight) * 64;
        if (FT_Request_Size(face, &request) != 0) return false;
        // Hinting rounds the scale to whole pixels per em, which can push descenders one
        // row past the requested cell; the cell grows rather than cut them off.
        baseline = static_cast<int>((face->size->metrics.ascender + 63) / 64);
        int descent = static_cast<int>((-face->size->metrics.descender + 63) / 64);
        baseline = std::clamp(baseline, 1, cellHeight);
        this->cellHeight = std::max(cellHeight, baseline + std::max(descent, 0));
        return true;
    }

    const std::string& Name() const override { return name; }

    bool RenderCharacter(uint8_t code, GlyphBitmap& bitmap) override {
        FT_UInt glyph = FT_Get_Char_Index(face, Cp1252ToUnicode(code));
        // Small sizes are drawn aliased and hinted, as the desktop drew them: crisp white
        // pixels that the black colour key can cut out cleanly.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return false;
        FT_GlyphSlot slot = face->glyph;
        if (embolden) FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;

        bitmap.width = std::max(0, static_cast<int>((slot->advance.x + 32) / 64));
        bitmap.height = cellHeight;
        bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);

        const FT_Bitmap& source = slot->bitmap;
        for (unsigned row = 0; row < source.rows; ++row) {
            int y = baseline - slot->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= bitmap.height) continue;
            const unsigned char* bits = source.buffer + static_cast<ptrdiff_t>(row) * source.pitch;
            for (unsigned column = 0; column < source.width; ++column) {
                int x = slot->bitmap_left + static_cast<int>(column);
                if (x < 0 || x >= bitmap.width) continue;
                bool ink = source.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[column >> 3] & (0x80 >> (column & 7))) != 0
                                                                   : bits[column] >= 100;
                if (ink) bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x] = 255;
            }
        }
        return true;
    }

private:
    std::string name;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int cellHeight = 0;
    int baseline = 0;
    bool embolden = false;
};

// fontconfig's best match for the family: its file, face index and weight.
bool MatchFace(const char* family, bool bold, std::string& file, int& index, int& weight) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    bool found = false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path && *path) {
            file = reinterpret_cast<const char*>(path);
            index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            weight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

}  // namespace

bool InstalledFacesReachable() { return true; }

std::unique_ptr<FontFace> OpenFontFace(const char* family, int cellHeight, bool bold) {
    if (!family || cellHeight <= 0 || !Fonts().ok) return nullptr;
    std::string file;
    int index = 0;
    int weight = 0;
    if (!MatchFace(family, bold, file, index, weight)) return nullptr;
    auto face = std::make_unique<FreeTypeFontFace>();
    if (!face->Open(file, index, cellHeight, bold && weight < FC_WEIGHT_DEMIBOLD)) return nullptr;
    return face;
}

}  // namespace plat
