// The log channel of the Windows build: the viewer is a window titled "Tolvar V2" that gets
// each message with WM_COPYDATA.
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "platform/LogChannel.h"

using namespace plat;

TEST(Win32LogChannel, WithoutAViewerWindowEveryEntryPointAnswersFalse) {
    EXPECT_FALSE(LogError("x=%d", 5));
    EXPECT_FALSE(LogWarning("w"));
    EXPECT_FALSE(SendToViewer("raw", 4));
}

TEST(Win32LogChannel, TheViewerWindowReceivesEachMessageWhole) {
    std::string error;
    int viewer = OpenViewerSocket(error);
    ASSERT_GE(viewer, 0) << error;
    std::string second;
    // The refused second open leaves the first viewer in place, as the messages logged below still
    // reach it.
    EXPECT_LT(OpenViewerSocket(second), 0) << "one viewer at a time";
    EXPECT_TRUE(LogError("x=%d", 5));
    EXPECT_TRUE(LogInfo("%s", std::string(6000, 'a').c_str()));
    std::string message;
    ASSERT_EQ(ReceiveViewerMessage(viewer, message, 1000), ViewerReceive::Message);
    EXPECT_EQ(message, "[Error]x=5\n");
    ASSERT_EQ(ReceiveViewerMessage(viewer, message, 1000), ViewerReceive::Message);
    EXPECT_EQ(message.size(), 4999u + 1) << "cut to 4999 characters, then the line feed";
    // The short wait shows that the part cut from the long text is not sent on as a third message.
    EXPECT_EQ(ReceiveViewerMessage(viewer, message, 50), ViewerReceive::Timeout);
    CloseViewerSocket(viewer);
    // An earlier success is not remembered: once the viewer is gone, logging answers false again,
    // just as in the test without a viewer.
    EXPECT_FALSE(LogInfo("after the viewer closed"));
}
