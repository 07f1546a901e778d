#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/File.h"
#include "platform/UserFolders.h"

namespace plat {
namespace {

// The read-only program tree of the file-system hierarchy: packages install there.
constexpr const char* kSystemProgramTree = "/usr";
constexpr mode_t kPrivateFolderMode = 0700;  // data folders are the user's alone

bool InsideSystemTree(const std::string& folder) {
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved)) return false;
    size_t n = std::strlen(kSystemProgramTree);
    return std::strncmp(resolved, kSystemProgramTree, n) == 0 && (resolved[n] == '/' || resolved[n] == '\0');
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "";
}

// mkdir -p: makes each missing folder of path in turn.
bool MakeFolders(const std::string& path, std::string& error) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
            error = "cannot create the folder " + part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    return true;
}

// The data folder must be the user's alone: in a folder that others may write, they could put a
// link where the program writes and so redirect the write. A folder of ours with a wider mode
// is narrowed to what it would have been made with; one owned by someone else is refused.
bool MakePrivate(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error = path + " belongs to another user; remove it, or set XDG_DATA_HOME to a folder of your own";
        return false;
    }
    if ((st.st_mode & 07777) != kPrivateFolderMode && ::chmod(path.c_str(), kPrivateFolderMode) != 0) {
        error = "cannot make the folder " + path + " private (mode 0700): " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool FolderWritable(const std::string& folder) {
    std::string native = NativePath(folder.c_str());
    if (native.empty()) native = ".";
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (InsideSystemTree(native)) return false;
    // Write and search: both are needed to create a file inside.
    return ::access(native.c_str(), W_OK | X_OK) == 0;
}

std::string UserDataFolder(const std::string& program, std::string& error) {
    std::string base;
    // Relative values are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home = HomeFolder();
        if (home.empty()) {
            error = "neither XDG_DATA_HOME nor HOME names a folder";
            return "";
        }
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string folder = base + "/" + program;
    if (!MakeFolders(folder, error) || !MakePrivate(folder, error)) return "";
    return folder + "/";
}

}  // namespace plat
