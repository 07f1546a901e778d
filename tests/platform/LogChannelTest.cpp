#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/LogChannel.h"
#include "text/Log.h"

using namespace plat;

namespace {

// Every case runs with a private runtime folder of its own, so a viewer the developer has
// running is neither seen nor disturbed.
class LogChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        saved = old ? old : "";
        hadOld = old != nullptr;
        folder = std::filesystem::temp_directory_path() /
                 ("tolvar-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld)
            setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::string saved;
    bool hadOld = false;
};

TEST_F(LogChannelTest, WithoutAViewerEveryEntryPointAnswersFalse) {
    EXPECT_FALSE(LogError("x=%d", 5));
    EXPECT_FALSE(LogWarning("w"));
    EXPECT_FALSE(LogInfo("i"));
    EXPECT_FALSE(SendToViewer("raw", 4));
}

TEST_F(LogChannelTest, AViewerReceivesEachMessageWhole) {
    std::string error;
    int viewer = OpenViewerSocket(error);
    ASSERT_GE(viewer, 0) << error;
    EXPECT_EQ(ViewerSocketPath(), (folder / "Tolvar V2.sock").string());
    EXPECT_TRUE(LogError("x=%d", 5));
    EXPECT_TRUE(LogInfo("%s", std::string(6000, 'a').c_str()));
    std::string message;
    ASSERT_EQ(ReceiveViewerMessage(viewer, message, 1000), ViewerReceive::Message);
    EXPECT_EQ(message, "[Error]x=5\n");
    ASSERT_EQ(ReceiveViewerMessage(viewer, message, 1000), ViewerReceive::Message);
    EXPECT_EQ(message.size(), 4999u + 1) << "cut to 4999 characters, then the line feed";
    EXPECT_EQ(ReceiveViewerMessage(viewer, message, 0), ViewerReceive::Timeout);
    std::string second;
    EXPECT_EQ(OpenViewerSocket(second), -1) << "one viewer at a time";
    EXPECT_NE(second.find("already"), std::string::npos);
    CloseViewerSocket(viewer);
    EXPECT_FALSE(LogInfo("after")) << "the viewer is gone";
}

TEST_F(LogChannelTest, AFolderOthersCanEnterIsNotUsed) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    // The runtime folder is not private, so the per-user folder under /tmp is used instead;
    // a viewer there still works, and nothing is put where others can reach it.
    EXPECT_EQ(ViewerSocketPath().rfind((folder / "").string(), 0), std::string::npos);
}

}  // namespace
