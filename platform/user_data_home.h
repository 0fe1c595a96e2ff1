// Where per-user data lives on Linux (the stand-in for the Windows
// application-data folder): $XDG_DATA_HOME, else ~/.local/share.
#pragma once

#include <string>

// Without a trailing separator; "" when neither variable gives a folder.
std::string UserDataHome();
// Creates the folder and its missing parents; true when it exists afterwards,
// else the system's reason in *reason (when given).
bool MakeFolders(const std::string& path, std::string* reason = nullptr);
bool FolderExists(const std::string& path);
