/*
 * Native bodies of the hge image and interactive-area functions. Each reads its arguments by
 * position, clears the Lua stack, looks the control up by id with find_control and calls one
 * setter or getter on it. Getters return their value through PushResults, and setters return no
 * results. FoundImage and FoundArea bundle the common shape where the id at position 1 is the only
 * argument.
 */
#include "script/lua_functions_widgets_pictures.h"

#include <string>

#include "controls/image.h"
#include "controls/interactive_area.h"
#include "script/find_control.h"
#include "script/script_conventions.h"

namespace {

// The id is copied into a std::string before lua_settop(L, 0) drops the argument, so it stays
// valid for the lookup. find_control gets name.function, the registered hge name, even when the
// error name is an older one.
Image& FoundImage(lua_State* L, const ErrorName& name, int line) {
  const std::string id = ArgString(L, 1, name, line);
  lua_settop(L, 0);
  return *find_control<Image>(id, name.function);
}

// Takes a plain name: ArgString receives it through ErrorName's one-argument constructor, so the
// error name and the function name are the same text.
InteractiveArea& FoundArea(lua_State* L, const char* name, int line) {
  const std::string id = ArgString(L, 1, name, line);
  lua_settop(L, 0);
  return *find_control<InteractiveArea>(id, name);
}

}  // namespace

// ---- images ----

int image_get_sprite(lua_State* L) {
  // kImageGetSprite reports a missing id under the older name image_get_sprite_alies, ending with
  // the registered image_get_sprite.
  return PushResults(L, FoundImage(L, script_errors::kImageGetSprite, __LINE__).GetSpriteName());
}

int image_set_sprite(lua_State* L) {
  const std::string id = ArgString(L, 1, script_errors::kImageSetSprite, __LINE__);
  const std::string name = ArgString(L, 2, script_errors::kImageSetSprite, __LINE__);
  lua_settop(L, 0);
  find_control<Image>(id, script_errors::kImageSetSprite.function)->SetSprite(name);
  return 0;
}

int image_set_frame(lua_State* L) {
  const std::string id = ArgString(L, 1, "image_set_frame", __LINE__);
  // ArgInteger rounds to nearest, so 3.7 gives 4 and 2.5 gives 2; an absent frame reads as 0.
  const int frame = ArgInteger(L, 2);
  lua_settop(L, 0);
  find_control<Image>(id, "image_set_frame")->SetFrame(frame);
  return 0;
}

int image_set_blink(lua_State* L) {
  const std::string id = ArgString(L, 1, "image_set_blink", __LINE__);
  // Only the duration goes through the finite check, and "time" names it in the refusal message.
  const float duration = ArgFiniteFloat(L, 2, "time");
  const float count = ArgFloat(L, 3);
  // The mode string is required: a missing fourth argument fails with "Nil value occure".
  const std::string mode = ArgString(L, 4, "image_set_blink", __LINE__);
  lua_settop(L, 0);
  find_control<Image>(id, "image_set_blink")->SetBlink(duration, count, mode);
  return 0;
}

int image_is_playing(lua_State* L) {
  return PushResults(L, FoundImage(L, "image_is_playing", __LINE__).IsPlaying());
}

int image_play(lua_State* L) {
  FoundImage(L, "image_play", __LINE__).Play();
  return 0;
}

int image_stop(lua_State* L) {
  FoundImage(L, "image_stop", __LINE__).Stop();
  return 0;
}

int image_set_on_finish_anim(lua_State* L) {
  const std::string id = ArgString(L, 1, "image_set_on_finish_anim", __LINE__);
  const std::string handler = ArgString(L, 2, "image_set_on_finish_anim", __LINE__);
  lua_settop(L, 0);
  // CallOrigin walks Lua's call frames, not the value stack, so it still finds the calling script
  // line after lua_settop(L, 0).
  find_control<Image>(id, "image_set_on_finish_anim")
      ->SetOnFinishAnim({handler, CallOrigin(L, "image_set_on_finish_anim")});
  return 0;
}

// ---- interactive areas ----

int area_set_sprite(lua_State* L) {
  const std::string id = ArgString(L, 1, "area_set_sprite", __LINE__);
  const std::string name = ArgString(L, 2, "area_set_sprite", __LINE__);
  lua_settop(L, 0);
  find_control<InteractiveArea>(id, "area_set_sprite")->SetSprite(name);
  return 0;
}

int area_get_sprite(lua_State* L) {
  return PushResults(L, FoundArea(L, "area_get_sprite", __LINE__).GetSpriteName());
}

int area_set_state(lua_State* L) {
  const std::string id = ArgString(L, 1, "area_set_state", __LINE__);
  const std::string state = ArgString(L, 2, "area_set_state", __LINE__);
  lua_settop(L, 0);
  find_control<InteractiveArea>(id, "area_set_state")->SetState(state);
  return 0;
}

int area_get_state(lua_State* L) {
  return PushResults(L, FoundArea(L, "area_get_state", __LINE__).GetState());
}
