#include "script/lua_functions_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <hge.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "core/common.h"
#include "desktop_launch.h"
#include "desktop_settings.h"
#include "executable_path.h"
#include "framework/agame_window.h"
#include "script/script_conventions.h"
#include "script/script_interface_state.h"
#include "user_data_home.h"

namespace {

std::string Slashed(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Writes the bytes beside path and renames them over it, so that a failure
// part way (full disk, crash) leaves the old file whole.
bool ReplaceFileContents(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  std::size_t written = 0;
  while (ok && written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n > 0)
      written += static_cast<std::size_t>(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      ok = false;
  }
  ok = ok && fsync(fd) == 0;
  // The file keeps the old file's permissions when it has some to keep.
  struct stat info;
  if (ok && stat(path.c_str(), &info) == 0) fchmod(fd, info.st_mode & 07777);
  ok = close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

int lua_copy_file_to_documents(lua_State* L) {
  const std::string folder = ArgString(L, 1, "copy_file_to_documents", __LINE__);
  const std::string file = ArgString(L, 2, "copy_file_to_documents", __LINE__);
  const std::string source = Slashed(GetExeDirectory()) + folder + file;
  const std::string documents = GetDocumentsFolder();
  if (documents.empty()) return 0;
  const std::string target = Slashed(documents + "/" + file);
  if (!CopyFileUtf8(source.c_str(), target.c_str(), true))
    ScriptEngine().System_Log("%s", ("Can't copy " + source + " to " + target).c_str());
  return 0;
}

int lua_ini_get_string(lua_State* L) {
  const std::string section = ArgString(L, 1, "ini_get_string", __LINE__);
  const std::string key = ArgString(L, 2, "ini_get_string", __LINE__);
  return PushResults(L, ScriptEngine().Ini_GetString(section.c_str(), key.c_str(), ""));
}

int lua_ini_set_string(lua_State* L) {
  const std::string section = ArgString(L, 1, "ini_set_string", __LINE__);
  const std::string key = ArgString(L, 2, "ini_set_string", __LINE__);
  const std::string value = ArgString(L, 3, "ini_set_string", __LINE__);
  ScriptEngine().Ini_SetString(section.c_str(), key.c_str(), value.c_str());
  return 0;
}

int lua_ini_get_int(lua_State* L) {
  const std::string section = ArgString(L, 1, "ini_get_int", __LINE__);
  const std::string key = ArgString(L, 2, "ini_get_int", __LINE__);
  const int value = ScriptEngine().Ini_GetInt(section.c_str(), key.c_str(), 1);
  return PushResults(L, static_cast<double>(value));
}

int lua_ini_set_int(lua_State* L) {
  const std::string section = ArgString(L, 1, "ini_set_int", __LINE__);
  const std::string key = ArgString(L, 2, "ini_set_int", __LINE__);
  ScriptEngine().Ini_SetInt(section.c_str(), key.c_str(), ArgNumberAsInt(L, 3));
  return 0;
}

int get_path_to_user_data(lua_State* L) {
  const std::string& folder = AGameWindow::GetUserDataFolder();
  // A folder deleted while the game runs is there again for the next save.
  std::string reason;
  if (!folder.empty() && !FolderExists(folder) && !MakeFolders(folder, &reason))
    Fail(__LINE__, "Error: can't get user path to application data. " + folder + ": " + reason);
  return PushResults(L, folder);
}

int lua_get_path_to_working_dir(lua_State* L) { return PushResults(L, GetExeDirectory()); }

int lua_crypt_file(lua_State* L) {
  const std::string path = ArgString(L, 1, "crypt_file", __LINE__);
  const std::string key = ArgString(L, 2, "crypt_file", __LINE__);
  HGE& engine = ScriptEngine();
  std::uint32_t size = 0;
  void* loaded = engine.Resource_Load(path.c_str(), &size);
  if (!loaded) Fail(__LINE__, "can't open file:" + path + ".");
  const auto* begin = static_cast<const std::uint8_t*>(loaded);
  std::vector<std::uint8_t> bytes(begin, begin + size);
  engine.Resource_Free(loaded);
  XorWithKey(bytes, key);
  if (!ReplaceFileContents(path, bytes)) Fail(__LINE__, "can't open file:" + path + ".");
  return 0;
}

int lua_set_cur_dir_to_user_folder(lua_State*) {
  const std::string folder = AGameWindow::GetUserDataFolder();
  // Like SetCurrentDirectoryW, a failure leaves the current directory as it was.
  if (!folder.empty() && chdir(folder.c_str()) != 0) return 0;
  return 0;
}

int set_cur_dir_to_game_folder(lua_State*) {
  const std::string folder = ExecutableDirectory();
  if (!folder.empty() && chdir(folder.c_str()) != 0) return 0;
  return 0;
}

int lua_open_file_dialog(lua_State* L) {
  const std::string filter = ArgString(L, 1, "open_file_dialog", __LINE__);
  ScriptInterfaceState& state = ScriptInterfaceState::Get();
  state.SetLastOpenedFile(ShowOpenFileDialog(filter));
  return PushResults(L, state.GetLastOpenedFile());
}

int lua_enum_files(lua_State* L) {
  const char* found = nullptr;
  if (ArgCountAtLeast(L, 1)) {
    const std::string wildcard = ArgString(L, 1, "enum_files", __LINE__);
    found = ScriptEngine().Resource_EnumFiles(wildcard.c_str());
  } else {
    found = ScriptEngine().Resource_EnumFiles(nullptr);
  }
  return PushResults(L, found ? std::string(found) : std::string());
}

int lua_enum_folders(lua_State* L) {
  const char* found = nullptr;
  if (ArgCountAtLeast(L, 1)) {
    const std::string wildcard = ArgString(L, 1, "enum_folders", __LINE__);
    found = ScriptEngine().Resource_EnumFolders(wildcard.c_str());
  } else {
    found = ScriptEngine().Resource_EnumFolders(nullptr);
  }
  return PushResults(L, found ? std::string(found) : std::string());
}

int lua_open_folder(lua_State* L) {
  const std::string path = ArgString(L, 1, "open_folder", __LINE__);
  std::string folder = GetExeDirectory() + Slashed(path);
  if (folder.empty() || folder.back() != '/') folder += '/';
  OpenWithDesktop(folder);
  return 0;
}
