// Files of the operating system, as the streams need them: four open modes, positioned
// reads and writes, size and flush. Paths may use backslashes; they are translated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

using FileHandle = int;
constexpr FileHandle kInvalidFile = -1;

enum FileMode : int {
    kFileRead = 1,       // existing file only
    kFileWrite = 2,      // truncated or created
    kFileReadWrite = 3,  // existing file only
    kFileAppend = 4,     // created if missing, position at the end
    kFileCreateNew = 5,  // created; refused when anything (a file, a link, a FIFO) is at path already
    kFileReplace = 6,    // truncated or created like kFileWrite, but never through a symbolic link
};

// Opens path in one of the modes; kInvalidFile when it cannot (missing file, bad mode, a folder,
// or anything but a regular file: FIFOs and devices would block or never end). Never blocks.
FileHandle OpenFile(const char* path, int mode);
// Closes a handle; harmless on kInvalidFile. False when the system reports that data written
// before could not be stored (some file systems say so only here).
bool CloseFile(FileHandle file);
// Reads up to count bytes; the number read, or -1 on error.
long ReadFile(FileHandle file, void* buffer, size_t count);
// Writes count bytes; the number written, or -1 on error.
long WriteFile(FileHandle file, const void* data, size_t count);
// Moves the position (origin 0 start, 1 current, 2 end); the new position or -1.
int64_t SeekFile(FileHandle file, int64_t offset, int origin);
// Size in bytes, or -1.
int64_t FileSize(FileHandle file);
// Flushes to the disk; false on failure.
bool FlushFile(FileHandle file);
// Writes size bytes as the whole file at path, opened in mode (kFileWrite, kFileCreateNew or
// kFileReplace), and closes it. True only when every byte was written and the close reported no
// error; nothing is synced to the disk (that would stall the caller on a slow disk). On failure
// error says why; what was written stays.
bool WriteWholeFile(const char* path, int mode, const void* data, size_t size, std::string& error);

// Hands a file the program wrote for the player to keep (a screenshot) to the player where the
// backend's host keeps files out of reach (the browser: a download); elsewhere it already lies
// in a folder of theirs and nothing happens.
void OfferFileToUser(const char* path);

// Whether a file or folder exists at path.
bool PathExists(const char* path);
// Replaces backslashes with slashes, so program-relative names written the old way work here.
std::string NativePath(const char* path);

}  // namespace plat
