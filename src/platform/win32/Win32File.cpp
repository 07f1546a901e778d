// Files through the Win32 file calls. Names are written with forward slashes, as on the other
// systems: Windows accepts both, and the framework's path handling then needs no second form.
#include <algorithm>

#include "platform/File.h"
#include "platform/win32/Win32Api.h"

namespace plat {
namespace {
HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file)); }
// Chunks stay below 2^31 so that the DWORD counts of ReadFile and WriteFile cannot wrap.
constexpr size_t kMaxChunk = size_t(1) << 30;
}  // namespace

FileHandle OpenFile(const char* path, int mode) {
    if (!path) return kInvalidFile;
    DWORD access = 0, disposition = 0;
    switch (mode) {
    case kFileRead:
        access = GENERIC_READ;
        disposition = OPEN_EXISTING;
        break;
    case kFileWrite:
        access = GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        break;
    case kFileReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = OPEN_EXISTING;
        break;
    case kFileAppend:
        access = GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
        break;
    case kFileCreateNew:
        access = GENERIC_WRITE;
        disposition = CREATE_NEW;
        break;
    case kFileReplace:
        access = GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        break;
    default: return kInvalidFile;
    }
    std::string native = NativePath(path);
    DWORD attributes = ::GetFileAttributesA(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return kInvalidFile;
    // A link (reparse point) is not written through in kFileReplace.
    if (mode == kFileReplace && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return kInvalidFile;
    HANDLE handle = ::CreateFileA(native.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return kInvalidFile;
    // Only plain disk files: a device or pipe name would block or never end.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        return kInvalidFile;
    }
    if (mode == kFileAppend) ::SetFilePointer(handle, 0, nullptr, FILE_END);
    // Kernel handles fit in 32 bits, so the framework's int handle can carry them.
    return FileHandle(reinterpret_cast<intptr_t>(handle));
}

bool CloseFile(FileHandle file) { return file == kInvalidFile || ::CloseHandle(ToHandle(file)) != 0; }

long ReadFile(FileHandle file, void* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        DWORD want = DWORD(std::min(count - done, kMaxChunk)), got = 0;
        if (!::ReadFile(ToHandle(file), static_cast<char*>(buffer) + done, want, &got, nullptr))
            return done ? long(done) : -1;
        if (got == 0) break;
        done += got;
    }
    return long(done);
}

long WriteFile(FileHandle file, const void* data, size_t count) {
    size_t done = 0;
    while (done < count) {
        DWORD want = DWORD(std::min(count - done, kMaxChunk)), put = 0;
        if (!::WriteFile(ToHandle(file), static_cast<const char*>(data) + done, want, &put, nullptr) || put == 0)
            return done ? long(done) : -1;
        done += put;
    }
    return long(done);
}

int64_t SeekFile(FileHandle file, int64_t offset, int origin) {
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
    if (!::SetFilePointerEx(ToHandle(file), distance, &position, method)) return -1;
    return position.QuadPart;
}

int64_t FileSize(FileHandle file) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(ToHandle(file), &size)) return -1;
    return size.QuadPart;
}

bool FlushFile(FileHandle file) { return ::FlushFileBuffers(ToHandle(file)) != 0; }

bool PathExists(const char* path) {
    std::string native = NativePath(path);
    return ::GetFileAttributesA(native.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace plat
