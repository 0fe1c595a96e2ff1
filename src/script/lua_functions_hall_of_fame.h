// Script functions of the family "hall of fame": the record and the server
// time-out kept in the script interface state, and the trophy sender of the
// Lua state, driven from Lua.
#pragma once

#include <lua.hpp>

int lua_set_time_out_for_server(lua_State* L);
int lua_hall_of_fame_data_clear(lua_State* L);
int lua_hall_of_fame_data_init_login(lua_State* L);
int lua_hall_of_fame_data_add_trophy(lua_State* L);
int lua_async_send_data_to_server(lua_State* L);
int lua_is_server_respond(lua_State* L);
