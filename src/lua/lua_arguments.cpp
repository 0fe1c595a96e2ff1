/*
 * Reads string and integer arguments from the Lua stack; the string copy uses the length Lua
 * reports, so it keeps embedded zero bytes.
 */
#include "lua/lua_arguments.h"

#include "core/debug.h"

std::string lua_arg_string(lua_State* L, int position, const char* errorName, int line) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, position, &length);
  if (!text) throw crush_exception(errorName, line, "Nil value occure");
  return std::string(text, length);
}

int lua_arg_truncated_int(lua_State* L, int position) {
  const lua_Number v = lua_tonumber(L, position);
  // Example: 3.9 gives 3 and -2.5 gives -2; 3e9 gives 0, and so does NaN, which fails both
  // comparisons.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
  return static_cast<int>(v);
}
