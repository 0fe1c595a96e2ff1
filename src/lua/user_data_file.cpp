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
#include "lua/lua_exception_bridge.h"
#include "file_read.h"
#include "lua/user_data_check.h"
#include "lua/user_data_scan.h"
#include "lua/user_data_text.h"
#include "move_aside.h"

namespace {

const int kHookEvery = 1000;
// Damaged saves kept: the newest and two before it.
const int kDamagedKept = 3;
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The one read in progress: its allocator ceiling and step count.
struct LimitedRun {
  lua_Alloc alloc = nullptr;
  void* allocData = nullptr;
  long long maxMemory = 0;
  long long grown = 0;
  bool refused = false;
  long maxSteps = 0;
  long steps = 0;
  bool stopped = false;
};

LimitedRun* g_run = nullptr;

void* CeilingAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
  LimitedRun& run = *static_cast<LimitedRun*>(data);
  const long long change = static_cast<long long>(newSize) - static_cast<long long>(oldSize);
  if (change > 0 && run.grown + change > run.maxMemory) {
    run.refused = true;
    return nullptr;
  }
  void* result = run.alloc(run.allocData, block, oldSize, newSize);
  if (result || newSize == 0) run.grown += change;
  return result;
}

void CountSteps(lua_State* L, lua_Debug*) {
  LimitedRun* run = g_run;
  if (!run) return;
  run->steps += kHookEvery;
  if (run->steps <= run->maxSteps) return;
  run->stopped = true;
  lua_pushliteral(L, "stopped");
  lua_error(L);
}

// The ceiling and the step count for as long as it lives; what was there
// before comes back however the run ends.
class RunLimits {
 public:
  RunLimits(lua_State* L, LimitedRun* run)
      : m_L(L), m_run(run), m_hook(lua_gethook(L)), m_mask(lua_gethookmask(L)),
        m_count(lua_gethookcount(L)) {
    run->alloc = lua_getallocf(L, &run->allocData);
    g_run = run;
    lua_setallocf(L, &CeilingAlloc, run);
    lua_sethook(L, &CountSteps, LUA_MASKCOUNT, kHookEvery);
  }
  ~RunLimits() {
    lua_sethook(m_L, m_hook, m_mask, m_count);
    lua_setallocf(m_L, m_run->alloc, m_run->allocData);
    g_run = nullptr;
  }
  RunLimits(const RunLimits&) = delete;
  RunLimits& operator=(const RunLimits&) = delete;

 private:
  lua_State* m_L;
  LimitedRun* m_run;
  lua_Hook m_hook;
  int m_mask;
  int m_count;
};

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

// Runs the save's chunk within the limits and checks that what it left is
// data: pushes the table of the globals it set, or gives the reason.
bool RunSave(lua_State* L, const std::string& bytes, const std::string& path,
             std::string* reason, const UserDataFileLimits& limits) {
  if (bytes.size() > limits.maxBytes)
    return FailWith(reason, path + ": larger than " + std::to_string(limits.maxBytes) + " bytes");
  // Editors that save as UTF-8 may put a byte-order mark before the text.
  const std::size_t start = bytes.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  const char* const chunk = bytes.data() + start;
  const std::size_t size = bytes.size() - start;
  // Lua reads precompiled chunks without checking them: no save holds one.
  if (size > 0 && chunk[0] == LUA_SIGNATURE[0])
    return FailWith(reason, path + ": precompiled code, no save data");
  // Parsing runs outside the step count: what would make it cost the
  // square of the save's size is refused before.
  std::string collides;
  if (!ScanSaveLiterals(chunk, size, &collides))
    return FailWith(reason, path + ": " + collides + ", no save data");

  const int base = lua_gettop(L);
  lua_newtable(L);
  const int globals = base + 1;
  // Strings share one metatable: while the save runs their methods are gone,
  // for rep and the pattern functions can run long inside one call, where no
  // step count reaches.
  lua_pushliteral(L, "");
  const bool stringMethods = lua_getmetatable(L, -1) != 0;
  lua_remove(L, -1 - (stringMethods ? 1 : 0));
  if (stringMethods) {
    lua_getfield(L, -1, "__index");
    lua_newtable(L);
    lua_setfield(L, -3, "__index");
  }

  LimitedRun run;
  run.maxMemory = static_cast<long long>(limits.maxMemory);
  run.maxSteps = limits.maxSteps;
  int status = 0;
  {
    const RunLimits limited(L, &run);
    // Lua cuts a long chunk name in its messages to its tail: the chunk gets
    // a short name, and the message the whole path in its place.
    status = luaL_loadbuffer(L, chunk, size, "=save");
    if (status == 0) {
      lua_pushvalue(L, globals);
      lua_setfenv(L, -2);
      status = lua_pcall(L, 0, 0, 0);
    }
  }
  std::string error;
  if (status != 0) {
    const char* text = lua_tostring(L, -1);
    // Errors of the parser's limits ("constant table overflow") come
    // without the chunk's name: every reason names the file.
    error = text ? text : "(error object is not a string)";
    error = error.compare(0, 5, "save:") == 0 ? path + error.substr(4) : path + ": " + error;
    lua_pop(L, 1);
  }
  if (stringMethods) {
    lua_setfield(L, globals + 1, "__index");
    lua_pop(L, 1);
  }

  if (status != 0) {
    lua_settop(L, base);
    if (run.stopped)
      return FailWith(reason, path + ": still running after " + std::to_string(limits.maxSteps) +
                              " steps");
    if (run.refused)
      return FailWith(reason, path + ": needs more than " + std::to_string(limits.maxMemory) +
                              " bytes of memory");
    return FailWith(reason, error);
  }
  std::string problem;
  if (!CheckUserData(L, globals, limits.maxDepth, &problem)) {
    lua_settop(L, base);
    return FailWith(reason, path + ": " + problem + ", no save data");
  }
  return true;
}

