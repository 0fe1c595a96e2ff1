// libFuzzer target: save data read from disk. Whatever the file holds, the
// read ends (its limits are small here, the rules the same) with the save's
// globals or a reason, and leaves the state as it found it: the allocator,
// the hook, the string methods and the stack. What was read, written again,
// reads back as the same data (or the write names the limit it would break).
#include <lua.hpp>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "lua/user_data_file.h"

namespace {

UserDataFileLimits Limits() {
  UserDataFileLimits limits;
  limits.maxMemory = 8u << 20;
  limits.maxSteps = 200000;
  return limits;
}

bool StringMethodsBack(lua_State* L) {
  lua_getglobal(L, "string");
  lua_pushliteral(L, "");
  const bool back = lua_getmetatable(L, -1) != 0;
  if (!back) {
    lua_pop(L, 2);
    return false;
  }
  lua_getfield(L, -1, "__index");
  const bool same = lua_rawequal(L, -1, -4) != 0;
  lua_pop(L, 4);
  return same;
}

// Data equality, a not-a-number equal to itself.
bool Same(lua_State* L, int a, int b) {
  a = a < 0 ? lua_gettop(L) + a + 1 : a;
  b = b < 0 ? lua_gettop(L) + b + 1 : b;
  if (lua_type(L, a) != lua_type(L, b)) return false;
  if (lua_type(L, a) == LUA_TNUMBER) {
    const lua_Number x = lua_tonumber(L, a), y = lua_tonumber(L, b);
    return x == y || (x != x && y != y);
  }
  if (!lua_istable(L, a)) return lua_rawequal(L, a, b) != 0;
  if (!lua_checkstack(L, 4)) return false;
  for (int pass = 0; pass < 2; ++pass) {
    const int from = pass == 0 ? a : b, to = pass == 0 ? b : a;
    lua_pushnil(L);
    while (lua_next(L, from)) {
      lua_pushvalue(L, -2);
      lua_rawget(L, to);
      const bool same = Same(L, lua_gettop(L) - 1, lua_gettop(L));
      lua_pop(L, 2);
      if (!same) {
        lua_pop(L, 1);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static lua_State* L = [] {
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    return state;
  }();
  const std::string path = WriteScratchFile("save.tbl", bytes, size);
  void* data = nullptr;
  const lua_Alloc alloc = lua_getallocf(L, &data);
  std::string reason;
  if (ReadUserDataFile(L, path, &reason, Limits())) {
    if (!lua_istable(L, -1)) __builtin_trap();
    const std::string again = path + ".again";
    if (WriteUserDataFile(L, -1, again, &reason, Limits())) {
      if (!ReadUserDataFile(L, again, &reason, Limits()) || !Same(L, -2, -1)) __builtin_trap();
      lua_pop(L, 1);
    } else if (reason.compare(0, again.size() + 2, again + ": ") != 0) {
      __builtin_trap();
    }
    lua_pop(L, 1);
  } else if (reason.empty()) {
    __builtin_trap();
  }
  void* after = nullptr;
  if (lua_gettop(L) != 0 || lua_getallocf(L, &after) != alloc || after != data ||
      lua_gethook(L) != nullptr || !StringMethodsBack(L))
    __builtin_trap();
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}
