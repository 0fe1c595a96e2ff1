#include "lua/lua_exception_bridge.h"

#include <cstdlib>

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
