// The POSIX files as the program writes them: regular files only, never blocking on a FIFO,
// and the modes that never write through a link or over an existing file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/File.h"
#include "support/Fifos.h"

namespace {

// Gives each test a fresh folder, so the fixed file names in it cannot collide with those of
// another test or a parallel run.
class PosixFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array is needed because mkdtemp replaces the X characters in place with the
        // name it made.
        char pattern[] = "/tmp/velkor-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // Names a test does not use just fail to unlink. A test that creates another name must add
        // it here, since rmdir removes only an empty folder and its result is not checked. For a
        // link, unlink removes the link and not its target.
        for (const char* name : {"/fifo", "/plain", "/link", "/target", "/new"}) ::unlink((folder + name).c_str());
        ::rmdir(folder.c_str());
    }
    std::string Path(const char* name) const { return folder + "/" + name; }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call looks at it.
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string folder;
};

// A FIFO is refused in every mode and at once, with or without a reader on its other end.
TEST_F(PosixFileTest, AFifoIsRefusedForWritingWithoutBlocking) {
    if (!kFifosTestable) GTEST_SKIP() << kNoFifosHere;
    std::string fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader is waiting" : "no reader");
        // With a reader present, even a non-blocking open for writing would succeed on a FIFO, so
        // the refusal has to come from the file's type. O_NONBLOCK lets this read end open at once
        // although there is no writer.
        int other = reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        for (int mode : {plat::kFileWrite, plat::kFileAppend, plat::kFileReplace, plat::kFileReadWrite}) {
            plat::FileHandle file = plat::OpenFile(fifo.c_str(), mode);
            EXPECT_EQ(file, plat::kInvalidFile) << "mode " << mode;
            plat::CloseFile(file);
        }
        std::string error;
        EXPECT_FALSE(plat::WriteWholeFile(fifo.c_str(), plat::kFileWrite, "x", 1, error));
        EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;
        if (other >= 0) ::close(other);
    }
    // A character device is refused too: the rule is regular files only, not merely no FIFOs.
    EXPECT_EQ(plat::OpenFile("/dev/null", plat::kFileWrite), plat::kInvalidFile);
}

TEST_F(PosixFileTest, ReplaceNeverWritesThroughALink) {
    Put(Path("target"), "kept");
    ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);
    std::string error;
    EXPECT_FALSE(plat::WriteWholeFile(Path("link").c_str(), plat::kFileReplace, "new", 3, error));
    EXPECT_EQ(Contents(Path("target")), "kept");
    // A plain file is replaced, and a new one is made.
    Put(Path("plain"), "old contents");
    EXPECT_TRUE(plat::WriteWholeFile(Path("plain").c_str(), plat::kFileReplace, "new", 3, error)) << error;
    // The new text is shorter than the old, so any bytes left from the earlier contents would show
    // here.
    EXPECT_EQ(Contents(Path("plain")), "new");
    EXPECT_TRUE(plat::WriteWholeFile(Path("new").c_str(), plat::kFileReplace, "made", 4, error)) << error;
    EXPECT_EQ(Contents(Path("new")), "made");
}

TEST_F(PosixFileTest, CreateNewTakesOnlyAFreeName) {
    Put(Path("plain"), "kept");
    ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);  // dangling: would create target
    std::string error;
    EXPECT_FALSE(plat::WriteWholeFile(Path("plain").c_str(), plat::kFileCreateNew, "x", 1, error));
    // The link's own name counts as taken although it points at nothing. Following it would create
    // the target, which is why the target's absence is checked as well as the refusal.
    EXPECT_FALSE(plat::WriteWholeFile(Path("link").c_str(), plat::kFileCreateNew, "x", 1, error));
    EXPECT_EQ(Contents(Path("plain")), "kept");
    EXPECT_FALSE(plat::PathExists(Path("target").c_str()));
    EXPECT_TRUE(plat::WriteWholeFile(Path("new").c_str(), plat::kFileCreateNew, "made", 4, error)) << error;
    EXPECT_EQ(Contents(Path("new")), "made");
}

}  // namespace
