#include "lua/lua_exception_bridge.h"

#include <cstdlib>

#include "core/debug.h"

namespace {

std::exception_ptr g_native_error;
std::string g_native_text;

}  // namespace

void lua_raise_error(lua_State* L, const std::string& text) {
  lua_pushlstring(L, text.data(), text.size());
  lua_error(L);
  std::abort();  // lua_error never returns
}

void lua_remember_native_error(std::exception_ptr error, const std::string& text) {
  g_native_error = std::move(error);
  g_native_text = text;
}

void lua_forget_native_error() {
  g_native_error = nullptr;
  g_native_text.clear();
}

void lua_rethrow_native_error(const char* message) {
  if (!g_native_error || !message || g_native_text != message) return;
  std::exception_ptr error = g_native_error;
  lua_forget_native_error();
  std::rethrow_exception(error);
}

void lua_throw_call_error(lua_State* L, const char* file, int line, const std::string& function) {
  const char* text = lua_tostring(L, -1);
  const bool isText = text != nullptr;
  const std::string message = isText ? text : "";
  lua_pop(L, 1);
  if (isText) lua_rethrow_native_error(message.c_str());
  throw crush_exception(file, line,
                        isText ? "error running function " + function + ": " + message
                               : std::string("Nil value occure"));
}
