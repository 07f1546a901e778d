/*
 * Checks level files on their way from text on disk to cells on the screen. The fixture writes
 * small level files into a temporary folder, and the tests load them through CLevel and compare
 * the cells, numbers and customer name that result. A file that is turned down must leave the
 * earlier level in place, so those tests first load a good one into the same object. Drawing goes
 * to a screen that only records what is put on it. The last test loads the level files of the
 * source tree.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/CLevel.h"
#include "support/Fifos.h"
#include "text/Stream.h"
#include "textmode/ITextScreen.h"

namespace {

namespace fs = std::filesystem;

// Records the cells put on the screen, as text cells.
struct RecordingScreen : ITextScreen {
    struct Cell {
        uint8_t c = ' ', fg = 0, bg = 0;
        // Tells a cell that was drawn as a black blank from one that was not drawn at all.
        bool put = false;
    };
    std::array<Cell, kScreenColumns * kScreenRows> cells{};
    void PutChar(int x, int y, uint8_t c, uint8_t fg, uint8_t bg) override {
        // Without this check x == kScreenColumns in row 0 would land on column 0 of row 1, and
        // negative positions would leave the array.
        if (x < 0 || x >= kScreenColumns || y < 0 || y >= kScreenRows) return;
        cells[size_t(y * kScreenColumns + x)] = {c, fg, bg, true};
    }
    const Cell& At(int x, int y) const { return cells[size_t(y * kScreenColumns + x)]; }
};

class LevelFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("velkor-level-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        // Loading draws random styles, so the sequence starts from a known state in each test of
        // this fixture.
        SetRandomState(1);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps the given line ends as they are on every platform. A second call with the
    // same name replaces the file, so a test must load the first level before it writes the next.
    // The stream closes on return, so the caller finds the text complete.
    std::string Write(const std::vector<std::string>& lines, const char* eol = "\n", const char* name = "level.txt") {
        std::string path = (folder / name).string();
        std::ofstream out(path, std::ios::binary);
        for (const std::string& l : lines) out << l << eol;
        return path;
    }

    // Builds the file layout: kGridRows grid lines, of which only the first can hold anything,
    // then foam, endurance, target percentage and name on lines of their own. The row is not
    // padded, so the caller brings all 80 characters.
    static std::vector<std::string> Level(const std::string& firstRow, const char* foam = "10",
                                          const char* endurance = "50", const char* target = "30",
                                          const char* name = "Anna") {
        std::vector<std::string> lines;
        lines.push_back(firstRow);
        for (int y = 1; y < kGridRows; ++y) lines.push_back(std::string(80, '.'));
        lines.insert(lines.end(), {foam, endurance, target, name});
        return lines;
    }

    fs::path folder;
};

TEST(Random, DealsTheFixedSequence) {
    // From state 1 the first step gives 214013 + 2531011 = 2745024, and bits 16 and up of that are
    // 41.
    SetRandomState(1);
    // state = state * 214013 + 2531011, answer bits 16-30
    EXPECT_EQ(NextRandom(), 41);
    EXPECT_EQ(NextRandom(), 18467);
    EXPECT_EQ(NextRandom(), 6334);
}

TEST_F(LevelFile, ReadsGridAndNumbers) {
    // Digits 1 to 5 give 20 hair per step on full skin, a small x gives skin without hair, and 0,
    // X, 6 and the dot leave the cell empty. The hair adds up to 20 + 40 + 60 + 80 + 100 = 300.
    std::string row = "12345x0X6." + std::string(70, '.');
    CLevel level;
    ASSERT_TRUE(level.LoadFile(Write(Level(row), "\r\n")));  // carriage returns are dropped
    const int hair[] = {20, 40, 60, 80, 100, 0, 0, 0, 0, 0};
    const int skin[] = {100, 100, 100, 100, 100, 100, 0, 0, 0, 0};
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(level.Cell(x, 0).Hair, hair[x]) << x;
        EXPECT_EQ(level.Cell(x, 0).Skin, skin[x]) << x;
        EXPECT_EQ(level.Cell(x, 0).Condition, 100);
    }
    EXPECT_EQ(level.HairTotal, 300);
    EXPECT_EQ(level.HairLeft, 300);
    EXPECT_EQ(level.FoamSupply, 10);
    EXPECT_EQ(level.Endurance, 50);
    EXPECT_EQ(level.MaxEndurance, 50);
    EXPECT_EQ(level.TargetPercent, 30);
    EXPECT_EQ(level.CustomerName, "Anna");
    // Styles take one random value per digit cell, in file order.
    SetRandomState(1);
    // SetUp put the state at 1 before the load, so starting again from 1 replays the values the
    // load took. This holds only while loading draws nothing ahead of the styles.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(level.Cell(x, 0).Style, NextRandom() % 5);
}

TEST_F(LevelFile, RowsOfOtherLengthsStayAsTheyWere) {
    CLevel level;
    ASSERT_TRUE(level.LoadFile(Write(Level("5" + std::string(79, '.')))));
    for (int length : {79, 81}) {
        std::vector<std::string> lines = Level("1" + std::string(79, '.'));
        // Had this row been taken, its 3 would give cell (0, 1) a Skin of 100. The 2 in row 0 is
        // then the only hair in the file, and without it the level would be refused.
        lines[1] = "3" + std::string(size_t(length - 1), '.');  // row 1: wrong length
        lines[0] = std::string(80, '.');
        lines[0][1] = '2';
        ASSERT_TRUE(level.LoadFile(Write(lines)));
        EXPECT_EQ(level.Cell(0, 1).Skin, 0) << length;
        EXPECT_EQ(level.Cell(1, 0).Hair, 40) << length;
        EXPECT_EQ(level.Cell(0, 0).Hair, 0) << length;  // row 0 replaced
    }
}

TEST_F(LevelFile, RefusesUnplayableLevels) {
    struct Case {
        std::string row;
        const char* endurance;
    };
    const Case cases[] = {{"x" + std::string(79, '.'), "50"},  // no hair at all
                          {"3" + std::string(79, '.'), "0"},   // no patience
                          {"3" + std::string(79, '.'), "-5"}};
    // The old level is read before the second Write replaces the same file. Its single 1 makes a
    // HairTotal of 20, so a refused file that had changed the grid or the totals would show.
    for (const Case& c : cases) {
        CLevel level;
        ASSERT_TRUE(level.LoadFile(Write(Level("1" + std::string(79, '.'), "7", "40", "20", "Old"))));
        EXPECT_EQ(level.ReadFile(Write(Level(c.row, "99", c.endurance, "10", "New"))), LevelRead::kRefused);
        EXPECT_EQ(level.CustomerName, "Old");
        EXPECT_EQ(level.HairTotal, 20);
        EXPECT_EQ(level.Cell(0, 0).Hair, 20);
    }
}

TEST_F(LevelFile, MissingFileAnswersFalse) {
    CLevel level;
    EXPECT_FALSE(level.LoadFile((folder / "nope.txt").string()));
    EXPECT_EQ(level.ReadFile((folder / "nope.txt").string()), LevelRead::kMissing);
}

// Files that are there but must not be read to the end: each is refused, or for one that cannot
// be opened, taken for the end of the customer list; either way the previous customer stays.
TEST_F(LevelFile, RefusesFilesThatAreNotPlainBoundedText) {
    std::vector<std::string> longLine = Level("1" + std::string(79, '.'));
    // Index 3 is a grid row and row 0 has hair, so only the length can decide: one character past
    // the cap refuses the whole file, while exactly the cap still loads.
    longLine[3] = std::string(CLevel::kMaxLineLength + 1, '.');
    std::vector<std::string> longestLine = Level("1" + std::string(79, '.'));
    longestLine[3] = std::string(CLevel::kMaxLineLength, '.');
    struct Case {
        const char* what;
        std::string path;
        LevelRead result;
    };
    // These files need names of their own, because they are written before the loop and the loop
    // writes level.txt anew for each case.
    std::vector<Case> cases = {
        {"a line past the cap", Write(longLine, "\n", "long.txt"), LevelRead::kRefused},
        {"a folder", folder.string(), LevelRead::kUnreadable},
        {"a line of exactly the cap", Write(longestLine, "\n", "longest.txt"), LevelRead::kLoaded},
    };
#ifndef _WIN32  // special files of POSIX systems
    std::string fifo = (folder / "fifo.txt").string();
    cases.push_back({"an endless file", "/dev/zero", LevelRead::kUnreadable});
    // Opening a FIFO for reading normally blocks until a writer comes, so a reader that does not
    // look at the file type first would hang here. The case is left out where mkfifo fails.
    if (kFifosTestable && std::system(("mkfifo '" + fifo + "' 2>/dev/null").c_str()) == 0)
        cases.push_back({"a FIFO no one writes to", fifo, LevelRead::kUnreadable});
#endif
    for (const Case& c : cases) {
        CLevel level;
        ASSERT_TRUE(level.LoadFile(Write(Level("3" + std::string(79, '.'), "7", "40", "20", "Old"))));
        EXPECT_EQ(level.ReadFile(c.path), c.result) << c.what;
        // The loaded case replaces Old with its own customer, so only the others are compared with
        // the old level, whose 3 gives 60 hair.
        if (c.result != LevelRead::kLoaded) {
            EXPECT_EQ(level.CustomerName, "Old") << c.what;
            EXPECT_EQ(level.Cell(0, 0).Hair, 60) << c.what;
        }
    }
}

TEST(Level, AddFoamStaysOnTheGridAndBelow100) {
    CLevel level;
    level.AddFoam(80, 0, 10);
    level.AddFoam(0, 24, 10);
    level.AddFoam(-1, 5, 10);
    // The whole grid is searched, since a wrong index could put the foam into a neighbouring row
    // instead of losing it.
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) ASSERT_EQ(level.Cell(x, y).Foam, 0);
    level.AddFoam(3, 4, 60);
    level.AddFoam(3, 4, 60);
    EXPECT_EQ(level.Cell(3, 4).Foam, 100);
}

TEST(Level, DrawPicksGlyphAndColours) {
    struct Case {
        int foam, hair, condition, style;
        uint8_t c, fg, bg;
    };
    // The values sit on the edges of the steps: foam shows from 20, hair from 5, and 20 against 21
    // changes the glyph. Foam hides the hair below it, but longer hair turns its background black.
    // Condition 50 still has the normal skin colour, 49 does not. Style counts only for the
    // longest hair.
    const Case cases[] = {
        {19, 0, 100, 0, 177, 13, 15},   // bare skin
        {20, 0, 100, 0, 250, 15, 13},   // thin foam on short hair: light magenta behind
        {80, 100, 100, 0, 219, 15, 0},  // thick foam on long hair: black behind
        {40, 0, 100, 0, 176, 15, 13},  {60, 60, 100, 0, 177, 15, 0}, {0, 5, 100, 0, '.', 8, 13},
        {0, 20, 100, 0, '.', 8, 13},   {0, 21, 100, 0, ':', 8, 13},  {0, 40, 49, 0, ';', 8, 4},  // hurt skin shows red
        {0, 60, 100, 0, '!', 0, 13},   {0, 80, 100, 0, 'U', 0, 13},  {0, 100, 100, 1, '\\', 0, 13},
        {0, 100, 100, 2, '/', 0, 13},  {0, 100, 100, 3, '#', 0, 13}, {0, 100, 50, 4, '*', 0, 13},
        {0, 4, 100, 0, 177, 13, 15},  // hair below 5 shows as bare skin
    };
    for (const Case& k : cases) {
        CLevel level;
        LevelCell& cell = level.Cell(7, 3);
        // The values go in by position, so their order must follow the fields of LevelCell; the
        // fixed 100 is the skin.
        cell = {k.foam, k.hair, k.condition, 100, k.style};
        RecordingScreen screen;
        level.Draw(screen);
        const RecordingScreen::Cell& got = screen.At(7, 3);
        EXPECT_TRUE(got.put);
        EXPECT_EQ(got.c, k.c) << "foam " << k.foam << " hair " << k.hair;
        EXPECT_EQ(got.fg, k.fg) << "foam " << k.foam << " hair " << k.hair;
        EXPECT_EQ(got.bg, k.bg) << "foam " << k.foam << " hair " << k.hair;
        EXPECT_FALSE(screen.At(8, 3).put);  // empty cells stay black
    }
}

TEST(ShippedLevels, AreAllPlayable) {
    int count = 0;
    // Counting stops at the first missing number, so a gap hides the levels after it; the minimum
    // of 8 at the end catches a gap among the first eight.
    for (int n = 1;; ++n) {
        std::string path = std::string(VELKOR_SOURCE_DIR) + "/data/level" + std::to_string(n) + ".txt";
        if (!fs::exists(path)) break;
        // Every grid line is exactly 80 characters, so no row is silently skipped.
        FileStream file;
        ASSERT_TRUE(file.Open(path.c_str(), kStreamRead));
        std::string line;
        for (int y = 0; y < kGridRows; ++y) {
            ASSERT_TRUE(file.ReadLine(line)) << path;
            EXPECT_EQ(line.size(), 80u) << path << " row " << y;
        }
        CLevel level;
        ASSERT_TRUE(level.LoadFile(path)) << path;
        EXPECT_GT(level.HairTotal, 0) << path;
        EXPECT_GT(level.Endurance, 0) << path;
        EXPECT_GT(level.FoamSupply, 0) << path;
        EXPECT_GE(level.TargetPercent, 0) << path;
        EXPECT_LT(level.TargetPercent, 100) << path;
        EXPECT_FALSE(level.CustomerName.empty()) << path;
        // A name may have up to 66 characters: 66 + 14 = 80.
        EXPECT_LE(level.CustomerName.size() + 14, 80u) << path;  // "<name> wants you to" fits a line
        ++count;
    }
    EXPECT_GE(count, 8);
}

}  // namespace
