// Script functions of the family "resources": the switchable resource set
// and the engine's texture list.
#pragma once

#include <lua.hpp>

int lua_load_res_group(lua_State* L);
int lua_free_res_group(lua_State* L);
int lua_switch_resources(lua_State* L);
int lua_get_texture_name_for_sprite(lua_State* L);
int lua_write_loaded_textures_to_log(lua_State* L);
