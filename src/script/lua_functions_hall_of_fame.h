// Script functions of the family "hall of fame": the program-wide record, the
// server time-out and the trophy sender driven from Lua.
#pragma once

#include <lua.hpp>

class HallOfFameData;

int set_time_out_for_server(lua_State* L);
int hall_of_fame_data_clear(lua_State* L);
int hall_of_fame_data_init_login(lua_State* L);
int hall_of_fame_data_add_trophy(lua_State* L);
int async_send_data_to_server(lua_State* L);
int is_server_respond(lua_State* L);

// The record the scripts fill; it exists before the Lua state starts.
HallOfFameData& GetHallOfFameData();
// Seconds a send may take; 5 until a script sets another.
int GetServerTimeOut();
