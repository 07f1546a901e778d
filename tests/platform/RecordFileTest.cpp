// The record file without signals (those are in the POSIX test): the end of a session, and
// the file identity that keeps an output from writing over an input.
#include "platform/RecordFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(VELKOR_BINARY_DIR) /
                 ("record-file-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
    }
    void TearDown() override {
        plat::CloseRecordFile();
        fs::remove_all(folder);
    }
    std::string At(const std::string& name) const { return (folder / name).string(); }
    fs::path folder;
};

// Logoff or shutdown may end the program without another message: the held-back lines and a
// note go to the file at once, and nothing more is appended after.
TEST_F(RecordFileTest, TheEndOfTheSessionWritesTheTailAndClosesTheFile) {
    std::string error;
    ASSERT_TRUE(plat::OpenRecordFile(At("session.txt"), error)) << error;
    ASSERT_TRUE(plat::AppendRecord("seed 1\n"));
    plat::SetRecordTail({"pass 20 4\n", "type ab", "\n"});
    plat::EndRecordOnSessionEnd();
    EXPECT_FALSE(plat::AppendRecord("pass 16\n"));
    EXPECT_EQ(ReadAll(At("session.txt")), "seed 1\npass 20 4\ntype ab\n# the session ended (logoff or shutdown)\n");
}

TEST_F(RecordFileTest, IsSameFileComparesFilesNotNames) {
    std::ofstream(At("script.txt")) << "frames 1\n";
    std::ofstream(At("other.txt")) << "frames 1\n";
    struct Case {
        std::string a, b;
        bool same;
    };
    std::vector<Case> cases = {
        {At("script.txt"), At("script.txt"), true},
        {At("script.txt"), At("sub/../script.txt"), true},
        {At("script.txt"), At("other.txt"), false},                // equal contents, two files
        {At("new.wav"), At("sub/../new.wav"), true},               // neither exists yet
        {At("new.wav"), At("sub/new.wav"), false},                 // another folder
        {At("new.wav"), At("script.txt"), false},                  // one exists
        {At("missing/new.wav"), At("missing/../new.wav"), false},  // no such folder
        {At("script.txt"), "", false},
    };
    // Node's file system under the browser build's tests has no hard links.
    std::error_code linkError;
    fs::create_hard_link(At("script.txt"), At("hard.txt"), linkError);
#ifndef __EMSCRIPTEN__
    ASSERT_FALSE(linkError) << linkError.message();
#endif
    if (!linkError) cases.push_back({At("script.txt"), At("hard.txt"), true});
    for (const Case& c : cases) EXPECT_EQ(plat::IsSameFile(c.a, c.b), c.same) << c.a << " and " << c.b;
}

}  // namespace
