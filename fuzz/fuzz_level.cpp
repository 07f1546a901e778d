// The level reader over arbitrary file contents, checked against a plain model of the level
// format: which lines are read, which rows are replaced, the numbers, the name, and that a
// refused file (a line past the cap, no hair, no patience) leaves the previous customer as
// it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScratchFile.h"
#include "app/ParseNumber.h"
#include "game/CLevel.h"
#include "platform/Platform.h"

namespace {

// Removed with its folder when the process exits (a static's destructor).
const std::string& ScratchPath() {
    static const ScratchFile scratch("level.txt");
    return scratch.Path();
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose comes first in the expression so the file is closed even after a short write, and a
    // failed final flush counts as a failed write too.
    return std::fclose(f) == 0 && ok;
}

// The customer before the input: hair in row 0 (so kept rows show), known numbers.
const CLevel& Previous() {
    static const CLevel* level = [] {
        plat::SelectBackend("headless");
        std::string text = "12345x" + std::string(74, '.') + "\n";
        for (int y = 1; y < kGridRows; ++y) text += std::string(80, y % 2 ? 'x' : '.') + "\n";
        text += "7\n40\n20\nOld\n";
        WriteFile(ScratchPath(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
        auto* l = new CLevel;
        if (!l->LoadFile(ScratchPath())) std::abort();
        return l;
    }();
    return *level;
}

[[noreturn]] void Differs(const char* what) {
    std::fprintf(stderr, "fuzz_level: %s differs from the model\n", what);
    std::abort();
}

void Check(bool same, const char* what) {
    if (!same) Differs(what);
}

void SameLevel(const CLevel& a, const CLevel& b) {
    Check(a.FoamSupply == b.FoamSupply && a.Endurance == b.Endurance && a.MaxEndurance == b.MaxEndurance &&
              a.HairTotal == b.HairTotal && a.HairLeft == b.HairLeft && a.TargetPercent == b.TargetPercent &&
              a.CustomerName == b.CustomerName,
          "the numbers of a refused level");
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) {
            const LevelCell &p = a.Cell(x, y), &q = b.Cell(x, y);
            Check(p.Foam == q.Foam && p.Hair == q.Hair && p.Condition == q.Condition && p.Skin == q.Skin &&
                      p.Style == q.Style,
                  "a cell of a refused level");
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CLevel& previous = Previous();
    if (!WriteFile(ScratchPath(), data, size)) return 0;

    // Model: the first 28 lines, LF ends a line, CR is dropped, a missing line is empty.
    std::vector<std::string> lines(kGridRows + 4);
    bool tooLong = false;
    size_t at = 0;
    for (std::string& line : lines) {
        while (at < size && data[at] != '\n') {
            if (data[at] != '\r') line += char(data[at]);
            ++at;
        }
        ++at;
        if (line.size() > CLevel::kMaxLineLength) tooLong = true;
    }

    const uint32_t seed = uint32_t(size * 2654435761u);
    SetRandomState(seed);
    CLevel level = previous;
    LevelRead result = level.ReadFile(ScratchPath());

    // Expected grid: 80-character rows replace theirs, one random value per digit cell.
    uint32_t state = seed;
    LevelCell grid[kGridColumns][kGridRows];
    int32_t hair = 0;
    for (int y = 0; y < kGridRows; ++y)
        for (int x = 0; x < kGridColumns; ++x) {
            LevelCell cell = previous.Cell(x, y);
            if (!tooLong && lines[size_t(y)].size() == size_t(kGridColumns)) {
                char c = lines[size_t(y)][size_t(x)];
                cell = LevelCell{};
                if (c >= '1' && c <= '5') {
                    cell.Hair = (c - '0') * 20;
                    cell.Skin = 100;
                    state = state * 214013u + 2531011u;
                    cell.Style = int((state >> 16) & 0x7FFF) % 5;
                } else if (c == 'x') {
                    cell.Skin = 100;
                }
            }
            grid[x][y] = cell;
            hair += cell.Hair;
        }
    const int32_t foam = int32_t(ParseNumber(lines[kGridRows], 10));
    const int32_t endurance = int32_t(ParseNumber(lines[kGridRows + 1], 10));
    const int32_t target = int32_t(ParseNumber(lines[kGridRows + 2], 10));

    const bool refused = tooLong || hair <= 0 || endurance <= 0;
    Check(result == (refused ? LevelRead::kRefused : LevelRead::kLoaded), "the answer");
    if (refused) {
        SameLevel(level, previous);
        return 0;
    }
    Check(level.FoamSupply == foam && level.Endurance == endurance && level.MaxEndurance == endurance &&
              level.TargetPercent == target && level.CustomerName == lines[kGridRows + 3],
          "the numbers or the name");
    Check(level.HairTotal == hair && level.HairLeft == hair, "the hair total");
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) {
            const LevelCell &p = level.Cell(x, y), &q = grid[x][y];
            Check(p.Foam == q.Foam && p.Hair == q.Hair && p.Condition == q.Condition && p.Skin == q.Skin &&
                      p.Style == q.Style,
                  "a cell");
        }
    return 0;
}
