// What a record file is owed when the program ends at once, on every platform (the POSIX test
// has the same with real signals): the tail cut at a line end, and after an append that was
// cut short just the part the file lacks, so every line is in the file once.
#include "platform/RecordTail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The file as the platform's own calls read it back.
std::string Contents(const std::string& path) {
    plat::FileHandle file = plat::OpenFile(path.c_str(), plat::kFileRead);
    std::string text(file == plat::kInvalidFile ? 0 : size_t(plat::FileSize(file)), '\0');
    if (plat::ReadFile(file, text.data(), text.size()) != long(text.size())) text = "(unreadable)";
    plat::CloseFile(file);
    return text;
}

TEST(RecordTailTest, SetKeepsWholeLinesOfWhatFits) {
    const std::string line = "type " + std::string(95, 'a') + "\n";  // 101 bytes
    std::string lines;
    for (int i = 0; i < 50; ++i) lines += line;  // past the capacity
    const std::string full(plat::kRecordTailCapacity - 1, 'p'), longLine = "type " + std::string(5000, 'b') + "\n";
    struct Case {  // the pieces point into the strings above
        const char* what;
        std::initializer_list<std::string_view> pieces;
        std::string kept;
    } cases[] = {
        {"pieces that fit, one after the other", {"pass 20\n", "type ab", "\n"}, "pass 20\ntype ab\n"},
        {"a tail that fits need not end a line", {"pass 20\nmouse 3"}, "pass 20\nmouse 3"},
        {"a long tail keeps its first whole lines", {lines}, lines.substr(0, 40 * line.size())},
        {"one line longer than the tail", {longLine}, ""},
        {"exactly full, the next piece left out", {full, "\n", "pass 16\n"}, full + "\n"},
        {"no piece", {}, ""},
    };
    for (const Case& c : cases) {
        plat::RecordTail tail;
        tail.Set({"an earlier tail\n"});
        tail.Set(c.pieces);
        EXPECT_EQ(std::string(tail.text, size_t(tail.length)), c.kept) << c.what;
    }
}

TEST(RecordTailTest, WriteOwedAddsWhatTheFileLacksAndTheNote) {
    const std::string path = std::string(VELKOR_BINARY_DIR) + "/record-tail-owed.txt";
    const std::string head = "seed 1\n", append = "pass 20 3\nmouse 5 6\n";
    const std::string stopped = "# the program stopped on signal 15\n";
    struct Case {
        const char* what;
        std::string tail;
        long appended;  // how much of the append is in the file; -1: no append in progress
        int64_t start;  // where the append began (-1: unknown)
        bool ended;     // the append's write returned
        std::string file;
    } cases[] = {
        {"the tail", "pass 16\n", -1, 7, false, head + "pass 16\n" + stopped},
        {"a tail without a line end", "type ab", -1, 7, false, head + "type ab\n" + stopped},
        {"no tail", "", -1, 7, false, head + stopped},
        {"an append cut short", "pass 16\n", 4, 7, false, head + append + stopped},
        {"an append not begun", "", 0, 7, false, head + append + stopped},
        {"an append written whole", "", long(append.size()), 7, false, head + append + stopped},
        // Better a line lost than one twice.
        {"an append from an unknown place", "", 0, -1, false, head + stopped},
        {"an append that ended, its tail not set yet", "pass 16\n", long(append.size()), 7, true,
         head + append + stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::FileHandle file = plat::OpenFile(path.c_str(), plat::kFileWrite);
        ASSERT_NE(file, plat::kInvalidFile);
        plat::WriteFile(file, head.data(), head.size());
        plat::RecordTail tail;
        tail.Set({c.tail});
        if (c.appended >= 0) {
            tail.BeginAppend(append, c.start);
            plat::WriteFile(file, append.data(), size_t(c.appended));
            if (c.ended) tail.EndAppend();
        }
        tail.WriteOwed(file, 15);
        plat::CloseFile(file);
        EXPECT_EQ(Contents(path), c.file);
    }
    std::filesystem::remove(path);
}

TEST(RecordTailTest, TheNotesNameWhatEndedTheProgram) {
    const std::string path = std::string(VELKOR_BINARY_DIR) + "/record-tail-notes.txt";
    plat::FileHandle file = plat::OpenFile(path.c_str(), plat::kFileWrite);
    ASSERT_NE(file, plat::kInvalidFile);
    plat::RecordTail tail;
    tail.WriteOwed(file, 6);
    tail.WriteOwed(file, 11);
    tail.WriteOwed(file, plat::RecordTail::kSessionEndNote);
    plat::CloseFile(file);
    EXPECT_EQ(Contents(path),
              "# the program stopped on signal 06\n# the program stopped on signal 11\n"
              "# the session ended (logoff or shutdown)\n");
    std::filesystem::remove(path);
}

}  // namespace
