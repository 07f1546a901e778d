#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "platform/LogChannel.h"
#include "text/PrivateViewerFolder.h"

using namespace plat;

namespace {

// Every case runs with a private runtime folder of its own.
class LogChannelTest : public ::testing::Test {
protected:
    PrivateViewerFolder privateFolder;
    const std::filesystem::path& folder = privateFolder.folder;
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
