// C++ exceptions must never cross Lua's own frames: every native function
// handed to Lua runs behind lua_guarded, which turns a std::exception into a
// Lua error with the same text. Lua's own errors (not std::exception) pass
// through untouched.
#pragma once

#include <lua.hpp>

#include <exception>
#include <string>
#include <utility>

// Pushes text and raises it as a Lua error; never returns. Only for the
// outermost frame of a native function (lua_guarded): raised anywhere deeper,
// the error would skip the C++ frames between.
[[noreturn]] void lua_raise_error(lua_State* L, const std::string& text);

// A Lua error a native function raises on purpose: thrown like any exception
// and raised by lua_guarded, with its text as it stands (no file or line), on
// the state the function was called with. It is the script's error, not a
// native failure, so it is not kept for lua_rethrow_native_error.
class lua_script_error : public std::exception {
 public:
  explicit lua_script_error(std::string text) : m_text(std::move(text)) {}
  const char* what() const noexcept override { return m_text.c_str(); }

 private:
  std::string m_text;
};

// The error value at `index` as text (a number as Lua writes it), each zero
// byte written as the two characters \0, so that no C string later cuts the
// text there; false, and text untouched, for any other value.
bool lua_error_text(lua_State* L, int index, std::string* text);

// The last exception lua_guarded turned into a Lua error is kept, so that a
// protected call standing in for an unprotected one can raise the native
// exception itself. Rethrows it when its text is `message`; returns otherwise.
void lua_rethrow_native_error(const std::string& message);
// The kept exception when its text is `message`, else null; it stays kept.
std::exception_ptr lua_native_error_for(const std::string& message);
void lua_forget_native_error();
void lua_remember_native_error(std::exception_ptr error, const std::string& text);

// For a lua_pcall of a global function that failed: pops the error message and
// throws the native exception it came from, or else crush_exception(file,
// line, "error running function " + function + ": " + message) ("Nil value
// occure" when the message is no string), the text call_va gives.
[[noreturn]] void lua_throw_call_error(lua_State* L, const char* file, int line,
                                       const std::string& function);

// Once the program closes its script interface (its listeners reset, its
// services about to go, the state about to close and run its finalizers),
// every guarded native function refuses before it does anything: it raises
// "the script interface is closed: " + its name (lua_registered_name, e.g.
// "hge.fade") on the state it was called with, and writes the same line to
// the engine's log, as a finalizer that lua_close runs has nobody to tell.
inline bool g_lua_interface_closed = false;
inline void lua_set_interface_closed(bool closed) { g_lua_interface_closed = closed; }
inline bool lua_interface_is_closed() { return g_lua_interface_closed; }
[[noreturn]] void lua_refuse_closed(lua_State* L, lua_CFunction function);

template <lua_CFunction F>
int lua_guarded(lua_State* L) {
  if (__builtin_expect(g_lua_interface_closed, 0)) lua_refuse_closed(L, &lua_guarded<F>);
  std::string text;
  try {
    return F(L);
  } catch (const lua_script_error& e) {
    text = e.what();
  } catch (const std::exception& e) {
    text = e.what();
    lua_remember_native_error(std::current_exception(), text);
  }
  // Raised outside the handler, so the caught exception is already gone.
  lua_raise_error(L, text);
}
