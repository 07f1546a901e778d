#include "game/CLevel.h"

#include "app/ParseNumber.h"
#include "core/Log.h"
#include "platform/File.h"
#include "text/Stream.h"
#include "textmode/ITextScreen.h"

namespace {
uint32_t g_randomState = 1;

// Text colours used by the grid.
constexpr uint8_t kBlack = 0, kRed = 4, kDarkGrey = 8, kLightMagenta = 13, kWhite = 15;
}  // namespace

int NextRandom() {
    g_randomState = g_randomState * 214013u + 2531011u;
    return int((g_randomState >> 16) & 0x7FFF);
}

void SetRandomState(uint32_t state) { g_randomState = state; }
uint32_t RandomState() { return g_randomState; }

CLevel::CLevel() = default;

bool CLevel::Load(int n) { return Read(n) == LevelRead::kLoaded; }

LevelRead CLevel::Read(int n) { return ReadFile(ProgramPath("data\\level%d.txt", n)); }

namespace {

// One line as Stream::ReadLine reads it (LF ends it, CR is dropped, a missing line is empty),
// but refused past maxLength characters: false then.
bool ReadCappedLine(Stream& file, std::string& line, size_t maxLength) {
    line.clear();
    for (;;) {
        uint8_t c = file.ReadU8();
        if (file.Eof() || c == '\n') return true;
        if (c == '\r') continue;
        if (line.size() >= maxLength) return false;
        line += char(c);
    }
}

}  // namespace

LevelRead CLevel::ReadFile(const std::string& path) {
    FileStream file;
    if (!file.Open(path.c_str(), kStreamRead)) {
        if (!plat::PathExists(path.c_str())) return LevelRead::kMissing;
        LogError(
            "CLevel::Load %s: the file cannot be opened (it is not a regular file, or not readable); "
            "the list of customers ends here. Put a plain text file there that you may read.",
            path.c_str());
        return LevelRead::kUnreadable;
    }

    // Read everything first: a level that cannot be played must not half-replace the grid.
    LevelCell loaded[kGridColumns * kGridRows];
    for (int i = 0; i < kGridColumns * kGridRows; ++i) loaded[i] = grid[i];
    std::string lines[kGridRows + 4];
    for (std::string& line : lines) {
        if (!ReadCappedLine(file, line, kMaxLineLength)) {
            LogError(
                "CLevel::Load %s: a line is longer than %zu characters; the customer is skipped. "
                "A level holds 24 grid rows of 80 characters, then four short lines.",
                path.c_str(), kMaxLineLength);
            return LevelRead::kRefused;
        }
    }
    file.Close();
    for (int y = 0; y < kGridRows; ++y) {
        const std::string& line = lines[y];
        if (line.size() != size_t(kGridColumns)) continue;  // a row of another length stays as it was
        for (int x = 0; x < kGridColumns; ++x) {
            LevelCell cell;
            char c = line[size_t(x)];
            if (c >= '1' && c <= '5') {
                cell.Hair = (c - '0') * 20;
                cell.Skin = 100;
                cell.Style = NextRandom() % 5;
            } else if (c == 'x') {
                cell.Skin = 100;
            }
            loaded[x * kGridRows + y] = cell;
        }
    }
    int32_t foam = int32_t(ParseNumber(lines[kGridRows], 10));
    int32_t endurance = int32_t(ParseNumber(lines[kGridRows + 1], 10));
    int32_t target = int32_t(ParseNumber(lines[kGridRows + 2], 10));
    const std::string& name = lines[kGridRows + 3];

    int32_t hair = 0;
    for (const LevelCell& cell : loaded) hair += cell.Hair;
    if (hair <= 0 || endurance <= 0) {
        LogError(
            "CLevel::Load %s: %s; the customer is skipped. Give the level at least one hair cell "
            "('1' to '5') and a positive endurance (line 26).",
            path.c_str(), hair <= 0 ? "no hair on the grid" : "endurance is not positive");
        return LevelRead::kRefused;
    }
    for (int i = 0; i < kGridColumns * kGridRows; ++i) grid[i] = loaded[i];
    FoamSupply = foam;
    Endurance = endurance;
    MaxEndurance = endurance;
    TargetPercent = target;
    CustomerName = name;
    HairTotal = hair;
    HairLeft = hair;
    return LevelRead::kLoaded;
}

void CLevel::AddFoam(int x, int y, int amount) {
    if (!OnGrid(x, y)) return;
    LevelCell& cell = Cell(x, y);
    cell.Foam += amount;
    if (cell.Foam > 100) cell.Foam = 100;
}

namespace {

// Every look an armpit cell can have, indexed as LookOf counts them.
constexpr int kFoamLooks = 4 * 2;                // foam from 20, 40, 60, 80; over thin or thick hair
constexpr int kHairShapes = 4 + 5;               // '.', ':', ';', '!', then long hair by style
constexpr int kHairLooks = kHairShapes * 2 * 2;  // thin or thick; sore or well skin
constexpr uint8_t kBareSkin = kFoamLooks + kHairLooks;

struct ArmpitLooks {
    TextCell looks[kBareSkin + 1];
    constexpr ArmpitLooks() : looks() {
        constexpr uint8_t kFoamGlyph[4] = {250, 176, 177, 219};
        constexpr uint8_t kHairGlyph[kHairShapes] = {'.', ':', ';', '!', 'U', '\\', '/', '#', '*'};
        for (int foam = 0; foam < 4; ++foam)
            for (int thick = 0; thick < 2; ++thick)
                looks[foam * 2 + thick] = {kFoamGlyph[foam], kWhite, thick ? kBlack : kLightMagenta};
        for (int shape = 0; shape < kHairShapes; ++shape)
            for (int thick = 0; thick < 2; ++thick)
                for (int well = 0; well < 2; ++well)
                    looks[kFoamLooks + (shape * 2 + thick) * 2 + well] = {kHairGlyph[shape], thick ? kBlack : kDarkGrey,
                                                                          well ? kLightMagenta : kRed};
        looks[kBareSkin] = {177, kLightMagenta, kWhite};
    }
};
constexpr ArmpitLooks kArmpitLooks;

// A cell as hair, foam or bare skin: hair of 50 and more is thick, skin of condition 50 and
// more is well.
uint8_t LookOf(const LevelCell& cell) {
    if (cell.Skin == 0) return kNoLook;
    const int32_t foam = cell.Foam, hair = cell.Hair;
    const int thick = hair >= 50;
    if (foam >= 20) return uint8_t((foam < 40 ? 0 : foam < 60 ? 1 : foam < 80 ? 2 : 3) * 2 + thick);
    if (hair >= 5) {
        const int shape = hair <= 20  ? 0
                          : hair < 40 ? 1
                          : hair < 60 ? 2
                          : hair < 80 ? 3
                                      : 4 + int(uint32_t(cell.Style) % 5u);
        return uint8_t(kFoamLooks + (shape * 2 + thick) * 2 + (cell.Condition >= 50));
    }
    return kBareSkin;
}

}  // namespace

void CLevel::Draw(ITextScreen& screen) const {
    // The grid is kept column by column, as the block is put.
    uint8_t lookOf[kGridColumns * kGridRows];
    for (int i = 0; i < kGridColumns * kGridRows; ++i) lookOf[i] = LookOf(grid[i]);
    screen.PutBlock(0, 0, kGridColumns, kGridRows, kArmpitLooks.looks, kBareSkin + 1, lookOf);
}
