#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/File.h"

namespace plat {

std::string NativePath(const char* path) {
    std::string native = path ? path : "";
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

FileHandle OpenFile(const char* path, int mode) {
    if (!path) return kInvalidFile;
    int flags = 0;
    switch (mode) {
    case kFileRead: flags = O_RDONLY; break;
    case kFileWrite: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case kFileReadWrite: flags = O_RDWR; break;
    case kFileAppend: flags = O_WRONLY | O_CREAT; break;
    default: return kInvalidFile;
    }
    std::string native = NativePath(path);
    // Reading takes regular files only: a FIFO would block the open (and the reads) until some
    // other program writes, and a device such as /dev/zero never ends. Opened without blocking
    // so the check can be made; the flag is cleared again for a regular file.
    const bool reads = mode == kFileRead || mode == kFileReadWrite;
    int fd;
    do {
        fd = ::open(native.c_str(), flags | O_CLOEXEC | (reads ? O_NONBLOCK : 0), 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return kInvalidFile;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (reads && !S_ISREG(st.st_mode))) {
        ::close(fd);
        return kInvalidFile;
    }
    if (reads) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    if (mode == kFileAppend) ::lseek(fd, 0, SEEK_END);
    return fd;
}

void CloseFile(FileHandle file) {
    if (file != kInvalidFile) ::close(file);
}

long ReadFile(FileHandle file, void* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(file, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? long(done) : -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return long(done);
}

long WriteFile(FileHandle file, const void* data, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(file, static_cast<const char*>(data) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done ? long(done) : -1;
        done += size_t(n);
    }
    return long(done);
}

int64_t SeekFile(FileHandle file, int64_t offset, int origin) {
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(file, off_t(offset), whence);
    return pos < 0 ? -1 : int64_t(pos);
}

int64_t FileSize(FileHandle file) {
    struct stat st {};
    if (::fstat(file, &st) != 0) return -1;
    return int64_t(st.st_size);
}

bool FlushFile(FileHandle file) { return ::fsync(file) == 0; }

bool PathExists(const char* path) {
    struct stat st {};
    std::string native = NativePath(path);
    return ::stat(native.c_str(), &st) == 0;
}

}  // namespace plat
