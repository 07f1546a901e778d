#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/LogChannel.h"

namespace plat {
namespace {

// How long a message waits for room in the queue of a viewer that reads too slowly.
constexpr int kFullQueueWaitMs = 100;
// Larger than any message the logger makes (5000 characters and the prefix).
constexpr size_t kReceiveBufferSize = 65536;

// Folder private to the user: $XDG_RUNTIME_DIR when set (0700 by definition), else a 0700
// folder under /tmp named after the user id.
std::string ViewerFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && *runtime && ::stat(runtime, &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
        return runtime;
    return "/tmp/velkor-" + std::to_string(::getuid());
}

// The folder must exist, belong to us and be closed to others; otherwise another user could
// plant a socket there and read our messages.
bool FolderIsPrivate(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool FillAddress(sockaddr_un& addr, const std::string& path) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

std::string ViewerSocketPath() { return ViewerFolder() + "/Tolvar V2.sock"; }

bool SendToViewer(const char* text, size_t sizeWithZero) {
    std::string path = ViewerSocketPath();
    std::string folder = path.substr(0, path.rfind('/'));
    if (!FolderIsPrivate(folder)) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) return false;
    sockaddr_un addr;
    if (!FillAddress(addr, path)) return false;
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connected, so that waiting for room in the viewer's queue is possible at all; a stale
    // socket left by a viewer that died refuses here.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return false;
    }
    ssize_t sent = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        do {
            sent = ::send(fd, text, sizeWithZero, MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (sent < 0 && errno == EINTR);
        if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || attempt == 1) break;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kFullQueueWaitMs) <= 0) break;
    }
    ::close(fd);
    return sent == ssize_t(sizeWithZero);
}

int OpenViewerSocket(std::string& error) {
    std::string path = ViewerSocketPath();
    std::string folder = path.substr(0, path.rfind('/'));
    ::mkdir(folder.c_str(), 0700);
    if (!FolderIsPrivate(folder)) {
        error = "folder " + folder + " is not a private folder of this user; remove it and try again";
        return -1;
    }
    sockaddr_un addr;
    if (!FillAddress(addr, path)) {
        error = "socket path too long: " + path;
        return -1;
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    // A socket that answers belongs to a viewer that is running; one that refuses is stale.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        error = "another viewer already listens on " + path;
        ::close(fd);
        return -1;
    }
    ::close(fd);
    fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        error = "cannot bind " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    ::chmod(path.c_str(), 0600);
    return fd;
}

ViewerReceive ReceiveViewerMessage(int socket, std::string& message, int timeoutMs) {
    pollfd p{socket, POLLIN, 0};
    int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0) return errno == EINTR ? ViewerReceive::Timeout : ViewerReceive::Failed;
    if (ready == 0) return ViewerReceive::Timeout;
    std::vector<char> buffer(kReceiveBufferSize);
    ssize_t n = ::recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0) return errno == EAGAIN || errno == EINTR ? ViewerReceive::Timeout : ViewerReceive::Failed;
    size_t len = size_t(n);
    if (len > 0 && buffer[len - 1] == '\0') --len;  // the sender includes the terminating zero
    message.assign(buffer.data(), len);
    return ViewerReceive::Message;
}

void CloseViewerSocket(int socket) {
    ::close(socket);
    ::unlink(ViewerSocketPath().c_str());
}

}  // namespace plat
