/*
 * Exposes buttons, labels, check boxes and sliders to scripts by text id. Each function reads its
 * arguments into locals and then clears the Lua stack with lua_settop(L, 0), so the stack holds
 * only the results pushed afterwards. Only then is the control looked up, so argument errors come
 * before lookup errors everywhere except button_set_text. Controls are found either with
 * find_control, which yields a pointer, or with FindControlInline, which yields a reference. Fonts
 * come from the Lua resource lookup through FontByName.
 */
#include "script/lua_functions_widgets.h"

#include <cmath>
#include <string>

#include "controls/button.h"
#include "controls/check.h"
#include "controls/label.h"
#include "controls/slider.h"
#include "controls/text_alignment.h"
#include "core/string_helpers.h"
#include "lua/lua_resource_lookup.h"
#include "script/find_control.h"
#include "script/script_conventions.h"

namespace {

std::shared_ptr<hgeFont> FontByName(const std::string& name, int line) {
  ILuaResourceLookup* resources = GetLuaResourceLookup();
  // A missing resource lookup and an unknown font both end in the same Fail, with its text from
  // lua_resource_missing_text.
  std::shared_ptr<hgeFont> font = resources ? resources->GetFont(name) : nullptr;
  if (!font) Fail(line, lua_resource_missing_text("Can't find font by name: " + name));
  return font;
}

}  // namespace

// ---- buttons ----

int button_set_state(lua_State* L) {
  const std::string id = ArgString(L, 1, "button_set_state", __LINE__);
  const int state = ArgInteger(L, 2);
  // Both arguments are copied into locals before the stack is cleared, since they are gone from
  // the stack afterwards.
  lua_settop(L, 0);
  find_control<Controls::Button>(id, "button_set_state")->SetState(state);
  return 0;
}

int button_get_state(lua_State* L) {
  const std::string id = ArgString(L, 1, "button_get_state", __LINE__);
  lua_settop(L, 0);
  Controls::Button& button = FindControlInline<Controls::Button>(id, "button_get_state", __LINE__);
  return PushResults(L, button.GetState());
}

int button_set_text(lua_State* L) {
  const std::string id = ArgString(L, 1, "button_set_text", __LINE__);
  // The button is found before its text is read: a missing button is the
  // error that wins.
  Controls::Button& button = FindControlInline<Controls::Button>(id, "button_set_text", __LINE__);
  const std::string text = ArgString(L, 2, "button_set_text", __LINE__);
  // The text is held in its own std::string before the clear, so it still exists when SetText
  // runs.
  lua_settop(L, 0);
  button.SetText(text);
  return 0;
}

// ---- labels ----

int label_get_string(lua_State* L) {
  const std::string id = ArgString(L, 1, "label_get_string", __LINE__);
  lua_settop(L, 0);
  return PushResults(L, FindControlInline<Label>(id, "label_get_string", __LINE__).GetText());
}

int label_set_string(lua_State* L) {
  const std::string id = ArgString(L, 1, "label_set_string", __LINE__);
  const std::string text = ArgString(L, 2, "label_set_string", __LINE__);
  lua_settop(L, 0);
  find_control<Label>(id, "label_set_string")->SetText(text);
  return 0;
}

int label_get_state(lua_State* L) {
  const std::string id = ArgString(L, 1, "label_get_state", __LINE__);
  lua_settop(L, 0);
  // Each of the three known states maps to one script string; any other value fails instead of
  // returning.
  switch (find_control<Label>(id, "label_get_state")->GetState()) {
    case Label::kFinishTyping:
      lua_pushstring(L, "finish_typing");
      break;
    case Label::kWaitPause:
      lua_pushstring(L, "wait_pause");
      break;
    case Label::kTyping:
      lua_pushstring(L, "typing");
      break;
    default:
      Fail(__LINE__, "Unknown state!");
  }
  return 1;
}

