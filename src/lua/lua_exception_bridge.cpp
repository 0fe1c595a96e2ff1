/*
 * Keeps the last native exception that was turned into a Lua error, together with its text, and
 * reads and raises Lua error values. lua_throw_call_error pops a failed call's message and
 * rethrows the kept exception when its text matches exactly; otherwise it throws crush_exception.
 * lua_refuse_closed logs the refusal for a closed interface and then raises it.
 */
#include "lua/lua_exception_bridge.h"

#include <hge.h>

#include <cstdlib>

#include "core/debug.h"
#include "lua/lua_state.h"

namespace {

// Only one exception is kept at a time: each remember replaces the last, and a match is made by
// exact text only.
std::exception_ptr g_native_error;
std::string g_native_text;

}  // namespace

void lua_raise_error(lua_State* L, const std::string& text) {
  lua_pushlstring(L, text.data(), text.size());
  lua_error(L);
  std::abort();  // lua_error never returns
}

void lua_refuse_closed(lua_State* L, lua_CFunction function) {
  std::string name = lua_registered_name(function);
  if (name.empty()) name = "a native function";
  const std::string text = "the script interface is closed: " + name;
  if (HGE* hge = hgeCreate(HGE_VERSION)) {
    hge->System_Log("%s", text.c_str());
    hge->Release();
  }
  lua_raise_error(L, text);
}

void lua_remember_native_error(std::exception_ptr error, const std::string& text) {
  g_native_error = std::move(error);
  g_native_text = text;
}

void lua_forget_native_error() {
  g_native_error = nullptr;
  g_native_text.clear();
}

bool lua_error_text(lua_State* L, int index, std::string* text) {
  std::size_t length = 0;
  const char* value = lua_tolstring(L, index, &length);
  if (!value) return false;
  text->clear();
  text->reserve(length);
  // Example: the three bytes a, zero, b become the four characters a, backslash, 0, b.
  for (std::size_t i = 0; i < length; ++i) {
    if (value[i] == '\0')
      text->append("\\0");
    else
      text->push_back(value[i]);
  }
  return true;
}

std::exception_ptr lua_native_error_for(const std::string& message) {
  if (!g_native_error || g_native_text != message) return nullptr;
  return g_native_error;
}

void lua_rethrow_native_error(const std::string& message) {
  std::exception_ptr error = lua_native_error_for(message);
  if (!error) return;
  // It is forgotten before the rethrow, so a later error with the same text never rethrows this
  // exception again.
  lua_forget_native_error();
  std::rethrow_exception(error);
}

void lua_throw_call_error(lua_State* L, const char* file, int line, const std::string& function) {
  std::string message;
  const bool isText = lua_error_text(L, -1, &message);
  lua_pop(L, 1);
  if (isText) lua_rethrow_native_error(message);
  throw crush_exception(file, line,
                        isText ? "error running function " + function + ": " + message
                               : std::string("Nil value occure"));
}
