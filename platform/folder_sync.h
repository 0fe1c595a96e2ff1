// A name that changed in a folder (a file renamed in, moved aside) reaches
// the disk only when the folder itself does.
#pragma once

#include <string>

// Syncs the folder that holds path. A folder that cannot be synced (some
// file systems refuse) has still taken the change: nothing is reported.
void SyncFolderOf(const std::string& path);
