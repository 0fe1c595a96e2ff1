#include "lua/user_data_file.h"

#include <hge.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "core/debug.h"
#include "error_box.h"
#include "file_replace.h"
#include "lua/lua_call.h"
#include "lua/lua_collector_hold.h"
#include "lua/lua_exception_bridge.h"
#include "file_read.h"
#include "linked_file.h"
#include "lua/user_data_check.h"
#include "lua/user_data_read.h"
#include "lua/user_data_text.h"
#include "move_aside.h"

namespace fs = std::filesystem;

namespace {

// Damaged saves kept: the newest and two before it.
const int kDamagedKept = 3;
const char kByteOrderMark[] = "\xEF\xBB\xBF";

bool FailWith(std::string* reason, const std::string& text) {
  if (reason) *reason = text;
  return false;
}

// The scripts' side of the module.

int lua_read(lua_State* L) {
  const std::string path = luaL_checkstring(L, 1);
  std::string reason;
  bool missing = false;
  if (ReadUserDataFile(L, path, &reason, UserDataFileLimits(), &missing)) return 1;
  lua_pushnil(L);
  lua_pushstring(L, reason.c_str());
  lua_pushboolean(L, missing);
  return 3;
}

int lua_write(lua_State* L) {
  const std::string path = luaL_checkstring(L, 1);
  luaL_checktype(L, 2, LUA_TTABLE);
  std::string reason;
  if (WriteUserDataFile(L, 2, path, &reason)) {
    lua_pushboolean(L, 1);
    return 1;
  }
  lua_pushnil(L);
  lua_pushstring(L, reason.c_str());
  return 2;
}

int lua_keep_damaged(lua_State* L) {
  const std::string path = luaL_checkstring(L, 1);
  std::string reason;
  const std::string kept = KeepDamagedUserDataFile(path, &reason);
  if (!kept.empty()) {
    lua_pushstring(L, kept.c_str());
    return 1;
  }
  lua_pushnil(L);
  lua_pushstring(L, reason.c_str());
  return 2;
}

// Saves moved aside at start-up for a new config version: path -> kept.
std::map<std::string, std::string>& KeptForNewVersion() {
  static std::map<std::string, std::string> kept;
  return kept;
}

std::string NormalPath(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

int lua_kept_old_version(lua_State* L) {
  const auto& kept = KeptForNewVersion();
  const auto found = kept.find(NormalPath(luaL_checkstring(L, 1)));
  if (found == kept.end()) return 0;
  lua_pushstring(L, found->second.c_str());
  return 1;
}

int lua_report(lua_State* L) {
  ReportUserDataFailure(luaL_checkstring(L, 1));
  return 0;
}

int luaopen_user_data_file(lua_State* L) {
  lua_newtable(L);
  luaL_register(L, nullptr, user_data_file_functions());
  return 1;
}

// Reads the bytes of a save as data: pushes the table of its globals, or
// gives the reason.
bool ReadSave(lua_State* L, const std::string& bytes, const std::string& path,
              std::string* reason, const UserDataFileLimits& limits) {
  if (bytes.size() > limits.maxBytes)
    return FailWith(reason, path + ": larger than " + std::to_string(limits.maxBytes) + " bytes");
  // Editors that save as UTF-8 may put a byte-order mark before the text.
  const std::size_t start = bytes.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  const char* const text = bytes.data() + start;
  const std::size_t size = bytes.size() - start;
  if (size > 0 && text[0] == LUA_SIGNATURE[0])
    return FailWith(reason, path + ": precompiled code, no save data");
  std::string problem;
  if (!ReadSaveData(L, text, size, limits.maxDepth, limits.maxMemory, &problem))
    return FailWith(reason, path + ": " + problem);
  return true;
}

// Why a save that is not there is no missing save: a link that leads where
// no file is ("" for a save that is missing).
std::string WhyLinkLeadsNowhere(const std::string& path, const std::string& why) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return "";
  return path + ": can't be read: it links to " + fs::read_symlink(path, ec).string() + ": " + why;
}

}  // namespace

