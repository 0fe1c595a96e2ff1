// Script functions of the family "control entities and transforms": one
// graphics entity of a control of the current screen, addressed by (control
// id, entity id): position, hot spot, alpha, scale, rotation, hidden flag,
// its animation or effect, its sprite, the cursor and other entities it is
// attached to, and the timed transforms that drive it. Angles are degrees.
#pragma once

#include <lua.hpp>

int lua_control_ge_get_position(lua_State* L);
int lua_control_ge_set_position(lua_State* L);
int lua_control_ge_set_hotspot(lua_State* L);
int lua_control_ge_get_hotspot(lua_State* L);
int lua_control_ge_restart(lua_State* L);
int lua_control_ge_finish(lua_State* L);
int lua_control_ge_set_hide(lua_State* L);
// True while the entity is shown.
int lua_control_ge_get_hide(lua_State* L);
int lua_control_ge_set_scale(lua_State* L);
int lua_control_ge_set_alpha(lua_State* L);
int lua_control_ge_get_alpha(lua_State* L);
int lua_control_ge_set_rotation_ex(lua_State* L);
int lua_control_ge_set_rotation(lua_State* L);
int lua_control_ge_get_rotation(lua_State* L);
int lua_control_ge_add_rotation(lua_State* L);
int lua_control_ge_move_to(lua_State* L);
int lua_control_ge_alpha_to(lua_State* L);
int lua_control_ge_rotate_to(lua_State* L);
int lua_control_ge_rotate_ex_to(lua_State* L);
int lua_control_ge_scale_to(lua_State* L);
int lua_control_ge_attach_to_mouse(lua_State* L);
int lua_control_ge_attach_ge(lua_State* L);
int lua_control_ge_sync_with_sound(lua_State* L);
int lua_control_ge_remove_transform(lua_State* L);
int lua_control_ge_set_sprite(lua_State* L);
