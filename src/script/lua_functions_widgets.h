// Script functions of the family "widgets": buttons, labels, check boxes and
// sliders of the current screen. Each takes the control's text id first.
#pragma once

#include <lua.hpp>

// Buttons.
int button_set_state(lua_State* L);
int button_get_state(lua_State* L);
int button_set_text(lua_State* L);
// Labels.
int label_get_string(lua_State* L);
int label_set_string(lua_State* L);
int label_get_state(lua_State* L);
int label_start_typing(lua_State* L);
int label_set_font(lua_State* L);
int label_set_shadow_font(lua_State* L);
int label_set_align(lua_State* L);
int label_enable_typing_sound(lua_State* L);
// Check boxes and sliders.
int check_get_value(lua_State* L);
int check_set_value(lua_State* L);
int slider_get_value(lua_State* L);
int slider_set_value(lua_State* L);
