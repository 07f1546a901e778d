/*
 * Checks what the log functions hand to the sink: prefix, formatted text, line end and reported
 * size. The fixture hooks a sink that appends each message to one static list, and each test then
 * reads that list. The list outlives a test, so SetUp empties it before the sink goes in, and
 * TearDown takes the sink out again.
 */
#include "text/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/PrivateViewerFolder.h"

namespace {

struct Sent {
    std::string text;
    size_t size;
};

std::vector<Sent>& SentTexts() {
    static std::vector<Sent> sent;
    return sent;
}

// Runs with a private runtime folder, so a viewer the developer has running does not answer.
class LogTest : public ::testing::Test {
protected:
    PrivateViewerFolder privateFolder;
    void SetUp() override {
        SentTexts().clear();
        // The lambda captures nothing and reaches the list through SentTexts().
        SetLogSink([](const char* text, size_t size) { SentTexts().push_back({std::string(text), size}); });
    }
    void TearDown() override { SetLogSink(nullptr); }
};

TEST_F(LogTest, PrefixesLineEndAndTerminatingZero) {
    // No viewer listens in the test run: every entry point answers false.
    EXPECT_FALSE(LogError("x=%d", 5));
    EXPECT_FALSE(LogWarning("w %s", "here"));
    EXPECT_FALSE(LogInfo("plain"));
    ASSERT_EQ(SentTexts().size(), 3u);
    EXPECT_EQ(SentTexts()[0].text, "[Error]x=5\n");
    // 7 for "[Error]", 3 for "x=5", the line feed and the terminating zero make 12.
    EXPECT_EQ(SentTexts()[0].size, 12u);
    EXPECT_EQ(SentTexts()[1].text, "[Warning]w here\n");
    EXPECT_EQ(SentTexts()[2].text, "plain\n");
}

TEST_F(LogTest, LongMessagesAreCutAt4999Characters) {
    const std::string longText(6000, 'a');
    LogWarning("%s", longText.c_str());
    ASSERT_EQ(SentTexts().size(), 1u);
    EXPECT_EQ(SentTexts()[0].text, "[Warning]" + std::string(4999, 'a') + "\n");
    // The cut applies to the formatted text alone; the prefix of 9 comes on top, giving 5010.
    EXPECT_EQ(SentTexts()[0].size, 9u + 4999u + 1u + 1u);
}

TEST_F(LogTest, CategoriesAreOffUnlessEnabled) {
    CLogger logger;
    EXPECT_FALSE(logger.IsEnabled("Input.Full"));
    logger.LogCategory("Input.Full", "step %d", 1);
    logger.LogCategory("Input.General", "failed %x", 0x80004005u);
    EXPECT_TRUE(SentTexts().empty());
}

}  // namespace