// A reason without the path it starts with.
std::string WithoutPath(const std::string& reason, const std::string& path) {
  const std::string rest =
      reason.compare(0, path.size(), path) == 0 ? reason.substr(path.size()) : reason;
  if (rest.compare(0, 2, ": ") == 0) return rest.substr(2);
  return rest.compare(0, 1, ":") == 0 ? rest.substr(1) : rest;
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
  if (!RunSave(L, bytes, path, reason, limits)) return false;
  // A save the writer could not write back would fail every save of the
  // run: it is refused as the writer would refuse it, and so is one that
  // leaves the scripts no room to add to it. What is kept is what the
  // writer's own text of it gives back, so that it writes back as it was.
  const std::size_t textLimit = UserDataReadTextLimit(limits);
  std::string text, problem;
  text.reserve(std::min(bytes.size() + bytes.size() / 8 + 64, limits.maxBytes));
  if (!UserDataText(L, -1, textLimit, &text, &problem)) {
    lua_pop(L, 1);
    const bool tooLarge = problem.compare(0, 12, "larger than ") == 0;
    return FailWith(reason, path + ": can't be written back" +
                                (tooLarge ? " with room to add to it: " : ": ") + problem);
  }
  // A save the game wrote is its own text: read again, it gives what it gave.
  const std::size_t start = bytes.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  if (bytes.compare(start, std::string::npos, text) == 0) return true;
  lua_pop(L, 1);
  bytes.clear();
  bytes.shrink_to_fit();
  // The data read first go before their text is read: never both at once.
  lua_gc(L, LUA_GCCOLLECT, 0);
  std::string again;
  if (!RunSave(L, text, path, &again, limits))
    return FailWith(reason, path + ": can't be written back: " + WithoutPath(again, path));
  return true;
}

bool WriteUserDataFile(lua_State* L, int index, const std::string& path, std::string* reason,
                       const UserDataFileLimits& limits) {
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  std::string problem;
  std::string text;
  if (!CheckUserData(L, index, limits.maxDepth, &problem) ||
      !UserDataText(L, index, limits.maxBytes, &text, &problem))
    return FailWith(reason, path + ": " + problem);
  // What the next start would refuse, or read otherwise, is never written:
  // the save on disk stays the last one that reads as it was.
  if (!RunSave(L, text, path, reason, limits)) return false;
  std::string differs;
  const bool same = SameUserData(L, index, -1, &differs);
  lua_pop(L, 1);
  if (!same) return FailWith(reason, path + ": " + differs + " would not read back as it is");
  std::string failure;
  if (!ReplaceFileContents(path, text.data(), text.size(), &failure)) return FailWith(reason, failure);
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
