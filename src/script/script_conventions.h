// The conventions every function of the script table "hge" follows: reading
// arguments by position, the optional-argument count rules, the shared
// lookups of screens and controls, and pushing results.
//
// A function reads every argument first (required strings first to last, so
// the first missing one is reported), looks its target up, calls the service
// and pushes its results:
//
//   int ini_get_int(lua_State* L) {
//     const std::string section = ArgString(L, 1, "ini_get_int", __LINE__);
//     const std::string key = ArgString(L, 2, "ini_get_int", __LINE__);
//     return PushResults(L, Engine().Ini_GetInt(section.c_str(), key.c_str(), 1));
//   }
//
//   if (ArgCountIsExactly(L, 2)) free = ArgBool(L, 2);        // count rules
//   AScreen& screen = CurrentScreenAs<AScreen>(__LINE__, kScreenNotAScreen);
//   Fail(__LINE__, "type is incorrect: '" + type + "'.");     // src\lua_support
//
// Every failure is a crush_exception except find_control's miss (a Lua error,
// see find_control.h); the registration wraps each function in lua_guarded,
// so no C++ exception crosses Lua's frames.
#pragma once

#include <lua.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/debug.h"
#include "framework/iscreen.h"

class HGE;
class hgeGUIObject;

// The names a function's errors give: its error name, in the file place of
// "Nil value occure", and the hge function itself. Most error names are the
// registered name; where an older one names a routine of the program, the
// text ends with the function the script called (CalledFrom).
struct ErrorName {
  constexpr ErrorName(const char* registered) : error(registered), function(registered) {}
  constexpr ErrorName(const char* older, const char* registered)
      : error(older), function(registered) {}
  const char* error;
  const char* function;
};

// " in hge." + function: what a text that names no hge function ends with.
std::string CalledFrom(const char* function);

namespace script_errors {
// Source file of the interface's own failures.
inline constexpr const char* kLuaSupportFile = "src\\lua_support";
// Error names that differ from the registered name.
inline constexpr ErrorName kSetTitle{"window_set_caption", "set_title"};
inline constexpr ErrorName kFade{"fade_to_screen", "fade"};
inline constexpr ErrorName kControlSetFocus{"set_input_focus", "control_set_focus"};
inline constexpr ErrorName kControlSetPosition{"control_move", "control_set_position"};
inline constexpr ErrorName kControlSetVisible{"control_visible", "control_set_visible"};
inline constexpr ErrorName kImageGetSprite{"image_get_sprite_alies", "image_get_sprite"};
inline constexpr ErrorName kImageSetSprite{"image_set_sprite_alies", "image_set_sprite"};
// The shared location lookup's, before the function that called it.
inline constexpr const char* kGetLocation = "GetLocation";
// Screen-kind messages.
inline constexpr const char* kNotLocation = "Current screen is not Location.";
inline constexpr const char* kNotMiniGame = "Current screen is not MiniGame Screen.";
}  // namespace script_errors

// --- failures ---

// Throws crush_exception("src\\lua_support", line, message).
[[noreturn]] void Fail(int line, const std::string& message);

// --- arguments ---

// The string at position (a number is converted by Lua). Anything else throws
// crush_exception name.error + "(" + line + "):Nil value occure", followed by
// CalledFrom(name.function) when the error name is an older one.
std::string ArgString(lua_State* L, int position, const ErrorName& name, int line);
// The same without a copy; valid while the argument stays on the stack.
std::string_view ArgStringView(lua_State* L, int position, const ErrorName& name, int line);
// The number at position; 0 when absent or not a number.
double ArgNumber(lua_State* L, int position);
float ArgFloat(lua_State* L, int position);
// A coordinate, size, alpha, angle or time that is not a finite number (NaN,
// an infinity, or beyond the float range) would take what it sets off the
// screen, or out of time, for good: refused with what + " is not a number: "
// + NumberText(value). Absent and non-numbers still read as 0.
float Finite(float value, const char* what);
float ArgFiniteFloat(lua_State* L, int position, const char* what);
// "number (truncated)": toward zero, clamped to int; NaN and non-numbers give 0.
int ArgNumberAsInt(lua_State* L, int position);
// "integer": rounded to nearest (ties to even), clamped to int; NaN and
// non-numbers give 0.
int ArgInteger(lua_State* L, int position);
// Only nil, false and absent are false.
bool ArgBool(lua_State* L, int position);
// Throws crush_exception (src\lua_support) with message unless the position
// holds a table.
void ArgTable(lua_State* L, int position, int line, const std::string& message);
// The common message for a function that wants a table: "param not table. <name>."
std::string NotTableMessage(const std::string& functionName);

