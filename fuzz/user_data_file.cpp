// libFuzzer target: save data read from disk. Whatever the file holds, the
// read ends (its limits are small here, the rules the same) with the save's
// globals or a reason, and leaves the state as it found it: the allocator,
// the hook, the string methods and the stack. What was read is what the
// writer writes back, and that reads back as the same data, the signs of its
// zeros and infinities too.
#include <lua.hpp>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "lua/user_data_check.h"
#include "lua/user_data_file.h"

namespace {

UserDataFileLimits Limits() {
  UserDataFileLimits limits;
  // Far above any input, low enough that a few lines written back reach it.
  limits.maxBytes = 64u << 10;
  limits.maxMemory = 8u << 20;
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
    std::string differs;
    if (!WriteUserDataFile(L, -1, again, &reason, Limits()) ||
        !ReadUserDataFile(L, again, &reason, Limits()) || !SameUserData(L, -2, -1, &differs))
      __builtin_trap();
    lua_pop(L, 2);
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
