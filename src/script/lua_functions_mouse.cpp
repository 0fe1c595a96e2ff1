/*
 * Lua functions reading the desktop's mouse settings and the player's default speed, and setting
 * the speed with out-of-range values replaced by a default.
 */
#include "script/lua_functions_mouse.h"

#include "core/player.h"
#include "desktop_settings.h"
#include "script/script_conventions.h"
#include "script/script_services.h"

int lua_mouse_is_left_hand(lua_State* L) { return PushResults(L, MouseButtonsSwapped()); }

int lua_get_user_default_mouse_speed(lua_State* L) {
  return PushResults(L, ScriptPlayer().GetDefaultMouseSpeed());
}

int lua_get_mouse_speed(lua_State* L) { return PushResults(L, GetMouseSpeed()); }

int lua_set_mouse_speed(lua_State* L) {
  const int speed = ArgInteger(L, 1);
  // Speeds outside 1 to 20 fall back to 10: 25 sets 10, 7 sets 7.
  SetMouseSpeed(speed >= 1 && speed <= 20 ? speed : 10);
  return 0;
}
