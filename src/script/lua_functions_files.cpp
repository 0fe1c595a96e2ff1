/*
 * Script functions for files, folders and settings: copying a game file to the documents folder,
 * ini values, the user-data and game paths, the current directory, XOR-ing a file in place, the
 * open-file dialog, and file and folder enumeration. Paths are joined by plain concatenation, with
 * backslashes turned to forward slashes by Slashed. Ini writes whose section, key or string value
 * holds a zero byte are refused and logged.
 */
#include "script/lua_functions_files.h"

#include <hge.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "core/common.h"
#include "desktop_launch.h"
#include "desktop_settings.h"
#include "executable_path.h"
#include "file_replace.h"
#include "framework/agame_window.h"
#include "script/script_conventions.h"
#include "script/script_interface_state.h"
#include "user_data_home.h"

namespace {

// The function works on its own copy: "data\saves" comes back as "data/saves".
std::string Slashed(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Names and values go to the engine as C strings, where a zero byte would
// cut them short: a key set would not be the key asked for, nor read back.
// Such a set is refused, with the engine's line for a refused set.
bool RefusedForAZeroByte(const std::string& section, const std::string& key,
                         const std::string& value) {
  // The first part found with a zero byte names the log line; the section is checked first, then
  // the key, then the value.
  const char* part = section.find('\0') != std::string::npos ? "section name"
                     : key.find('\0') != std::string::npos   ? "key name"
                     : value.find('\0') != std::string::npos ? "value"
                                                              : nullptr;
  if (!part) return false;
  // Zero bytes, newlines and carriage returns are escaped as two characters each, so the log entry
  // stays one readable line.
  const auto shown = [](const std::string& text) {
    std::string out;
    for (const char c : text)
      out += c == '\0' ? "\\0" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    return out;
  };
  ScriptEngine().System_LogText("Ini value not written: [" + shown(section) + "] " + shown(key) +
                                ": a zero byte in the " + part);
  return true;
}

}  // namespace

int lua_copy_file_to_documents(lua_State* L) {
  const std::string folder = ArgString(L, 1, "copy_file_to_documents", __LINE__);
  const std::string file = ArgString(L, 2, "copy_file_to_documents", __LINE__);
  // folder and file are joined with no separator, so folder has to end in one itself.
  const std::string source = Slashed(GetExeDirectory()) + folder + file;
  const std::string documents = GetDocumentsFolder();
  // With no documents folder, nothing is copied and nothing is logged.
  if (documents.empty()) return 0;
  const std::string target = Slashed(documents + "/" + file);
  // A failed copy is only logged. The text goes in through "%s" so that a percent sign in a path
  // is not read as a format.
  if (!CopyFileUtf8(source.c_str(), target.c_str(), true))
    ScriptEngine().System_Log("%s", ("Can't copy " + source + " to " + target).c_str());
  return 0;
}

int lua_ini_get_string(lua_State* L) {
  const std::string section = ArgString(L, 1, "ini_get_string", __LINE__);
  const std::string key = ArgString(L, 2, "ini_get_string", __LINE__);
  // A missing key reads as an empty string.
  return PushResults(L, ScriptEngine().Ini_GetString(section.c_str(), key.c_str(), ""));
}

int lua_ini_set_string(lua_State* L) {
  const std::string section = ArgString(L, 1, "ini_set_string", __LINE__);
  const std::string key = ArgString(L, 2, "ini_set_string", __LINE__);
  const std::string value = ArgString(L, 3, "ini_set_string", __LINE__);
  if (RefusedForAZeroByte(section, key, value)) return 0;
  ScriptEngine().Ini_SetString(section.c_str(), key.c_str(), value.c_str());
  return 0;
}

int lua_ini_get_int(lua_State* L) {
  const std::string section = ArgString(L, 1, "ini_get_int", __LINE__);
  const std::string key = ArgString(L, 2, "ini_get_int", __LINE__);
  // A missing key reads as 1, and the int is pushed as a Lua number.
  const int value = ScriptEngine().Ini_GetInt(section.c_str(), key.c_str(), 1);
  return PushResults(L, static_cast<double>(value));
}

int lua_ini_set_int(lua_State* L) {
  const std::string section = ArgString(L, 1, "ini_set_int", __LINE__);
  const std::string key = ArgString(L, 2, "ini_set_int", __LINE__);
  const int value = ArgNumberAsInt(L, 3);
  if (RefusedForAZeroByte(section, key, "")) return 0;
  ScriptEngine().Ini_SetInt(section.c_str(), key.c_str(), value);
  return 0;
}

int get_path_to_user_data(lua_State* L) {
  const std::string& folder = AGameWindow::GetUserDataFolder();
  // A folder deleted while the game runs is there again for the next save,
  // and with it the player's settings, whole, as the engine keeps them. One
  // that cannot be made (a read-only disk, a file in its place) is still the
  // path: what is written there fails, with its reason.
  std::string reason;
  if (!folder.empty() && !FolderExists(folder) && MakeFolders(folder, &reason))
    ScriptEngine().Ini_WriteFile();
  return PushResults(L, folder);
}

int lua_get_path_to_working_dir(lua_State* L) { return PushResults(L, GetExeDirectory()); }

int lua_crypt_file(lua_State* L) {
  const std::string path = ArgString(L, 1, "crypt_file", __LINE__);
  const std::string key = ArgString(L, 2, "crypt_file", __LINE__);
  HGE& engine = ScriptEngine();
  std::uint32_t size = 0;
  // The engine's buffer is copied into bytes and freed before XorWithKey, so none of the engine's
  // memory is held while the file is rewritten.
  void* loaded = engine.Resource_Load(path.c_str(), &size);
  if (!loaded) {
    const std::string failure = engine.Resource_GetLoadFailure();
    // The engine's reason, when it gives one, follows in parentheses: "can't open file:a.dat.
    // (reason)".
    Fail(__LINE__, "can't open file:" + path + "." +
                       (failure.empty() ? std::string() : " (" + failure + ")"));
  }
  const auto* begin = static_cast<const std::uint8_t*>(loaded);
  std::vector<std::uint8_t> bytes(begin, begin + size);
  engine.Resource_Free(loaded);
  XorWithKey(bytes, key);
  if (!ReplaceFileContents(path, bytes.data(), bytes.size()))
    Fail(__LINE__, "can't open file:" + path + ".");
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
  // The game folder here comes from ExecutableDirectory. A failed chdir, like an empty folder,
  // leaves the directory as it was, and the script gets no result either way.
  if (!folder.empty() && chdir(folder.c_str()) != 0) return 0;
  return 0;
}

int lua_open_file_dialog(lua_State* L) {
  const std::string filter = ArgString(L, 1, "open_file_dialog", __LINE__);
  ScriptInterfaceState& state = ScriptInterfaceState::Get();
  // The choice is kept in ScriptInterfaceState and read back from there, so it stays available
  // after the call.
  state.SetLastOpenedFile(ShowOpenFileDialog(filter));
  return PushResults(L, state.GetLastOpenedFile());
}

int lua_enum_files(lua_State* L) {
  const char* found = nullptr;
  // Without a wildcard, nullptr is passed, which in HGE continues the enumeration the last
  // wildcard began; the end shows as an empty string.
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
  // Only the script's path is slashed, not the game directory. A trailing slash is added when
  // missing, so "data\saves" opens as the game directory plus "data/saves/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  OpenWithDesktop(folder);
  return 0;
}
