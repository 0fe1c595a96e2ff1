#include "lua/user_data_file.h"

#include <hge.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/debug.h"
#include "error_box.h"
#include "lua/lua_call.h"
#include "lua/lua_exception_bridge.h"

namespace {

const int kHookEvery = 1000;
// Damaged saves kept: the newest and two before it.
const int kDamagedKept = 3;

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

bool Fail(std::string* reason, const std::string& text) {
  if (reason) *reason = text;
  return false;
}

bool ReadBytes(const std::string& path, std::size_t maxBytes, std::string* bytes,
               std::string* reason) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(reason, path + ": " + ec.message());
  if (size > maxBytes)
    return Fail(reason, path + ": larger than " + std::to_string(maxBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return Fail(reason, path + ": can't be read");
  return true;
}

std::string KeyLabel(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) return std::string(".") + lua_tostring(L, index);
  lua_pushvalue(L, index);  // lua_tostring would turn a number key into a string
  const std::string text = std::string("[") + (lua_isnumber(L, -1) ? lua_tostring(L, -1)
                                               : lua_toboolean(L, -1) ? "true" : "false") + "]";
  lua_pop(L, 1);
  return text;
}

// Every table met so far, with where: a save's data is a tree, each table in
// one place (the scripts copy and write it back recursively, so a table in
// two places would be copied twice, one inside itself for ever).
using Seen = std::unordered_map<const void*, std::string>;

// The table at index holds data only; otherwise *problem names where.
bool IsData(lua_State* L, int index, const std::string& where, int depth, int maxDepth,
            Seen& seen, std::string* problem) {
  const std::string here = where.empty() ? "its globals" : where;
  if (depth > maxDepth) {
    *problem = here + " lies deeper than " + std::to_string(maxDepth) + " tables";
    return false;
  }
  const auto [met, first] = seen.emplace(lua_topointer(L, index), where);
  if (!first) {
    *problem = here + " is " + (met->second.empty() ? "its globals" : met->second) + " again";
    return false;
  }
  if (!lua_checkstack(L, 4)) {
    *problem = here + " lies too deep";
    return false;
  }
  lua_pushnil(L);
  while (lua_next(L, index)) {
    const int key = lua_type(L, -2);
    if (key != LUA_TSTRING && key != LUA_TNUMBER && key != LUA_TBOOLEAN) {
      *problem = here + " has a " + lua_typename(L, key) + " as a key";
      lua_pop(L, 2);
      return false;
    }
    const std::string label = KeyLabel(L, -2);
    const std::string at = where.empty() ? label.substr(label[0] == '.' ? 1 : 0) : where + label;
    const int value = lua_type(L, -1);
    const bool ok = value == LUA_TTABLE
                        ? IsData(L, lua_gettop(L), at, depth + 1, maxDepth, seen, problem)
                        : value == LUA_TBOOLEAN || value == LUA_TNUMBER || value == LUA_TSTRING;
    if (!ok) {
      if (value != LUA_TTABLE) *problem = at + " is a " + lua_typename(L, value);
      lua_pop(L, 2);
      return false;
    }
    lua_pop(L, 1);
  }
  return true;
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (!std::filesystem::exists(b, ec) ||
      std::filesystem::file_size(a, ec) != std::filesystem::file_size(b, ec) || ec)
    return false;
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  std::vector<char> x(1 << 16), y(1 << 16);
  while (first && second) {
    first.read(x.data(), static_cast<std::streamsize>(x.size()));
    second.read(y.data(), static_cast<std::streamsize>(y.size()));
    if (first.gcount() != second.gcount() ||
        !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
      return false;
  }
  return first.eof() && second.eof();
}

// The scripts' side of the module.

int lua_read(lua_State* L) {
  const std::string path = luaL_checkstring(L, 1);
  std::string reason;
  if (ReadUserDataFile(L, path, &reason)) return 1;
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

int lua_report(lua_State* L) {
  ReportUserDataFailure(luaL_checkstring(L, 1));
  return 0;
}

int luaopen_user_data_file(lua_State* L) {
  static const luaL_Reg kFunctions[] = {{"read", lua_guarded<lua_read>},
                                        {"keep_damaged", lua_guarded<lua_keep_damaged>},
                                        {"report", lua_guarded<lua_report>},
                                        {nullptr, nullptr}};
  lua_newtable(L);
  luaL_register(L, nullptr, kFunctions);
  return 1;
}

}  // namespace

bool ReadUserDataFile(lua_State* L, const std::string& path, std::string* reason,
                      const UserDataFileLimits& limits) {
  std::string bytes;
  if (!ReadBytes(path, limits.maxBytes, &bytes, reason)) return false;
  // Lua reads precompiled chunks without checking them: no save holds one.
  if (!bytes.empty() && bytes[0] == LUA_SIGNATURE[0])
    return Fail(reason, path + ": precompiled code, no save data");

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
    status = luaL_loadbuffer(L, bytes.data(), bytes.size(), "=save");
    if (status == 0) {
      lua_pushvalue(L, globals);
      lua_setfenv(L, -2);
      status = lua_pcall(L, 0, 0, 0);
    }
  }
  std::string error;
  if (status != 0) {
    const char* text = lua_tostring(L, -1);
    error = text ? text : path + ": (error object is not a string)";
    if (error.compare(0, 5, "save:") == 0) error = path + error.substr(4);
    lua_pop(L, 1);
  }
  if (stringMethods) {
    lua_setfield(L, globals + 1, "__index");
    lua_pop(L, 1);
  }

  if (status != 0) {
    lua_settop(L, base);
    if (run.stopped)
      return Fail(reason, path + ": still running after " + std::to_string(limits.maxSteps) +
                              " steps");
    if (run.refused)
      return Fail(reason, path + ": needs more than " + std::to_string(limits.maxMemory) +
                              " bytes of memory");
    return Fail(reason, status == LUA_ERRMEM ? path + ": " + error : error);
  }
  Seen seen;
  std::string problem;
  if (!IsData(L, globals, "", 0, limits.maxDepth, seen, &problem)) {
    lua_settop(L, base);
    return Fail(reason, path + ": " + problem + ", no save data");
  }
  return true;
}

std::string KeepDamagedUserDataFile(const std::string& path, std::string* reason) {
  const std::string newest = path + ".damaged";
  if (SameBytes(path, newest)) return newest;
  const auto name = [&](int n) { return n == 0 ? newest : newest + "." + std::to_string(n); };
  std::error_code ec;
  for (int n = kDamagedKept - 1; n >= 1; --n) {
    if (!std::filesystem::exists(name(n - 1), ec)) continue;
    std::filesystem::rename(name(n - 1), name(n), ec);
    if (ec) {
      Fail(reason, name(n - 1) + ": " + ec.message());
      return "";
    }
  }
  // The copy takes its name only once it is whole.
  const std::string temp = newest + ".tmp";
  std::filesystem::copy_file(path, temp, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(temp, newest, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    Fail(reason, newest + ": " + ec.message());
    return "";
  }
  return newest;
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
