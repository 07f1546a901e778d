#include "game/CLevel.h"

#include "app/ParseNumber.h"
#include "game/ITextScreen.h"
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

bool CLevel::Load(int n) { return LoadFile(ProgramPath("data\\level%d.txt", n)); }

bool CLevel::LoadFile(const std::string& path) {
    FileStream file;
    if (!file.Open(path.c_str(), kStreamRead)) return false;

    // Read everything first: a level that cannot be played must not half-replace the grid.
    LevelCell loaded[kGridColumns * kGridRows];
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) loaded[x * kGridRows + y] = grid[x * kGridRows + y];
    std::string line;
    for (int y = 0; y < kGridRows; ++y) {
        file.ReadLine(line);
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
    file.ReadLine(line);
    int32_t foam = int32_t(ParseNumber(line, 10));
    file.ReadLine(line);
    int32_t endurance = int32_t(ParseNumber(line, 10));
    file.ReadLine(line);
    int32_t target = int32_t(ParseNumber(line, 10));
    std::string name;
    file.ReadLine(name);
    file.Close();

    int32_t hair = 0;
    for (const LevelCell& cell : loaded) hair += cell.Hair;
    if (hair <= 0 || endurance <= 0) {
        LogError("CLevel::Load %s: %s; the customer is skipped. Give the level at least one hair cell "
                 "('1' to '5') and a positive endurance (line 26).",
                 path.c_str(), hair <= 0 ? "no hair on the grid" : "endurance is not positive");
        return false;
    }
    for (int i = 0; i < kGridColumns * kGridRows; ++i) grid[i] = loaded[i];
    FoamSupply = foam;
    Endurance = endurance;
    MaxEndurance = endurance;
    TargetPercent = target;
    CustomerName = name;
    HairTotal = hair;
    HairLeft = hair;
    return true;
}

void CLevel::AddFoam(int x, int y, int amount) {
    if (!OnGrid(x, y)) return;
    LevelCell& cell = Cell(x, y);
    cell.Foam += amount;
    if (cell.Foam > 100) cell.Foam = 100;
}

void CLevel::Draw(ITextScreen& screen) const {
    static const char kLongHair[5] = {'U', '\\', '/', '#', '*'};
    for (int x = 0; x < kGridColumns; ++x) {
        for (int y = 0; y < kGridRows; ++y) {
            const LevelCell& cell = Cell(x, y);
            if (cell.Skin == 0) continue;
            if (cell.Foam >= 20) {
                uint8_t c = cell.Foam < 40 ? 250 : cell.Foam < 60 ? 176 : cell.Foam < 80 ? 177 : 219;
                screen.PutChar(x, y, c, kWhite, cell.Hair >= 50 ? kBlack : kLightMagenta);
            } else if (cell.Hair >= 5) {
                char c = cell.Hair <= 20 ? '.' : cell.Hair < 40 ? ':' : cell.Hair < 60 ? ';'
                       : cell.Hair < 80 ? '!' : kLongHair[cell.Style % 5];
                screen.PutChar(x, y, uint8_t(c), cell.Hair >= 50 ? kBlack : kDarkGrey,
                               cell.Condition >= 50 ? kLightMagenta : kRed);
            } else {
                screen.PutChar(x, y, 177, kLightMagenta, kWhite);
            }
        }
    }
}