int label_start_typing(lua_State* L) {
  const std::string id = ArgString(L, 1, "label_start_typing", __LINE__);
  const std::string text = ArgString(L, 2, "label_start_typing", __LINE__);
  const float pause = ArgFiniteFloat(L, 3, "time");
  // At no speed, or none that is a number, no character would ever show and
  // the finish handler never run.
  const float speed = ArgFloat(L, 4);
  // The negated test also catches NaN, so speeds of 0, -2 or NaN fail, infinity fails through
  // isinf, and 0.5 passes.
  if (!(speed > 0.0f) || std::isinf(speed))
    Fail(__LINE__, "typing speed must be a positive number: " + NumberText(speed));
  ScriptCallback finish;
  // The finish handler is named by the fifth argument and kept with its call origin; with four
  // arguments it stays default-constructed.
  if (ArgCountMoreThan(L, 4))
    finish = {ArgString(L, 5, "label_start_typing", __LINE__), CallOrigin(L, "label_start_typing")};
  lua_settop(L, 0);
  find_control<Label>(id, "label_start_typing")->StartTyping(text, pause, speed, finish);
  return 0;
}

int label_set_font(lua_State* L) {
  const std::string id = ArgString(L, 1, "label_set_font", __LINE__);
  const std::string name = ArgString(L, 2, "label_set_font", __LINE__);
  lua_settop(L, 0);
  Label* label = find_control<Label>(id, "label_set_font");
  // The label is found before the font, so a missing label is reported ahead of a missing font.
  label->SetFont(FontByName(name, __LINE__));
  return 0;
}

int label_set_shadow_font(lua_State* L) {
  const std::string id = ArgString(L, 1, "label_set_shadow_font", __LINE__);
  const std::string name = ArgString(L, 2, "label_set_shadow_font", __LINE__);
  lua_settop(L, 0);
  Label* label = find_control<Label>(id, "label_set_shadow_font");
  label->SetShadowFont(FontByName(name, __LINE__));
  return 0;
}

int label_set_align(lua_State* L) {
  const std::string id = ArgString(L, 1, "label_set_align", __LINE__);
  const std::string words = ArgString(L, 2, "label_set_align", __LINE__);
  lua_settop(L, 0);
  // The alignment words become flags before the label is looked up, so no label is touched until
  // they are converted.
  const int flags = AlignmentFromWords(words);
  find_control<Label>(id, "label_set_align")->SetAlignment(flags);
  return 0;
}

int label_enable_typing_sound(lua_State* L) {
  const std::string id = ArgString(L, 1, "label_enable_typing_sound", __LINE__);
  const bool on = ArgBool(L, 2);
  lua_settop(L, 0);
  find_control<Label>(id, "label_enable_typing_sound")->EnableTypingSound(on);
  return 0;
}

// ---- check boxes and sliders ----

int check_get_value(lua_State* L) {
  const std::string id = ArgString(L, 1, "check_get_value", __LINE__);
  lua_settop(L, 0);
  return PushResults(L, FindControlInline<Check>(id, "check_get_value", __LINE__).GetValue());
}

int check_set_value(lua_State* L) {
  const std::string id = ArgString(L, 1, "check_set_value", __LINE__);
  const bool value = ArgBool(L, 2);
  lua_settop(L, 0);
  FindControlInline<Check>(id, "check_set_value", __LINE__).SetValue(value);
  return 0;
}

int slider_get_value(lua_State* L) {
  const std::string id = ArgString(L, 1, "slider_get_value", __LINE__);
  lua_settop(L, 0);
  return PushResults(L, FindControlInline<Slider>(id, "slider_get_value", __LINE__).GetValue());
}

int slider_set_value(lua_State* L) {
  const std::string id = ArgString(L, 1, "slider_set_value", __LINE__);
  // Any float is passed on; no range is checked here.
  const float value = ArgFloat(L, 2);
  lua_settop(L, 0);
  FindControlInline<Slider>(id, "slider_set_value", __LINE__).SetValue(value);
  return 0;
}