bool ReadUserDataFile(lua_State* L, const std::string& path, std::string* reason,
                      const UserDataFileLimits& limits, bool* missing) {
  if (missing) *missing = false;
  std::string bytes, why;
  switch (ReadBoundedFile(path, limits.maxBytes, &bytes, &why)) {
    case FileRead::kRead:
      break;
    case FileRead::kMissing:
      if (const std::string link = WhyLinkLeadsNowhere(path, why); !link.empty())
        return FailWith(reason, link);
      if (missing) *missing = true;
      return FailWith(reason, path + ": " + why);
    case FileRead::kTooLarge:
      return FailWith(reason, path + ": " + why);
    case FileRead::kFailed:
      return FailWith(reason, path + ": can't be read: " + why);
  }
  return ReadUserDataText(L, std::move(bytes), path, reason, limits);
}

std::size_t UserDataReadTextLimit(const UserDataFileLimits& limits) {
  return limits.maxBytes - limits.maxBytes / 64;
}

bool ReadUserDataText(lua_State* L, std::string bytes, const std::string& path,
                      std::string* reason, const UserDataFileLimits& limits) {
  const LuaCollectorHold hold(L);
  if (!ReadSave(L, bytes, path, reason, limits)) return false;
  // A save the writer could not write back would fail every save of the
  // run: it is refused as the writer would refuse it, and so is one that
  // leaves the scripts no room to add to it.
  bytes.clear();
  bytes.shrink_to_fit();
  std::string text, problem;
  if (!UserDataText(L, -1, UserDataReadTextLimit(limits), &text, &problem)) {
    lua_pop(L, 1);
    const bool tooLarge = problem.compare(0, 12, "larger than ") == 0;
    return FailWith(reason, path + ": can't be written back" +
                                (tooLarge ? " with room to add to it: " : ": ") + problem);
  }
  return true;
}

bool WriteUserDataFile(lua_State* L, int index, const std::string& path, std::string* reason,
                       const UserDataFileLimits& limits) {
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  // A finalizer that ran between the text and its compare could change the
  // data written.
  const LuaCollectorHold hold(L);
  std::string problem;
  std::string text;
  if (!CheckUserData(L, index, limits.maxDepth, &problem) ||
      !UserDataText(L, index, limits.maxBytes, &text, &problem))
    return FailWith(reason, path + ": " + problem);
  // What the next start would refuse, or read otherwise, is never written:
  // the save on disk stays the last one that reads as it was.
  if (!ReadSave(L, text, path, reason, limits)) return false;
  std::string differs;
  const bool same = SameUserData(L, index, -1, &differs);
  lua_pop(L, 1);
  if (!same) return FailWith(reason, path + ": " + differs + " would not read back as it is");
  std::string failure;
  // A save that is a link (to a synced folder, another disk) stays the one
  // the game writes: the file the link leads to takes the new save.
  if (!ReplaceFileContents(LinkedFile(path), text.data(), text.size(), &failure))
    return FailWith(reason, failure);
  return true;
}

std::string KeepDamagedUserDataFile(const std::string& path, std::string* reason) {
  return MoveFileAside(path, ".damaged", kDamagedKept, reason);
}

void NoteUserDataKeptForNewVersion(const std::string& path, const std::string& kept) {
  KeptForNewVersion()[NormalPath(path)] = kept;
}

void ReportUserDataFailure(const std::string& text) {
  void* window = nullptr;
  if (HGE* hge = hgeCreate(HGE_VERSION)) {
    hge->System_Log("%s", text.c_str());
    window = hge->System_GetWindow();
    hge->Release();
  }
  ShowErrorBox("Error", text, window);
}

bool SaveUserDataDuringPlay() {
  try {
    call_va("SaveUserData", "");
    return true;
  } catch (const crush_exception& e) {
    ReportUserDataFailure(e.message());
  }
  return false;
}

const luaL_Reg* user_data_file_functions() {
  static const luaL_Reg kFunctions[] = {{"read", lua_guarded<lua_read>},
                                        {"write", lua_guarded<lua_write>},
                                        {"keep_damaged", lua_guarded<lua_keep_damaged>},
                                        {"kept_old_version", lua_guarded<lua_kept_old_version>},
                                        {"report", lua_guarded<lua_report>},
                                        {nullptr, nullptr}};
  return kFunctions;
}

void lua_preload_user_data_file(lua_State* L) {
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "preload");
    if (lua_istable(L, -1)) {
      lua_pushcfunction(L, &luaopen_user_data_file);
      lua_setfield(L, -2, "user_data_file");
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}
