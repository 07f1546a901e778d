// Byte streams with typed little-endian reads and writes, text lines and length-prefixed
// strings. FileStream reads files of the system, MemoryStream a block of memory (also the
// resources compiled into the executable). No operation throws or logs: failed reads set
// the end/error flag and answer 0 or a short count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Stream {
public:
    Stream() = default;
    virtual ~Stream() = default;
    Stream(const Stream&) = default;
    Stream& operator=(const Stream&) = default;

    virtual void Reserved() {}
    virtual bool Open(const char* name, int mode) { return false; }
    virtual void Close() { open = false; }
    virtual bool Eof() const { return endOrError; }
    virtual bool Flush() { return false; }
    virtual bool IsOpen() const { return false; }
    virtual uint64_t Size() const { return 0; }

    // Typed reads answer 0 (0.0) when fewer bytes than asked came.
    virtual uint8_t ReadU8();
    virtual uint16_t ReadU16();
    virtual int32_t ReadS32();
    virtual uint32_t ReadU32();
    virtual float ReadFloat();
    // Reads up to count bytes; the number read.
    virtual size_t Read(void* buffer, size_t count) = 0;

    // A line up to LF (CR dropped): true at LF, at the end true only if something was read.
    virtual bool ReadLine(std::string& line);
    // At most capacity - 1 bytes up to LF, then a zero; the rest of a long line stays. Always true.
    virtual bool ReadLine(char* buffer, size_t capacity);
    // Like ReadLine, but ';' ends the text too; answers the count stored + 1.
    virtual size_t ReadStatement(char* buffer, size_t capacity);
    // 32-bit count, then that many bytes; answers the bytes read.
    virtual size_t ReadString(std::string& text);
    virtual std::string ReadString();
    // Bytes up to a zero byte (or end, or capacity - 1), then a zero; answers count + 1.
    virtual size_t ReadZString(char* buffer, size_t capacity);
    // 32-bit count, then that many 16-bit units; answers the units read.
    virtual size_t ReadWString(std::u16string& text);
    virtual std::u16string ReadWString();

    virtual int WriteU8(uint8_t value);
    virtual int WriteU16(uint16_t value);
    virtual int WriteS32(int32_t value);
    virtual int WriteU32(uint32_t value);
    virtual int WriteFloat(float value);
    // Writes count bytes; answers what the implementation reports.
    virtual int Write(const void* data, size_t count) { return 0; }
    // The text, then CR LF; the sum of the three writes.
    virtual int WriteLine(const std::string& line);
    virtual int WriteLine(const char* text);
    // The text (if any), then ';'.
    virtual int WriteStatement(const char* text);
    // 32-bit length, then the bytes.
    virtual int WriteString(const std::string& text);
    // The text (if any), then a zero byte.
    virtual int WriteZString(const char* text);

    // origin 0 start, 1 current, 2 end; the new position or -1.
    virtual int64_t Seek(int64_t offset, int32_t high, int origin) { return 0; }
    virtual int64_t Tell() const { return 0; }

    int Mode() const { return mode; }

protected:
    bool open = false;
    bool endOrError = false;
    int mode = 0;
};

// Open modes of the file stream.
enum StreamMode : int { kStreamRead = 1, kStreamWrite = 2, kStreamReadWrite = 3, kStreamAppend = 4 };

class FileStream : public Stream {
public:
    FileStream();
    ~FileStream() override;
    FileStream(const FileStream&) = default;  // copies share the handle
    FileStream& operator=(const FileStream&) = default;

    bool Open(const char* name, int mode) override;
    void Close() override;
    bool Flush() override;
    bool IsOpen() const override;
    uint64_t Size() const override;
    size_t Read(void* buffer, size_t count) override;
    int Write(const void* data, size_t count) override;
    int64_t Seek(int64_t offset, int32_t high, int origin) override;
    int64_t Tell() const override;
    int GetHandle() const;

private:
    struct Holder;  // owns one handle, closes it with the last reference
    std::shared_ptr<Holder> holder;
};

class CImageData;

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    bool Open(const char* name, int mode) override { return false; }
    void Close() override;
    bool Flush() override { return true; }
    bool IsOpen() const override;
    uint64_t Size() const override { return size; }
    size_t Read(void* buffer, size_t count) override;
    int Write(const void* data, size_t count) override;
    int64_t Seek(int64_t offset, int32_t high, int origin) override;
    int64_t Tell() const override;

    // Mode 1 reads the block (not copied, not owned); mode 2 writes into the owned buffer.
    bool OpenMemory(const void* data, size_t size, int mode);
    // Mode 1 reads an image data block; mode 2 appends writes to it. Not used by this program.
    bool OpenSurfaceData(std::vector<uint8_t>* surface, int mode);

    // What mode 2 wrote so far.
    const std::vector<uint8_t>& Written() const { return target ? *target : buffer; }

private:
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    std::vector<uint8_t> buffer;
    std::vector<uint8_t>* target = nullptr;  // surface block written in mode 2, not owned
};

// A stream over the resource of that type and numeric id; not open when there is none.
MemoryStream OpenResourceStream(int id, const char* type);
// The same by name.
MemoryStream OpenResourceStream(const char* name, const char* type);

// Absolute path of a program-relative name (printf-style, backslashes allowed): the base
// folder is the executable's folder, or its parent when that is named Release or Debug.
std::string ProgramPath(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces the base folder (with or without a trailing slash), e.g. from a command-line option
// that plays level files from another folder. An empty folder goes back to the rule above.
void SetProgramBaseFolder(const std::string& folder);
// The base-folder rule applied to an executable path; the result ends with a separator.
std::string BaseFolderOf(const std::string& executablePath);
// Where the program writes a file of its own (name relative, e.g. "shot.igf"): in the base
// folder when that folder is writable, otherwise in the user's data folder for program (see
// plat::UserDataFolder). "" with the reason in error when neither can take it.
std::string WritablePath(const std::string& program, const char* name, std::string& error);
