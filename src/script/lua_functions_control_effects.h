// Script functions of the family "control effects and entity holders": a
// control's description and left button, its attached Magic Particles
// effects and timed transforms, and the entity order of entity holders.
#pragma once

#include <lua.hpp>

int lua_entity_holder_ge_move_on_top(lua_State* L);
int lua_control_to_string(lua_State* L);
int lua_control_mouse_l_button(lua_State* L);
int lua_control_attach_magic_particles(lua_State* L);
int lua_control_detach_magic_particles(lua_State* L);
int lua_control_clear_transformations(lua_State* L);
// {control_id, type_of_motion ("line" or a curve), on_finish, points, speed}
int lua_control_move_to(lua_State* L);
// {control_id, type_of_motion, on_finish, time_line of {time, alpha}}
int lua_control_alpha_to(lua_State* L);
int lua_holder_remove_ge(lua_State* L);
int lua_button_test_point(lua_State* L);
