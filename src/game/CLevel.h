// One customer: the armpit as 80 × 24 cells with hair, foam and skin condition, plus the
// customer's foam supply, patience, target and name, read from "data\level%d.txt".
#pragma once

#include <cstdint>
#include <string>

class ITextScreen;

constexpr int kGridColumns = 80;
constexpr int kGridRows = 24;

struct LevelCell {
    int32_t Foam = 0;         // 0-100
    int32_t Hair = 0;         // 0-100
    int32_t Condition = 100;  // 100 unhurt, never below 0
    int32_t Skin = 0;         // 100 inside the armpit, 0 outside
    int32_t Style = 0;        // 0-4, glyph of long hair
};

// The game's random generator: one process-wide 32-bit state starting at 1, never reseeded,
// so every run deals the same sequence. Answers 0-32767.
int NextRandom();
// Sets the generator's state (tests; a script's seed).
void SetRandomState(uint32_t state);
// The generator's state (written at the head of a recording).
uint32_t RandomState();

// How reading a level file ended.
enum class LevelRead {
    kLoaded,      // the customer is in place
    kMissing,     // there is no such file: the end of the customer list
    kUnreadable,  // the file exists but cannot be opened (logged): the end of the list too
    kRefused,     // the file was read but cannot be played (logged); nothing changed
};

class CLevel {
public:
    // Longest line a level file may hold (a grid row is 80); a longer one refuses the file, so
    // a huge or endless file cannot make the reader allocate without bound.
    static constexpr size_t kMaxLineLength = 4096;

    CLevel();

    // Reads level n; false when the file is missing or refused (nothing changes then).
    bool Load(int n);
    // Reads level n and says how it ended.
    LevelRead Read(int n);
    // Reads from an explicit path; Read(n) uses ProgramPath("data\\level%d.txt", n). A file that
    // exists but cannot be opened (not a regular file, no permission) is kUnreadable; one with a
    // line longer than kMaxLineLength, or that cannot be played (no hair or no patience: the
    // play rules divide by both), is refused. Both log why and leave the previous customer.
    LevelRead ReadFile(const std::string& path);
    bool LoadFile(const std::string& path) { return ReadFile(path) == LevelRead::kLoaded; }
    // Adds foam to a grid cell, at most 100; cells off the grid are ignored.
    void AddFoam(int x, int y, int amount);
    // Puts every armpit cell on the text screen as hair, foam or bare skin.
    void Draw(ITextScreen& screen) const;

    static bool OnGrid(int x, int y) { return x >= 0 && x < kGridColumns && y >= 0 && y < kGridRows; }
    LevelCell& Cell(int x, int y) { return grid[x * kGridRows + y]; }
    const LevelCell& Cell(int x, int y) const { return grid[x * kGridRows + y]; }

    int32_t FoamSupply = 0;
    int32_t Endurance = 0;
    int32_t MaxEndurance = 0;
    int32_t HairTotal = 0;
    int32_t HairLeft = 0;
    int32_t TargetPercent = 0;
    std::string CustomerName;

private:
    LevelCell grid[kGridColumns * kGridRows];  // column by column: cell (x, y) at x * 24 + y
};
