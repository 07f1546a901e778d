#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/UserFolders.h"

namespace fs = std::filesystem;

namespace {

// Sets XDG_DATA_HOME and HOME for one test and puts them back afterwards.
class UserFoldersTest : public ::testing::Test {
protected:
    // One folder per test: the test runner runs the cases of this file side by side.
    const fs::path root =
        fs::path(VELKOR_BINARY_DIR) /
        ("user_folders_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override {
        Save("XDG_DATA_HOME", savedXdg, hadXdg);
        Save("HOME", savedHome, hadHome);
        fs::remove_all(root);
        fs::create_directories(root / "home");
        std::ofstream(root / "file") << "x";
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", savedXdg, hadXdg);
        Restore("HOME", savedHome, hadHome);
        fs::remove_all(root);
    }

private:
    std::string savedXdg, savedHome;
    bool hadXdg = false, hadHome = false;
    static void Save(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void Restore(const char* name, const std::string& value, bool had) {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    }
};

// The tests run as root, who may write anywhere: a folder under a regular file and the
// system's program tree are the cases that refuse even root.
TEST_F(UserFoldersTest, WritableFolders) {
    struct Case {
        fs::path folder;
        bool writable;
    };
    const Case cases[] = {
        {root / "home", true},
        {root / "home" / "", true},
        {root / "missing", false},
        {root / "file", false},          // a file is not a folder
        {root / "file" / "sub", false},  // nothing can be made under a file
        {"/usr/share", false},           // installed programs stay as shipped
        {"/usr", false},
        {"/usr/../tmp", true},  // the tree is judged by where the path really leads
    };
    for (const Case& c : cases) EXPECT_EQ(plat::FolderWritable(c.folder.string()), c.writable) << c.folder;
}

TEST_F(UserFoldersTest, DataFolderFollowsXdgThenHome) {
    struct Case {
        const char* xdg;  // null: unset
        fs::path expected;
    };
    const std::string home = (root / "home").string();
    const std::string xdg = (root / "xdg").string();
    const Case cases[] = {
        {nullptr, root / "home" / ".local" / "share" / "trn6" / ""},
        {"", root / "home" / ".local" / "share" / "trn6" / ""},
        {"relative/data", root / "home" / ".local" / "share" / "trn6" / ""},  // relative values are ignored
        {xdg.c_str(), root / "xdg" / "trn6" / ""},
    };
    ::setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::string error;
        EXPECT_EQ(plat::UserDataFolder("trn6", error), c.expected.string()) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(error, "");
        EXPECT_TRUE(fs::is_directory(c.expected));
        // Made for the user alone.
        EXPECT_EQ(fs::status(c.expected).permissions() & fs::perms::all, fs::perms::owner_all);
    }
}

// A folder others may write could have links planted in it: ours is narrowed to 0700, another
// user's is refused.
TEST_F(UserFoldersTest, AnExistingDataFolderIsMadePrivateOrRefused) {
    const fs::path folder = root / "xdg" / "trn6";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    std::string error;
    EXPECT_EQ(plat::UserDataFolder("trn6", error), (folder / "").string()) << error;
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);

    if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);  // nobody
    EXPECT_EQ(plat::UserDataFolder("trn6", error), "");
    EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
}

TEST_F(UserFoldersTest, DataFolderThatCannotBeMadeSaysWhy) {
    ::setenv("XDG_DATA_HOME", (root / "file" / "data").c_str(), 1);
    std::string error;
    EXPECT_EQ(plat::UserDataFolder("trn6", error), "");
    EXPECT_NE(error.find((root / "file" / "data").string()), std::string::npos) << error;
}

}  // namespace
