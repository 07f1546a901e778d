// The record file's signal handling, with real signals in a child process (a death test):
// what the file holds after the program died on a signal at a given moment.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/RecordFile.h"

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RECORD_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(RECORD_TEST_SANITIZED)
#define RECORD_TEST_SANITIZED 1
#endif

// What a fault's death shows: the sanitizer's report, in its build, after the tail.
#ifdef RECORD_TEST_SANITIZED
constexpr const char* kFaultReport = "AddressSanitizer";
#else
constexpr const char* kFaultReport = "";
#endif

// Killed by the signal; in the sanitizer's build, whose report follows for the faults, dead.
bool DiedOf(int number, int status) {
#ifdef RECORD_TEST_SANITIZED
    (void)number;
    return status != 0;
#else
    return ::testing::KilledBySignal(number)(status);
#endif
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Note(int number) {
    char note[64];
    std::snprintf(note, sizeof note, "# the program stopped on signal %02d\n", number);
    return note;
}

class PosixRecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // One name for the parent and the child the death test starts (in the build tree: the
        // asan and default builds may run the tests at once).
        path = std::string(VELKOR_BINARY_DIR) + "/record-file-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    }
    void TearDown() override {
        plat::SetRecordProbe(nullptr);
        plat::CloseRecordFile();
        std::filesystem::remove(path);
    }
    void Open() {
        std::string error;
        if (!plat::OpenRecordFile(path, error)) std::abort();
        plat::CatchStopSignals();
    }
    std::string path;
};

// A tail past the capacity keeps its first whole lines; the note is a line of its own, also
// after a tail that does not end a line.
TEST_F(PosixRecordFileTest, TheTailIsCutAtALineEndAndTheNoteHasItsOwnLine) {
    std::string line = "type " + std::string(95, 'a') + "\n";  // 101 bytes
    std::string lines;
    for (int i = 0; i < 50; ++i) lines += line;  // 5050 bytes, past the 4096 the tail holds
    struct Case {
        const char* what;
        std::string tail, kept;
    } cases[] = {
        {"a long tail", lines, lines.substr(0, 40 * line.size())},
        {"one line longer than the tail", "type " + std::string(5000, 'b') + "\n", ""},
        {"a tail without a line end", "pass 20\nmouse 3", "pass 20\nmouse 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                Open();
                plat::AppendRecord("seed 1\n");
                plat::SetRecordTail({c.tail});
                std::raise(SIGTERM);
            },
            ::testing::KilledBySignal(SIGTERM), "");
        EXPECT_EQ(ReadAll(path), "seed 1\n" + c.kept + Note(SIGTERM));
    }
}

// A signal at every step of an append that takes over the tail's lines (as the recorder
// settles them) and of the tail set after it: every line is in the file once.
TEST_F(PosixRecordFileTest, ASignalAtAnyStepOfAnAppendWritesEveryLineOnce) {
    static int stopAt = 0, steps = 0;
    const std::string head = "seed 1\n", held = "pass 20 3\nmouse 5 6\ntype abc\n", next = "pass 16\n";
    for (stopAt = 0; stopAt < 14; ++stopAt) {
        SCOPED_TRACE("signal at step " + std::to_string(stopAt));
        EXPECT_EXIT(
            {
                Open();
                plat::AppendRecord(head);
                plat::SetRecordTail({held});
                steps = 0;
                plat::SetRecordProbe([](int) {
                    if (steps++ == stopAt) std::raise(SIGTERM);
                });
                plat::AppendRecord(held);
                plat::SetRecordTail({next});
                plat::SetRecordProbe(nullptr);
                std::raise(SIGTERM);
            },
            ::testing::KilledBySignal(SIGTERM), "");
        std::string text = ReadAll(path);
        // Before the new tail is set, the pass that follows is not held yet.
        EXPECT_TRUE(text == head + held + Note(SIGTERM) || text == head + held + next + Note(SIGTERM)) << text;
    }
}

// SIGXFSZ (a file reached the size limit) writes the tail as the other fatal signals do; the
// program still dies of the signal.
TEST_F(PosixRecordFileTest, EveryFatalSignalWritesTheTailAndStillEndsTheProgram) {
    for (int number : {SIGXFSZ, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        SCOPED_TRACE(number);
        EXPECT_EXIT(
            {
                Open();
                plat::SetRecordTail({"pass 20\n"});
                std::raise(number);
            },
            [number](int status) { return DiedOf(number, status); }, number == SIGSEGV ? kFaultReport : "");
        EXPECT_EQ(ReadAll(path), "pass 20\n" + Note(number));
    }
}

// The handler there was before the recording (a sanitizer's, the program's own) still gets
// the signal after the tail is written.
TEST_F(PosixRecordFileTest, ThePreviousHandlerRunsAfterTheTail) {
    EXPECT_EXIT(
        {
            std::signal(SIGABRT, [](int) { std::_Exit(42); });
            Open();
            plat::SetRecordTail({"key-down 1\n"});
            std::raise(SIGABRT);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(ReadAll(path), "key-down 1\n" + Note(SIGABRT));
}

// Runs until the stack is gone.
[[gnu::noinline]] int Deep(volatile int* depth) {
    volatile char frame[256];
    frame[0] = char(*depth);
    *depth = *depth + 1;
    return *depth > 0 ? Deep(depth) + frame[0] : 0;
}

// A stack overflow leaves no stack for a handler: the tail is written from a stack of its own
// (the sanitizer's, in its build, whose report then follows).
TEST_F(PosixRecordFileTest, AStackOverflowStillWritesTheTail) {
    EXPECT_EXIT(
        {
            Open();
            plat::SetRecordTail({"pass 20\n"});
            volatile int depth = 0;
            std::exit(Deep(&depth));
        },
        [](int status) { return status != 0; }, "");
    EXPECT_EQ(ReadAll(path), "pass 20\n" + Note(SIGSEGV));
}

}  // namespace
