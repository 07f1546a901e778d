#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/File.h"

namespace plat {

FileHandle OpenFile(const char* path, int mode) {
    if (!path) return kInvalidFile;
    int flags = 0;
    switch (mode) {
    case kFileRead: flags = O_RDONLY; break;
    case kFileWrite: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case kFileReadWrite: flags = O_RDWR; break;
    case kFileAppend: flags = O_WRONLY | O_CREAT; break;
    case kFileCreateNew: flags = O_WRONLY | O_CREAT | O_EXCL; break;
    case kFileReplace: flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW; break;
    default: return kInvalidFile;
    }
    std::string native = NativePath(path);
    // Regular files only, in every mode: a FIFO would block the open (and the reads or writes)
    // until some other program comes, and a device such as /dev/zero never ends. Opened without
    // blocking so the check can be made; the flag is cleared again for a regular file.
    int fd;
    do {
        fd = ::open(native.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return kInvalidFile;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kInvalidFile;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    if (mode == kFileAppend) ::lseek(fd, 0, SEEK_END);
    return fd;
}

bool CloseFile(FileHandle file) {
    // A close interrupted by a signal has still released the descriptor on Linux: no retry.
    return file == kInvalidFile || ::close(file) == 0 || errno == EINTR;
}

long ReadFile(FileHandle file, void* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(file, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // Bytes already read are reported before the error: 300 of 500 read, then a failure,
        // returns 300. Only a failure with nothing read gives -1, and 0 means end of file.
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
    // Origin 1 is the current position and 2 the end; every other value counts from the start.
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
