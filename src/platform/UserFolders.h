// Where the program may write files of its own. An installed program's folder belongs to the
// system, so what the program writes goes to the user's data folder when its own folder
// cannot take it.
#pragma once

#include <string>

namespace plat {

// Whether this process may create files in folder (an existing folder). Folders inside the
// system's program tree (/usr) never count, not even for root: an installed package stays as
// it was shipped and can be removed cleanly.
bool FolderWritable(const std::string& folder);

// The user's data folder for a program: $XDG_DATA_HOME/<program>/ when that variable holds an
// absolute path, else ~/.local/share/<program>/; created with its parents when missing (only
// the user may open what is created). An existing folder must belong to the user and is made
// private (mode 0700) again; one of another user is refused. Answers the folder with a trailing
// separator, or "" with a reason in error when it cannot be made or is refused.
std::string UserDataFolder(const std::string& program, std::string& error);

}  // namespace plat
