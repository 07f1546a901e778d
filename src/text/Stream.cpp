/*
 * Builds typed, text and string I/O on the virtual Read and Write, implements that pair for files
 * and for memory, and resolves resource streams and program paths. The readers learn about the end
 * from the flag that Read renews on every call, so they ask Eof() right after a read and before
 * using the value. A FileStream keeps its handle and read-ahead in a Holder shared by its copies,
 * while mode, open flag and end flag belong to each copy. A MemoryStream walks a borrowed block in
 * read mode and appends to a vector in write mode.
 */
#include "text/Stream.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/File.h"
#include "platform/Module.h"
#include "platform/Resources.h"
#include "platform/UserFolders.h"

// ---- Stream: typed reads and writes through Read and Write --------------------------------

uint8_t Stream::ReadU8() {
    // A stored zero byte and a failed read both answer 0; Eof() tells them apart, but just until
    // the next read renews the flag.
    uint8_t v = 0;
    return Read(&v, 1) == 1 ? v : 0;
}

uint16_t Stream::ReadU16() {
    uint8_t b[2];
    if (Read(b, 2) != 2) return 0;
    // Put together byte by byte, so the host's byte order plays no part: 34 12 (hex) gives 0x1234.
    // A single leftover byte is consumed and answers 0.
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t Stream::ReadU32() {
    uint8_t b[4];
    if (Read(b, 4) != 4) return 0;
    // Each byte is widened to unsigned before its shift; as a plain int, 0xFF << 24 would not fit.
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

int32_t Stream::ReadS32() { return int32_t(ReadU32()); }

float Stream::ReadFloat() {
    uint32_t bits = ReadU32();
    float f;
    // Copying the bits keeps to the aliasing rules where a pointer cast would not; 0x3F800000
    // becomes 1.0.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool Stream::ReadLine(std::string& line) {
    line.clear();
    for (;;) {
        uint8_t c = ReadU8();
        // Tested before c is used, or the 0 of the failed read would join the text. A last line
        // "ab" without LF is answered with true, and the next call finds nothing and answers
        // false. A blank line is true with empty text, so a loop over lines does not stop there.
        if (Eof()) return !line.empty();
        if (c == '\n') return true;
        if (c != '\r') line += char(c);
    }
}

bool Stream::ReadLine(char* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return true;
    size_t n = 0;
    uint8_t c = ReadU8();
    // The end looks like a blank line to the caller, so a loop has to ask Eof() to finish.
    if (Eof()) {
        buffer[0] = 0;
        return true;
    }
    // The first byte is taken even when only the terminator fits (capacity 1).
    for (;;) {
        if (c == '\n') break;
        if (c != '\r' && n + 1 < capacity) buffer[n++] = char(c);
        // Checked before the next byte is fetched, so nothing is lost from the stream: with
        // capacity 4, "abcdef" stores "abc" and the next call starts at 'd'.
        if (n + 1 >= capacity) break;
        c = ReadU8();
        if (Eof()) break;
    }
    buffer[n] = 0;
    return true;
}

size_t Stream::ReadStatement(char* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    size_t n = 0;
    uint8_t c = ReadU8();
    if (Eof()) {
        buffer[0] = 0;
        // 1 counts the terminator alone, the same answer as for an empty statement; Eof() makes
        // the difference. For "a;b" the first call stores "a" and answers 2.
        return 1;
    }
    for (;;) {
        if (c == '\n' || c == ';') break;
        if (c != '\r' && n + 1 < capacity) buffer[n++] = char(c);
        if (n + 1 >= capacity) break;
        c = ReadU8();
        if (Eof()) break;
    }
    buffer[n] = 0;
    return n + 1;
}

size_t Stream::ReadString(std::string& text) {
    text.clear();
    uint32_t count = ReadU32();
    if (Eof()) return 0;
    // Read in chunks so a corrupt count cannot make us allocate more than the stream holds.
    size_t got = 0;
    char chunk[4096];
    while (got < count) {
        size_t want = std::min<size_t>(sizeof chunk, count - got);
        size_t n = Read(chunk, want);
        text.append(chunk, n);
        got += n;
        // A short chunk means the stream has ended. With a count of 5 and 3 bytes left, text holds
        // those 3, the answer is 3 and Eof() is true.
        if (n < want) break;
    }
    return got;
}

std::string Stream::ReadString() {
    std::string text;
    ReadString(text);
    return text;
}

size_t Stream::ReadZString(char* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return 0;
    size_t n = 0;
    // One place stays reserved for the terminator. When the buffer fills first, the source's zero
    // byte is still unread: capacity 3 on "ab" plus zero stores "ab", and the next call answers an
    // empty string.
    while (n < capacity - 1) {
        uint8_t c = ReadU8();
        if (Eof() || c == 0) break;
        buffer[n++] = char(c);
    }
    buffer[n] = 0;
    return n + 1;
}

size_t Stream::ReadWString(std::u16string& text) {
    text.clear();
    uint32_t count = ReadU32();
    if (Eof()) return 0;
    size_t got = 0;
    while (got < count) {
        uint16_t unit = ReadU16();
        // Units are appended as they arrive, without reserving count beforehand, so a wrong count
        // ends here and not in a huge allocation. An odd last byte is dropped.
        if (Eof()) break;
        text += char16_t(unit);
        ++got;
    }
    return got;
}

std::u16string Stream::ReadWString() {
    std::u16string text;
    ReadWString(text);
    return text;
}

int Stream::WriteU8(uint8_t value) { return Write(&value, 1); }

int Stream::WriteU16(uint16_t value) {
    // Low byte first, the mirror of ReadU16: 0x1234 is written as 34 12 (hex).
    uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
    return Write(b, 2);
}

int Stream::WriteU32(uint32_t value) {
    uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return Write(b, 4);
}

int Stream::WriteS32(int32_t value) { return WriteU32(uint32_t(value)); }

int Stream::WriteFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteU32(bits);
}

int Stream::WriteLine(const std::string& line) {
    int n = line.empty() ? 0 : Write(line.data(), line.size());
    return n + Write("\r", 1) + Write("\n", 1);
}

int Stream::WriteLine(const char* text) { return WriteLine(std::string(text ? text : "")); }

int Stream::WriteStatement(const char* text) {
    // A null text counts as empty, so the separator is still written.
    size_t length = text ? std::strlen(text) : 0;
    if (length) Write(text, length);
    return int(length) + Write(";", 1);
}

int Stream::WriteString(const std::string& text) {
    // The count goes out for an empty text too, since ReadString expects one before every string.
    int n = WriteU32(uint32_t(text.size()));
    if (!text.empty()) n += Write(text.data(), text.size());
    return n;
}

int Stream::WriteZString(const char* text) {
    size_t length = text ? std::strlen(text) : 0;
    if (length) Write(text, length);
    return int(length) + Write("", 1);
}

// ---- FileStream --------------------------------------------------------------------------

struct FileStream::Holder {
    plat::FileHandle handle = plat::kInvalidFile;
    // Bytes read ahead from the file and not yet handed out: [next, end) of readAhead. Shared
    // by the copies of a stream as the file position is. Without it every ReadU8 of a line
    // reader would be one system call.
    std::vector<uint8_t> readAhead;
    // next never passes end. The file's own position stands at end, so it is Buffered() bytes
    // ahead of the stream's position.
    size_t next = 0, end = 0;
    ~Holder() { plat::CloseFile(handle); }

    size_t Buffered() const { return end - next; }
    // Gives the bytes read ahead back to the file, so its position is the stream's again.
    void DropReadAhead() {
        // Origin 1 is the current position: with 100 bytes read ahead and 10 handed out, the file
        // steps back 90.
        if (Buffered() > 0) plat::SeekFile(handle, -int64_t(Buffered()), 1);
        next = end = 0;
    }
};

namespace {
// Both the size of one refill and the limit from which a read bypasses the buffer.
constexpr size_t kFileReadAhead = 64 * 1024;
}  // namespace

// The holder exists from construction on, even with no file open, so the methods use it without a
// null test.
FileStream::FileStream() : holder(std::make_shared<Holder>()) {}

FileStream::~FileStream() = default;

bool FileStream::Open(const char* name, int newMode) {
    // An open stream has to be closed first; the file it has stays untouched.
    if (holder->handle != plat::kInvalidFile) return false;
    mode = newMode;
    if (newMode < kStreamRead || newMode > kStreamAppend) return false;
    plat::FileHandle handle = plat::OpenFile(name, newMode);
    if (handle == plat::kInvalidFile) return false;
    // A new Holder instead of the old one: earlier copies still refer to the old one and stay
    // closed, rather than suddenly reading the new file.
    holder = std::make_shared<Holder>();
    holder->handle = handle;
    open = true;
    endOrError = false;
    return true;
}

void FileStream::Close() {
    if (holder->handle != plat::kInvalidFile) {
        plat::CloseFile(holder->handle);
        // Marks the file closed for every copy that shares the Holder, and keeps ~Holder from
        // closing the same handle a second time.
        holder->handle = plat::kInvalidFile;
    }
    holder->next = holder->end = 0;
    open = false;
    mode = 0;
}

bool FileStream::Flush() { return holder->handle != plat::kInvalidFile && plat::FlushFile(holder->handle); }

bool FileStream::IsOpen() const { return holder->handle != plat::kInvalidFile; }

uint64_t FileStream::Size() const {
    if (holder->handle == plat::kInvalidFile) return 0;
    int64_t size = plat::FileSize(holder->handle);
    return size < 0 ? 0 : uint64_t(uint32_t(size));
}

size_t FileStream::Read(void* buffer, size_t count) {
    // Setting the flag as well as answering 0 ends the line readers, which would otherwise take
    // endless zero bytes.
    if (!open || mode == kStreamWrite || mode == kStreamAppend || holder->handle == plat::kInvalidFile) {
        endOrError = true;
        return 0;
    }
    Holder& h = *holder;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // Bytes read ahead come first. If they do not suffice, the buffer is empty afterwards, so both
    // branches below may read from the file's own position.
    size_t done = std::min(count, h.Buffered());
    if (done) std::memcpy(out, h.readAhead.data() + h.next, done);
    h.next += done;
    if (done < count) {
        size_t rest = count - done;
        long n;
        if (rest >= kFileReadAhead) {
            n = plat::ReadFile(h.handle, out + done, rest);  // large reads go straight through
            if (n > 0) done += size_t(n);
        } else {
            h.readAhead.resize(kFileReadAhead);
            n = plat::ReadFile(h.handle, h.readAhead.data(), kFileReadAhead);
            h.next = 0;
            h.end = n > 0 ? size_t(n) : 0;
            // For a request of 10 with 4 buffered, rest is 6; if the refill brings 100 bytes, 6
            // are taken, next becomes 6 and 94 wait for later reads.
            size_t take = std::min(rest, h.end);
            std::memcpy(out + done, h.readAhead.data(), take);
            h.next = take;
            done += take;
        }
        if (n < 0 && done == 0) {
            endOrError = true;
            return 0;
        }
    }
    // Reading exactly up to the last byte leaves the flag clear; the following read sets it. A
    // full read, for example after a Seek, clears it again.
    endOrError = done < count;
    return done;
}

int FileStream::Write(const void* data, size_t count) {
    if (holder->handle == plat::kInvalidFile || mode == kStreamRead) return 0;
    // In read-write mode the file stands behind the bytes read ahead. Without stepping back, the
    // data would land there and later reads would hand out old bytes.
    holder->DropReadAhead();
    long n = plat::WriteFile(holder->handle, data, count);
    return n < 0 ? 0 : int(n);
}

int64_t FileStream::Seek(int64_t offset, int32_t high, int origin) {
    if (holder->handle == plat::kInvalidFile) return -1;
    // Makes a relative seek count from the stream's position: with 10 of 100 buffered bytes taken,
    // 5 onward leads to 15 and not to 105.
    holder->DropReadAhead();
    return plat::SeekFile(holder->handle, int32_t(offset), origin);
}

int64_t FileStream::Tell() const {
    if (holder->handle == plat::kInvalidFile) return -1;
    int64_t position = plat::SeekFile(holder->handle, 0, 1);
    // Corrects for the read-ahead without discarding it, so asking for the position costs no
    // refill.
    return position < 0 ? -1 : position - int64_t(holder->Buffered());
}

// The raw handle's position can be ahead of Tell() by the bytes read ahead.
int FileStream::GetHandle() const { return holder->handle; }

// ---- MemoryStream ------------------------------------------------------------------------

bool MemoryStream::OpenMemory(const void* block, size_t blockSize, int newMode) {
    if (data) return false;
    if (newMode == kStreamRead) {
        mode = newMode;
        // Only the pointer is kept, so the block must outlive the stream and its copies. A null
        // block leaves the stream closed and answers false.
        data = static_cast<const uint8_t*>(block);
        size = blockSize;
        position = 0;
        open = data != nullptr;
        endOrError = false;
        return open;
    }
    if (newMode == kStreamWrite) {
        mode = newMode;
        buffer.clear();
        target = nullptr;
        size = 0;
        position = 0;
        open = true;
        return true;
    }
    return false;
}

bool MemoryStream::OpenSurfaceData(std::vector<uint8_t>* surface, int newMode) {
    if (!surface || data) return false;
    // Reading goes through the vector's storage; if the vector grows meanwhile, the pointer may
    // dangle.
    if (newMode == kStreamRead) return OpenMemory(surface->data(), surface->size(), kStreamRead);
    if (newMode == kStreamWrite) {
        mode = newMode;
        target = surface;
        size = surface->size();
        position = 0;
        open = true;
        return true;
    }
    return false;
}

void MemoryStream::Close() {
    // The own buffer is left alone, so Written() still answers its bytes after closing, until the
    // next opening for writing clears it.
    data = nullptr;
    size = 0;
    position = 0;
    open = false;
    mode = 0;
    target = nullptr;
}

bool MemoryStream::IsOpen() const { return (open && mode == kStreamWrite) || data != nullptr; }

size_t MemoryStream::Read(void* out, size_t count) {
    // Nothing can be read back while writing: the end flag stops line readers that loop.
    if (mode == kStreamWrite) {
        endOrError = count > 0;
        return 0;
    }
    if (!data || !open) {
        endOrError = true;
        return 0;
    }
    // Read and Seek keep position at or below size, so this cannot wrap. Comparing count with left
    // also avoids the overflow that position + count could have.
    size_t left = size - position;
    size_t n = count <= left ? count : left;
    if (n) std::memcpy(out, data + position, n);
    position += n;
    endOrError = n < count;
    return n;
}

int MemoryStream::Write(const void* in, size_t count) {
    if (mode != kStreamWrite || !open) return 0;
    std::vector<uint8_t>& dst = target ? *target : buffer;
    const uint8_t* bytes = static_cast<const uint8_t*>(in);
    // Writes go to the end; Seek refuses in write mode because data is null there.
    dst.insert(dst.end(), bytes, bytes + count);
    size = dst.size();
    return 0;
}

int64_t MemoryStream::Seek(int64_t offset, int32_t high, int origin) {
    if (!data) return -1;
    // With a high part the two halves make one 64-bit offset; without one the offset is taken
    // as it is, so a negative offset moves backwards.
    int64_t full = high == 0 ? offset : int64_t((uint64_t(uint32_t(high)) << 32) | uint64_t(uint32_t(offset)));
    // Origin 2 counts backwards from the end: with size 100, an offset of 10 leads to 90.
    int64_t target64;
    switch (origin) {
    case 2: target64 = int64_t(size) - full; break;
    case 1: target64 = int64_t(position) + full; break;
    default: target64 = full; break;
    }
    // Standing exactly at size is allowed, and the next read reports the end. A refused seek
    // leaves the position as it was.
    if (target64 < 0 || uint64_t(target64) > size) return -1;
    position = size_t(target64);
    return target64;
}

int64_t MemoryStream::Tell() const {
    // Writing does not move position, so the length written so far stands in for it.
    if (mode == kStreamWrite && open) return int64_t(Written().size());
    if (!data) return -1;
    return int64_t(position);
}

// ---- Resources and program paths ---------------------------------------------------------

namespace {
MemoryStream StreamOver(const plat::ResourceEntry* entry) {
    // Without an entry the stream is returned unopened, and its first read sets the end flag.
    MemoryStream stream;
    if (entry) stream.OpenMemory(entry->data, entry->size, kStreamRead);
    return stream;
}

std::string& BaseFolderOverride() {
    // Created on first use, so it is ready even for callers that run during static initialization.
    static std::string folder;
    return folder;
}
}  // namespace

MemoryStream OpenResourceStream(int id, const char* type) { return StreamOver(plat::FindResource(type, id)); }

MemoryStream OpenResourceStream(const char* name, const char* type) {
    return StreamOver(plat::FindResource(type, name));
}

std::string BaseFolderOf(const std::string& executablePath) {
    std::string path = plat::NativePath(executablePath.c_str());
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    // The folder a Release or Debug build drops the executable into stands for its parent.
    if (folder.size() > 1) {
        // Starts before the trailing slash: in "/a/Release/" it finds index 2, last becomes
        // "Release" and the result is "/a/". The size check above excludes "/", where last would
        // be empty and pop_back undefined.
        size_t start = folder.rfind('/', folder.size() - 2);
        std::string last = folder.substr(start == std::string::npos ? 0 : start + 1);
        last.pop_back();
        std::string lower;
        for (char c : last) lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "release" || lower == "debug")
            folder = start == std::string::npos ? std::string("./") : folder.substr(0, start + 1);
    }
    return folder;
}

void SetProgramBaseFolder(const std::string& folder) {
    std::string native = plat::NativePath(folder.c_str());
    // An empty folder must stay empty, as that is what ProgramPath takes for "no override".
    if (!native.empty() && native.back() != '/') native += '/';
    BaseFolderOverride() = native;
}

std::string ProgramPath(const char* format, ...) {
    // The executable's folder is worked out once, on the first call.
    static const std::string base = BaseFolderOf(plat::ExecutablePath());
    char name[4096];
    va_list args;
    va_start(args, format);
    // A longer result is cut to 4095 characters.
    std::vsnprintf(name, sizeof name, format ? format : "", args);
    va_end(args);
    // Looked up on each call, so a base folder set later still takes effect.
    const std::string& folder = BaseFolderOverride().empty() ? base : BaseFolderOverride();
    return folder + plat::NativePath(name);
}

std::string WritablePath(const std::string& program, const char* name, std::string& error) {
    std::string base = ProgramPath("");
    if (plat::FolderWritable(base)) return base + plat::NativePath(name);
    // error is handed on only for this fallback, so callers judge by the empty result and not by
    // error.
    std::string folder = plat::UserDataFolder(program, error);
    if (folder.empty()) return "";
    return folder + plat::NativePath(name);
}
