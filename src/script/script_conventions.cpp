/*
 * Shared helpers of the hge script functions. They read arguments by stack position without
 * popping them and raise crush_exception failures. They also build the origin text for stored
 * callbacks and look up the engine, screens and controls through AGameWindow. String readers
 * refuse non-strings, and Finite refuses NaN and infinities.
 */
#include "script/script_conventions.h"

#include <hge.h>

#include <cmath>
#include <cstring>

#include "float_to_int.h"
#include "framework/agame_window.h"
#include "core/string_helpers.h"
#include "lua/current_screen_lookup.h"

void Fail(int line, const std::string& message) {
  throw crush_exception(script_errors::kLuaSupportFile, line, message);
}

std::string CalledFrom(const char* function) { return std::string(" in hge.") + function; }

namespace {

[[noreturn]] void NotAString(const ErrorName& name, int line) {
  // strcmp compares the texts. When the error name is the registered name the message has no
  // suffix. An older name adds " in hge.<function>", so kImageSetSprite fails under
  // image_set_sprite_alies with "Nil value occure in hge.image_set_sprite".
  if (std::strcmp(name.error, name.function) == 0)
    throw crush_exception(name.error, line, "Nil value occure");
  throw crush_exception(name.error, line, "Nil value occure" + CalledFrom(name.function));
}

}  // namespace

std::string ArgString(lua_State* L, int position, const ErrorName& name, int line) {
  std::size_t length = 0;
  // lua_tolstring turns a number into its string form in place; nil, booleans and tables give
  // null.
  const char* text = lua_tolstring(L, position, &length);
  if (!text) NotAString(name, line);
  // Building from (text, length) keeps any embedded zero bytes.
  return std::string(text, length);
}

std::string_view ArgStringView(lua_State* L, int position, const ErrorName& name, int line) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, position, &length);
  if (!text) NotAString(name, line);
  // The view points into Lua's own string, so it must not outlive the stack slot that holds it; a
  // lua_settop that removes the argument ends it.
  return std::string_view(text, length);
}

double ArgNumber(lua_State* L, int position) { return lua_tonumber(L, position); }

float ArgFloat(lua_State* L, int position) {
  return static_cast<float>(lua_tonumber(L, position));
}

float Finite(float value, const char* what) {
  if (!std::isfinite(value))
    Fail(__LINE__, std::string(what) + " is not a number: " + NumberText(value));
  return value;
}

float ArgFiniteFloat(lua_State* L, int position, const char* what) {
  return Finite(ArgFloat(L, position), what);
}

int ArgNumberAsInt(lua_State* L, int position) {
  // Truncation toward zero comes first, so 2.9 gives 2 and -2.9 gives -2 before TruncateToInt
  // converts the result.
  return TruncateToInt(std::trunc(lua_tonumber(L, position)));
}

// Under the default rounding mode, ties go to even: 2.5 gives 2 and 3.5 gives 4.
int ArgInteger(lua_State* L, int position) {
  // lua_tointeger truncates on this platform; the scripts expect rounding.
  return TruncateToInt(std::nearbyint(lua_tonumber(L, position)));
}

// Lua truth: 0 and the empty string both read as true.
bool ArgBool(lua_State* L, int position) { return lua_toboolean(L, position) != 0; }

void ArgTable(lua_State* L, int position, int line, const std::string& message) {
  if (lua_type(L, position) != LUA_TTABLE) Fail(line, message);
}

std::string CallOrigin(lua_State* L, const char* function) {
  std::string origin = std::string("to hge.") + function;
  // The nearest script line: the call may come through pcall or another C
  // function, which has none. A bounded look: a place deeper than that is
  // no help to the author anyway.
  constexpr int kDeepestLooked = 32;
  lua_Debug frame;
  // Level 0 is this C function itself, so the walk starts at its caller.
  for (int level = 1; level <= kDeepestLooked && lua_getstack(L, level, &frame); ++level) {
    // "S" fills short_src and "l" fills currentline. Frames without a line, such as C functions,
    // report a non-positive line and are skipped.
    if (!lua_getinfo(L, "Sl", &frame) || frame.currentline <= 0) continue;
    // Only the first frame with a line is used, giving for example "to
    // hge.image_set_on_finish_anim at main.lua:12".
    origin += std::string(" at ") + frame.short_src + ":" + std::to_string(frame.currentline);
    break;
  }
  return origin;
}

std::string NotTableMessage(const std::string& functionName) {
  return "param not table. " + functionName + ".";
}

HGE& ScriptEngine() {
  if (HGE* engine = AGameWindow::GetEngine()) return *engine;
  // Before the window stores it (first script, tests): the installed engine,
  // which some owner holds; only a borrowed reference is taken.
  HGE* engine = hgeCreate(HGE_VERSION);
  if (!engine) Fail(__LINE__, "no engine");
  engine->Release();
  return *engine;
}

std::shared_ptr<IScreen> CurrentScreenOrNone() { return AGameWindow::GetCurrentScreen(); }

std::string CurrentOrIncomingScreenId() {
  if (const std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen())
    return screen->GetId();
  std::string id;
  // IncomingScreen also fills incoming, which is not used here; only id matters, and it is
  // returned only when IncomingScreen reports true.
  std::shared_ptr<const void> incoming;
  return IncomingScreen(&id, &incoming) ? id : std::string();
}

std::shared_ptr<IScreen> CurrentScreen(int line) {
  std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  if (!screen) Fail(line, "no current screen");
  return screen;
}

std::shared_ptr<IScreen> ScreenById(const std::string& id) {
  return AGameWindow::GetScreenById(id);
}

std::optional<std::string> OptionalScreenIdArg(lua_State* L, const char* function) {
  // Only an empty stack means no id. A nil first argument still goes to ArgString, so hge.f(nil)
  // fails instead of meaning the current screen.
  if (lua_gettop(L) == 0) return std::nullopt;
  // The error is named "GetLocation" and ends with " in hge.<function>", because the two names
  // differ.
  return ArgString(L, 1, ErrorName(script_errors::kGetLocation, function), __LINE__);
}

std::shared_ptr<IScreen> LocationLookupScreen(const std::optional<std::string>& id) {
  // Without an id, the current screen's id is looked up again in the registry instead of the
  // current screen being used directly.
  const std::string screenId = id ? *id : CurrentScreenId();
  std::shared_ptr<IScreen> screen = AGameWindow::GetScreenById(screenId);
  if (!screen) Fail(__LINE__, "can't find screen with id: " + screenId + " to get place.");
  return screen;
}

hgeGUIObject* CurrentScreenControlOrNull(const std::string& id) {
  return CurrentScreenControl(id);
}
