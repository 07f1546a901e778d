// Where the program may write on Windows: its own folder when files can be made there, else
// the user's application data folder (%APPDATA%\<program>\).
#include <cstdlib>
#include <string>

#include "platform/UserFolders.h"
#include "platform/win32/Win32Api.h"

namespace plat {

bool FolderWritable(const std::string& folder) {
    if (folder.empty()) return false;
    std::string probe = folder;
    if (probe.back() != '/' && probe.back() != '\\') probe += '/';
    probe += "velkor-write-probe.tmp";
    HANDLE file = ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

std::string UserDataFolder(const std::string& program, std::string& error) {
    const char* appData = std::getenv("APPDATA");
    if (!appData || !*appData) {
        error = "APPDATA is not set, so there is no folder for the user's files";
        return "";
    }
    std::string folder = std::string(appData) + "/" + program;
    if (!::CreateDirectoryA(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        error = "cannot make " + folder + " (error " + std::to_string(::GetLastError()) + ")";
        return "";
    }
    return folder + "/";
}

}  // namespace plat
