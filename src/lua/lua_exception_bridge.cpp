#include "lua/lua_exception_bridge.h"

#include <cstdlib>

void lua_raise_error(lua_State* L, const std::string& text) {
  lua_pushlstring(L, text.data(), text.size());
  lua_error(L);
  std::abort();  // lua_error never returns
}
