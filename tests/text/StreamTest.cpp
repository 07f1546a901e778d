/*
 * Checks the file, memory and resource streams and the helpers that build paths below the program
 * folder. File tests write through one stream, close it and read the bytes back through another,
 * so a test covers both directions. The line and statement readers run mostly on memory, where
 * each input is a literal. Several tests depend on the position left by the step before, so their
 * calls cannot be reordered. The program base folder is shared by the whole process, and the test
 * that changes it also resets it.
 */
#include "text/Stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "support/Fifos.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A read-only memory stream over a copy of the text.
class Reader {
public:
    // Opened in the body, when both members exist, because the data pointer comes from bytes.
    explicit Reader(const std::string& text) : bytes(text.begin(), text.end()) {
        stream.OpenMemory(bytes.data(), bytes.size(), kStreamRead);
    }
    MemoryStream stream;

private:
    Bytes bytes;
};

// A scratch file under the build folder, removed afterwards.
class FileStreamTest : public ::testing::Test {
protected:
    std::string path;
    void SetUp() override {
        // The test's name is part of the file name, so tests of this fixture do not share a file.
        // Removing it first clears what an aborted run left behind; OpenModes counts on the file
        // being absent.
        path = std::string(VELKOR_BINARY_DIR) + "/stream_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }
    // Reads the whole file through FileStream itself. The second resize cuts the buffer to the
    // bytes really read. An empty result stands for an empty file as well as for one that could
    // not be opened, so tests close their writing stream before calling this.
    Bytes Contents() {
        FileStream f;
        Bytes out;
        if (!f.Open(path.c_str(), kStreamRead)) return out;
        out.resize(f.Size());
        out.resize(f.Read(out.data(), out.size()));
        return out;
    }
};

TEST(StreamReadLineTest, LinesWithAndWithoutLineEnds) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;  // each answered true; then one false with ""
    };
    // A last line without a line end still counts, but a final line end does not start another
    // line. A carriage return is dropped even inside a line: x, CR, y gives xy.
    const Case cases[] = {
        {"ab\r\ncd", {"ab", "cd"}}, {"\r\n", {""}}, {"", {}}, {"a\n\nb\n", {"a", "", "b"}}, {"x\ry\n", {"xy"}},
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        // Starts with old text to show that the failing call clears the string too.
        std::string line = "stale";
        for (const std::string& expected : c.lines) {
            EXPECT_TRUE(r.stream.ReadLine(line)) << c.text;
            EXPECT_EQ(line, expected) << c.text;
        }
        EXPECT_FALSE(r.stream.ReadLine(line)) << c.text;
        EXPECT_EQ(line, "") << c.text;
    }
}

