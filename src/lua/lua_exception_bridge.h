// C++ exceptions must never cross Lua's own frames: every native function
// handed to Lua runs behind lua_guarded, which turns a std::exception into a
// Lua error with the same text. Lua's own errors (not std::exception) pass
// through untouched.
#pragma once

#include <lua.hpp>

#include <exception>
#include <string>

// Pushes text and raises it as a Lua error; never returns.
[[noreturn]] void lua_raise_error(lua_State* L, const std::string& text);

template <lua_CFunction F>
int lua_guarded(lua_State* L) {
  std::string text;
  try {
    return F(L);
  } catch (const std::exception& e) {
    text = e.what();
  }
  // Raised outside the handler, so the caught exception is already gone.
  lua_raise_error(L, text);
}
