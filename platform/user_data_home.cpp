/*
 * Finds the per-user data folder from the environment or the account database, and makes or checks
 * folders, giving the system's reason when that fails.
 */
#include "user_data_home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string UserDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative value.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    // With HOME unset or empty, the account's home folder from the user database is used.
    if (const passwd* pw = getpwuid(getuid())) base = pw->pw_dir ? pw->pw_dir : "";
  }
  if (base.empty()) return {};
  return base + "/.local/share";
}

bool MakeFolders(const std::string& path, std::string* reason) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // An existing folder counts as success whatever error create_directories reported.
  if (FolderExists(path)) return true;
  if (reason) *reason = ec ? ec.message() : "not a folder";
  return false;
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}