TEST(StreamReadLineTest, BufferFormKeepsTheRestOfALongLine) {
    struct Case {
        const char* text;
        size_t capacity;
        const char* first;
        const char* rest;
    };
    // The capacity includes the terminator: with 4, abcdef yields abc and leaves def for the next
    // read.
    const Case cases[] = {
        {"abcdef\n", 4, "abc", "def"},
        {"ab\r\ncd", 10, "ab", "cd"},
        {"abc\n", 4, "abc", ""},  // the line end stays for the next call
        {"a", 1, "", ""},         // only the terminator fits; the byte is consumed
        {"", 8, "", ""},
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        char buffer[16];
        // The fill makes a stray write visible: the byte at index capacity must still be Z. The
        // buffer has to stay larger than the largest capacity in the table.
        std::memset(buffer, 'Z', sizeof buffer);
        // Unlike the string form, this one answers true even at the end of the data.
        EXPECT_TRUE(r.stream.ReadLine(buffer, c.capacity));
        EXPECT_STREQ(buffer, c.first) << c.text;
        EXPECT_EQ(buffer[c.capacity], 'Z') << "wrote past the capacity: " << c.text;
        std::string rest;
        // The answer is not checked, because it is false for the rows with nothing left; the text
        // is empty then.
        r.stream.ReadLine(rest);
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(StreamReadLineTest, StatementsEndAtSemicolonOrLineEnd) {
    Reader r("a=1;b=2\nc");
    char buffer[16];
    // The count includes the terminator, so a=1 answers 4. The separator is consumed but not
    // stored.
    EXPECT_EQ(r.stream.ReadStatement(buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "a=1");
    EXPECT_EQ(r.stream.ReadStatement(buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "b=2");
    EXPECT_EQ(r.stream.ReadStatement(buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "c");
    // At the end of the data the answer is 1, for the terminator alone, and not 0.
    EXPECT_EQ(r.stream.ReadStatement(buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, "");
    Reader small("abcdef;");
    EXPECT_EQ(small.stream.ReadStatement(buffer, 3), 3u);
    EXPECT_STREQ(buffer, "ab");
}

TEST_F(FileStreamTest, WritesAnswerTheirByteCounts) {
    FileStream f;
    ASSERT_TRUE(f.Open(path.c_str(), kStreamWrite));
    EXPECT_EQ(f.WriteLine("x"), 3);
    // Four bytes of length, then the two characters: 6. WriteString stores no terminator, while
    // WriteZString stores one and no length.
    EXPECT_EQ(f.WriteString("hi"), 6);
    EXPECT_EQ(f.WriteStatement("a=1"), 4);
    EXPECT_EQ(f.WriteStatement(""), 1);
    EXPECT_EQ(f.WriteZString("z"), 2);
    EXPECT_EQ(f.WriteZString(""), 1);
    f.Close();
    EXPECT_EQ(Contents(), (Bytes{'x', '\r', '\n', 2, 0, 0, 0, 'h', 'i', 'a', '=', '1', ';', ';', 'z', 0, 0}));
}

TEST_F(FileStreamTest, TypedValuesRoundTripLittleEndian) {
    {
        FileStream f;
        ASSERT_TRUE(f.Open(path.c_str(), kStreamWrite));
        f.WriteU8(0xAB);
        f.WriteU16(0x1234);
        f.WriteS32(-2);
        f.WriteU32(0xDEADBEEF);
        f.WriteFloat(1.5f);
        f.WriteString("text");
        f.WriteZString("zero");
        // Builds by hand what ReadWString expects: a 32-bit count of 16-bit units, then the units.
        f.WriteU32(2);
        f.WriteU16(u'Ä');
        f.WriteU16(u'x');
    }
    Bytes bytes = Contents();
    // The range below takes seven bytes, so a shorter file has to end the test here.
    ASSERT_GE(bytes.size(), 7u);
    // One byte of U8, two of U16 with the low byte first, then -2 as FE FF FF FF.
    EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + 7}), (Bytes{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));

    FileStream f;
    ASSERT_TRUE(f.Open(path.c_str(), kStreamRead));
    EXPECT_EQ(f.ReadU8(), 0xAB);
    EXPECT_EQ(f.ReadU16(), 0x1234);
    EXPECT_EQ(f.ReadS32(), -2);
    EXPECT_EQ(f.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(f.ReadFloat(), 1.5f);
    EXPECT_EQ(f.ReadString(), "text");
    char z[8];
    EXPECT_EQ(f.ReadZString(z, sizeof z), 5u);
    EXPECT_STREQ(z, "zero");
    EXPECT_EQ(f.ReadWString(), u"Äx");
    // Having read the last byte is not yet the end. Eof turns true only when a read finds too
    // little, as the next one does.
    EXPECT_FALSE(f.Eof());
    EXPECT_EQ(f.ReadU8(), 0);
    EXPECT_TRUE(f.Eof());
}

TEST_F(FileStreamTest, OpenModes) {
    FileStream f;
    EXPECT_FALSE(f.Open(path.c_str(), kStreamRead));       // missing
    EXPECT_FALSE(f.Open(path.c_str(), kStreamReadWrite));  // missing
    EXPECT_FALSE(f.Open(path.c_str(), 5));
    ASSERT_TRUE(f.Open(path.c_str(), kStreamWrite));
    EXPECT_FALSE(f.Open(path.c_str(), kStreamWrite));  // already holds a handle
    f.WriteLine("one");
    EXPECT_EQ(f.Read(nullptr, 0), 0u);  // no reads in write mode
    EXPECT_TRUE(f.Eof());
    f.Close();
    ASSERT_TRUE(f.Open(path.c_str(), kStreamAppend));
    // Appending starts at the end of the existing text: one plus CR and LF makes 5.
    EXPECT_EQ(f.Tell(), 5);
    f.WriteLine("two");
    f.Close();
    ASSERT_TRUE(f.Open(path.c_str(), kStreamReadWrite));
    EXPECT_EQ(f.Size(), 10u);
    // Origin 2 is the end and a file adds the offset to it: 10 - 5 = 5, the start of the second
    // line.
    EXPECT_EQ(f.Seek(-5, 0, 2), 5);
    std::string line;
    EXPECT_TRUE(f.ReadLine(line));
    EXPECT_EQ(line, "two");
    f.Close();
    ASSERT_TRUE(f.Open(path.c_str(), kStreamRead));
    EXPECT_EQ(f.WriteU8(1), 0);  // no writes in read mode
    f.Close();
    ASSERT_TRUE(f.Open(path.c_str(), kStreamWrite));  // truncates
    f.Close();
    EXPECT_TRUE(Contents().empty());
    // A closed stream answers -1 for its position.
    EXPECT_EQ(f.Seek(0, 0, 0), -1);
    EXPECT_EQ(f.Tell(), -1);
}

TEST_F(FileStreamTest, CopiesShareTheHandle) {
    FileStream a;
    ASSERT_TRUE(a.Open(path.c_str(), kStreamWrite));
    {
        FileStream b = a;
        EXPECT_EQ(b.GetHandle(), a.GetHandle());
    }
    EXPECT_TRUE(a.IsOpen());  // the copy going away does not close it
    EXPECT_EQ(a.WriteU8('k'), 1);
    // Close on one copy closes the shared handle for the others as well, whereas destroying a copy
    // left it open above.
    FileStream c = a;
    c.Close();
    EXPECT_FALSE(a.IsOpen());
}

// Reads are served from a read-ahead block; positions, writes and copies still see the
// stream's own position.
TEST_F(FileStreamTest, ReadAheadKeepsThePosition) {
    Bytes bytes(100000);
    // The i / 256 term shifts the pattern every 256 bytes, so a read that is off by 256 shows up:
    // byte 0 is 0, byte 256 is 1. The pattern repeats only after 65536 bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 256);
    {
        FileStream f;
        ASSERT_TRUE(f.Open(path.c_str(), kStreamWrite));
        ASSERT_EQ(f.Write(bytes.data(), bytes.size()), int(bytes.size()));
    }
    FileStream f;
    ASSERT_TRUE(f.Open(path.c_str(), kStreamReadWrite));
    EXPECT_EQ(f.ReadU8(), bytes[0]);
    EXPECT_EQ(f.Tell(), 1);
    // Relative to the stream's own position: 1 + 10 = 11, however far the read-ahead has gone.
    EXPECT_EQ(f.Seek(10, 0, 1), 11);
    EXPECT_EQ(f.ReadU8(), bytes[11]);
    FileStream copy = f;
    EXPECT_EQ(copy.ReadU8(), bytes[12]) << "copies share the position";
    EXPECT_EQ(f.ReadU8(), bytes[13]);
    // The reads above end at 14, so this replaces byte 14, and the next read must give byte 15.
    EXPECT_EQ(f.WriteU8(0xEE), 1);  // written where the stream stands, not after the read-ahead
    EXPECT_EQ(f.Tell(), 15);
    EXPECT_EQ(f.ReadU8(), bytes[15]);
    Bytes big(70000);  // larger than the read-ahead block
    EXPECT_EQ(f.Read(big.data(), big.size()), big.size());
    EXPECT_EQ(big[0], bytes[16]);
    EXPECT_EQ(big.back(), bytes[16 + big.size() - 1]);
    // The first big read ends at 16 + 70000 = 70016, which leaves 29984 bytes. The short read sets
    // Eof.
    EXPECT_EQ(f.Read(big.data(), big.size()), bytes.size() - 16 - big.size());
    EXPECT_TRUE(f.Eof());
    f.Close();
    Bytes after = Contents();
    ASSERT_EQ(after.size(), bytes.size());
    bytes[14] = 0xEE;
    EXPECT_EQ(after, bytes);
}

// Read system calls of this process so far (Linux), or -1.
long ReadCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value;
    // The key keeps its colon, since extraction stops only at white space. Where the file does not
    // exist, the loop never runs and the answer is -1.
    while (io >> key >> value)
        if (key == "syscr:") return value;
    return -1;
}

// A line reader takes one byte at a time; the file must not cost a system call for each.
TEST_F(FileStreamTest, LinesAreReadInBlocks) {
    if (ReadCalls() < 0) GTEST_SKIP() << "/proc/self/io cannot be read";
    {
        FileStream f;
        ASSERT_TRUE(f.Open(path.c_str(), kStreamWrite));
        for (int i = 0; i < 200; ++i) f.WriteLine(std::string(1000, 'a' + i % 26));
    }
    FileStream f;
    ASSERT_TRUE(f.Open(path.c_str(), kStreamRead));
    // Taken after Open, so only the reading of lines is measured.
    long before = ReadCalls();
    std::string line;
    int lines = 0;
    while (f.ReadLine(line)) ++lines;
    long calls = ReadCalls() - before;
    EXPECT_EQ(lines, 200);
    // The file holds 200 * 1002 = 200400 bytes, so the limit asks for more than 2000 bytes per
    // call on average. It is a bound and not an exact number because the counter covers the whole
    // process, including the reads made by ReadCalls.
    EXPECT_LT(calls, 100) << "read calls for 200 KB read line by line";
}

// Reading takes regular files only: a FIFO would block, a device never ends.
TEST_F(FileStreamTest, ReadingRefusesWhatIsNotARegularFile) {
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and /dev/zero are special files of POSIX systems";
#endif
    if (!kFifosTestable) GTEST_SKIP() << kNoFifosHere;
    std::string fifo = path + ".fifo";
    // mkfifo fails on a name that exists, so a leftover would skip the test.
    std::filesystem::remove(fifo);
    if (std::system(("mkfifo '" + fifo + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "no mkfifo here";
    // The third name is a folder. An Open that waited for a writer on the FIFO would hang here.
    for (const std::string& name : {fifo, std::string("/dev/zero"), std::string(VELKOR_BINARY_DIR)}) {
        for (int mode : {kStreamRead, kStreamReadWrite}) {
            FileStream f;
            EXPECT_FALSE(f.Open(name.c_str(), mode)) << name << " mode " << mode;
        }
    }
    // TearDown removes only path, so the FIFO has to go here.
    std::filesystem::remove(fifo);
}

TEST(MemoryStreamTest, SeekTellAndShortReads) {
    const Bytes ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemoryStream m;
    EXPECT_EQ(m.Seek(0, 0, 0), -1);  // no data
    EXPECT_EQ(m.Tell(), -1);
    ASSERT_TRUE(m.OpenMemory(ten.data(), ten.size(), kStreamRead));
    EXPECT_FALSE(m.OpenMemory(ten.data(), ten.size(), kStreamRead));
    struct Case {
        int64_t offset;
        int32_t high;
        int origin;
        int64_t answer, position;
    };
    // Each row starts where the one before ended, and a refused seek leaves the position alone.
    // From the end, a memory stream subtracts the offset: 10 - 4 = 6. From 6, a step of -2 gives
    // 4; from 4, a step of -5 would fall before the start and answers -1. A high part of 1 lies
    // far past ten bytes and is refused.
    const Case cases[] = {
        {4, 0, 2, 6, 6},    {11, 0, 0, -1, 6}, {-2, 0, 1, 4, 4},  {-5, 0, 1, -1, 4},
        {10, 0, 0, 10, 10}, {0, 1, 0, -1, 10}, {-1, -1, 1, 9, 9}, {0, 0, 2, 10, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.Seek(c.offset, c.high, c.origin), c.answer) << c.offset << "/" << c.origin;
        EXPECT_EQ(m.Tell(), c.position) << c.offset << "/" << c.origin;
    }
    m.Seek(8, 0, 0);
    // A value that is cut off reads as 0, yet its two bytes are consumed and the position goes to
    // 10.
    EXPECT_EQ(m.ReadU32(), 0u);  // two bytes left
    EXPECT_TRUE(m.Eof());
    EXPECT_EQ(m.Tell(), 10);
    m.Seek(6, 0, 0);
    // Bytes 6, 7, 8, 9 with the lowest first. The read ends exactly at 10, so Eof stays false.
    EXPECT_EQ(m.ReadU32(), 0x09080706u);
    EXPECT_FALSE(m.Eof());
}

TEST(MemoryStreamTest, CorruptLengthsStopAtTheEndOfData) {
    // The length claims 2147483647 characters and two bytes follow. ReadString has to stop after
    // those two; ReadWString makes one 16-bit unit of them.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'};
    MemoryStream m;
    m.OpenMemory(huge.data(), huge.size(), kStreamRead);
    std::string text;
    EXPECT_EQ(m.ReadString(text), 2u);
    EXPECT_EQ(text, "ab");
    m.Seek(0, 0, 0);
    std::u16string wide;
    EXPECT_EQ(m.ReadWString(wide), 1u);
    EXPECT_TRUE(m.Eof());
}

TEST(MemoryStreamTest, WriteModeCollectsBytes) {
    MemoryStream m;
    ASSERT_TRUE(m.OpenMemory(nullptr, 0, kStreamWrite));
    EXPECT_TRUE(m.IsOpen());
    m.WriteString("hi");
    EXPECT_EQ(m.Written(), (Bytes{2, 0, 0, 0, 'h', 'i'}));
    EXPECT_EQ(m.Tell(), 6);
    EXPECT_EQ(m.Size(), 6u);
    // Reading what was just written is not possible in this mode: the read gives 0 and sets Eof.
    EXPECT_EQ(m.ReadU8(), 0);
    EXPECT_TRUE(m.Eof());
    EXPECT_FALSE(m.OpenMemory(nullptr, 0, 7));
    m.Close();
    EXPECT_FALSE(m.IsOpen());
}

// A read on a stream that is being written ends at once instead of looping for ever.
TEST(MemoryStreamTest, LineReadersEndOnAStreamOpenForWriting) {
    MemoryStream m;
    ASSERT_TRUE(m.OpenMemory(nullptr, 0, kStreamWrite));
    m.WriteLine("text");
    std::string line = "old";
    EXPECT_FALSE(m.ReadLine(line));
    EXPECT_EQ(line, "");
    char buffer[8] = "old";
    // The buffer forms answer as they do for an empty line, so a loop over them needs Eof to find
    // the end.
    EXPECT_TRUE(m.ReadLine(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(m.ReadStatement(buffer, sizeof buffer), 1u);
    EXPECT_EQ(m.ReadString(), "");
}

TEST(ResourceStreamTest, MissingResourceGivesAClosedStream) {
    EXPECT_FALSE(OpenResourceStream(99999, "WAVE").IsOpen());
    EXPECT_FALSE(OpenResourceStream("nothing", "WAVE").IsOpen());
    MemoryStream font = OpenResourceStream(111, "wave");  // types compare without case
    EXPECT_TRUE(font.IsOpen());
    EXPECT_GT(font.Size(), 0u);
}

TEST(ProgramPathTest, BaseFolderDropsReleaseAndDebug) {
    struct Case {
        const char* executable;
        const char* base;
    };
    // The file name goes first, then one last folder if it is exactly Release or Debug in any
    // case; Releases stays. Backslashes become slashes, so D:\game\Release\trn6.exe gives
    // D:/game/. Without a folder the answer is ./ and it still ends in a slash, so names can be
    // appended directly.
    const Case cases[] = {
        {"D:\\game\\Release\\trn6.exe", "D:/game/"},
        {"/opt/game/debug/trn6", "/opt/game/"},
        {"/opt/game/DeBuG/trn6", "/opt/game/"},
        {"/opt/game/bin/trn6", "/opt/game/bin/"},
        {"/opt/Releases/trn6", "/opt/Releases/"},
        {"/Release/trn6", "/"},
        {"Release/trn6", "./"},
        {"trn6", "./"},
        {"", "./"},
    };
    for (const Case& c : cases) EXPECT_EQ(BaseFolderOf(c.executable), c.base) << c.executable;
}

TEST(ProgramPathTest, FormatsBelowTheBaseFolder) {
    const std::string base = BaseFolderOf(plat::ExecutablePath());
    EXPECT_EQ(ProgramPath("data\\level%d.txt", 3), base + "data/level3.txt");
    EXPECT_EQ(ProgramPath(""), base);
    // A folder given without a final slash gets one.
    SetProgramBaseFolder("D:\\game");
    EXPECT_EQ(ProgramPath("data\\level%d.txt", 3), "D:/game/data/level3.txt");
    // An empty folder brings back the one derived from the executable; later tests in the process
    // depend on that.
    SetProgramBaseFolder("");
    EXPECT_EQ(ProgramPath("shot.igf"), base + "shot.igf");
}

}  // namespace