// --- count rules for optional trailing arguments ---

inline int ArgCount(lua_State* L) { return lua_gettop(L); }
inline bool ArgCountIsExactly(lua_State* L, int n) { return lua_gettop(L) == n; }
inline bool ArgCountAtLeast(lua_State* L, int n) { return lua_gettop(L) >= n; }
inline bool ArgCountMoreThan(lua_State* L, int n) { return lua_gettop(L) > n; }

// Where the script calls hge.<function> from, as ScriptCallback's origin:
// "to hge.<function> at <script>:<line>" (the line of the Lua function that
// called it), for names the function takes to call later.
std::string CallOrigin(lua_State* L, const char* function);

// --- results, pushed in the order given; returns their number ---

inline void PushResult(lua_State* L, const std::string& v) {
  lua_pushlstring(L, v.data(), v.size());
}
inline void PushResult(lua_State* L, const char* v) { lua_pushstring(L, v ? v : ""); }
inline void PushResult(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
inline void PushResult(lua_State* L, int v) { lua_pushinteger(L, v); }
inline void PushResult(lua_State* L, float v) { lua_pushnumber(L, v); }
inline void PushResult(lua_State* L, double v) { lua_pushnumber(L, v); }

template <class... T>
int PushResults([[maybe_unused]] lua_State* L, const T&... values) {
  (PushResult(L, values), ...);
  return static_cast<int>(sizeof...(T));
}

// --- shared lookups ---

// The engine; throws when there is none.
HGE& ScriptEngine();
// The current screen; throws "no current screen" when there is none.
std::shared_ptr<IScreen> CurrentScreen(int line);
// The current screen when there is one, else empty. The questions content
// asks of the current screen (is a dialog shown, an animation playing, how
// long has it shown) answer, while none is current, as for a screen with
// nothing: a handler may run on after content deleted its screen, in the
// same dispatch, before the change from it has made another one current.
std::shared_ptr<IScreen> CurrentScreenOrNone();
// The current screen's id; while none is current, the id of the screen the
// running change goes to (the screen a call scheduled then belongs to), ""
// where there is none.
std::string CurrentOrIncomingScreenId();
// The first registered screen with the id, or empty.
std::shared_ptr<IScreen> ScreenById(const std::string& id);

// The current screen as a T; throws message when there is none or it is of
// another kind.
template <class T>
T& CurrentScreenAs(int line, const char* message) {
  T* screen = dynamic_cast<T*>(CurrentScreen(line).get());
  if (!screen) Fail(line, message);
  return *screen;
}
// The current screen as a T, or null (no screen, or another kind).
template <class T>
T* CurrentScreenIf() {
  return dynamic_cast<T*>(CurrentScreenOrNone().get());
}

// The screen the location functions act on: the current one without an id,
// else the registered screen with the id; throws "can't find screen with id: "
// + id + " to get place." when none has it. The caller casts it to its
// location class (empty result of the cast: another kind of screen).
std::shared_ptr<IScreen> LocationLookupScreen(const std::optional<std::string>& id);
// The optional first-argument screen id of the location functions that take
// one: present when the stack is not empty (error name "GetLocation", then
// the function's own).
std::optional<std::string> OptionalScreenIdArg(lua_State* L, const char* function);

// The older inline control lookup: the current screen's control with the
// text id as a T; throws "can't find control with id:'" + id + "'." and
// CalledFrom(function) (the newer lookup is find_control<T>, which raises a
// Lua error).
hgeGUIObject* CurrentScreenControlOrNull(const std::string& id);
template <class T>
T& FindControlInline(const std::string& id, const char* function, int line) {
  T* control = dynamic_cast<T*>(CurrentScreenControlOrNull(id));
  if (!control) Fail(line, "can't find control with id:'" + id + "'." + CalledFrom(function));
  return *control;
}
