#include "game/CLevel.h"

#include "app/ParseNumber.h"
#include "game/ITextScreen.h"
#include "platform/File.h"
#include "text/Log.h"
#include "text/Stream.h"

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
        LogError("CLevel::Load %s: the file cannot be read (it is not a regular file, or not readable); "
                 "the customer is skipped. Put a plain text file there.",
                 path.c_str());
        return LevelRead::kRefused;
    }

    // Read everything first: a level that cannot be played must not half-replace the grid.
    LevelCell loaded[kGridColumns * kGridRows];
    for (int i = 0; i < kGridColumns * kGridRows; ++i) loaded[i] = grid[i];
    std::string lines[kGridRows + 4];
    for (std::string& line : lines) {
        if (!ReadCappedLine(file, line, kMaxLineLength)) {
            LogError("CLevel::Load %s: a line is longer than %zu characters; the customer is skipped. "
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
        LogError("CLevel::Load %s: %s; the customer is skipped. Give the level at least one hair cell "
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

void CLevel::Draw(ITextScreen& screen) const {
    static const char kLongHair[5] = {'U', '\\', '/', '#', '*'};
    // Column by column, as the grid is kept; each run of armpit cells is put at once.
    TextCell run[kGridRows];
    for (int x = 0; x < kGridColumns; ++x) {
        int runStart = 0, runLength = 0;
        for (int y = 0; y < kGridRows; ++y) {
            const LevelCell& cell = Cell(x, y);
            if (cell.Skin == 0) {
                if (runLength > 0) screen.PutColumn(x, runStart, run, runLength);
                runLength = 0;
                continue;
            }
            if (runLength == 0) runStart = y;
            TextCell& out = run[runLength++];
            if (cell.Foam >= 20) {
                out = {uint8_t(cell.Foam < 40 ? 250 : cell.Foam < 60 ? 176 : cell.Foam < 80 ? 177 : 219), kWhite,
                       cell.Hair >= 50 ? kBlack : kLightMagenta};
            } else if (cell.Hair >= 5) {
                char c = cell.Hair <= 20 ? '.' : cell.Hair < 40 ? ':' : cell.Hair < 60 ? ';'
                       : cell.Hair < 80 ? '!' : kLongHair[uint32_t(cell.Style) % 5u];
                out = {uint8_t(c), cell.Hair >= 50 ? kBlack : kDarkGrey, cell.Condition >= 50 ? kLightMagenta : kRed};
            } else {
                out = {177, kLightMagenta, kWhite};
            }
        }
        if (runLength > 0) screen.PutColumn(x, runStart, run, runLength);
    }
}
