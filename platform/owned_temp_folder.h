// Temporary folders that belong to one running process. The name carries the
// owner's process id and the owner holds a lock on the folder while it runs,
// so a later start can remove what a killed or crashed run left behind
// without touching the folder of a copy that still runs.
#pragma once

#include <string>

// Makes base/<prefix><pid>-XXXXXX, private to this user and locked by this
// process; it is removed by RemoveOwnedTempFolder or, failing that, when the
// process ends through exit() or a return from main. "" when it cannot be made.
std::string MakeOwnedTempFolder(const std::string& base, const std::string& prefix);

// Removes a folder made by MakeOwnedTempFolder with what it holds.
void RemoveOwnedTempFolder(const std::string& path);

// Removes the folders base/<prefix><pid>-* of this user whose owner is gone:
// no process has that id and nobody holds the folder's lock. Returns how many.
int RemoveStaleTempFolders(const std::string& base, const std::string& prefix);
