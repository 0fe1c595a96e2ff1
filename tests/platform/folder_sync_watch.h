// Watches the program's folder syncs: this test program puts its own fsync
// in front of the system's, which tells each sync of a folder to the watch
// alive then (with the folder's full path), and then syncs.
#pragma once

#include <functional>
#include <string>

class FolderSyncWatch {
 public:
  using Seen = std::function<void(const std::string& folder)>;
  explicit FolderSyncWatch(Seen seen);
  ~FolderSyncWatch();
  FolderSyncWatch(const FolderSyncWatch&) = delete;
  FolderSyncWatch& operator=(const FolderSyncWatch&) = delete;
};
