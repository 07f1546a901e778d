#include "core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "text/PrivateViewerFolder.h"

namespace {

// Runs with a private runtime folder, so a viewer the developer has running does not answer.
class LogTest : public ::testing::Test {
protected:
    PrivateViewerFolder privateFolder;
    LogCapture log;
};

#ifdef __EMSCRIPTEN__
// In a page the browser's console takes every line.
constexpr bool kAViewerListens = true;
#else
// No viewer listens in the test run.
constexpr bool kAViewerListens = false;
#endif

TEST_F(LogTest, PrefixesLineEndAndTerminatingZero) {
    // Every entry point answers whether a viewer took the line.
    EXPECT_EQ(LogError("x=%d", 5), kAViewerListens);
    EXPECT_EQ(LogWarning("w %s", "here"), kAViewerListens);
    EXPECT_EQ(LogInfo("plain"), kAViewerListens);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0], "[Error]x=5\n");
    EXPECT_EQ(log.Sizes()[0], 12u);
    EXPECT_EQ(log.Lines()[1], "[Warning]w here\n");
    EXPECT_EQ(log.Lines()[2], "plain\n");
}

TEST_F(LogTest, LongMessagesAreCutAt4999Characters) {
    const std::string longText(6000, 'a');
    LogWarning("%s", longText.c_str());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "[Warning]" + std::string(4999, 'a') + "\n");
    EXPECT_EQ(log.Sizes()[0], 9u + 4999u + 1u + 1u);
}

TEST_F(LogTest, CategoriesAreOffUnlessEnabled) {
    CLogger logger;
    EXPECT_FALSE(logger.IsEnabled("Input.Full"));
    logger.LogCategory("Input.Full", "step %d", 1);
    logger.LogCategory("Input.General", "failed %x", 0x80004005u);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
