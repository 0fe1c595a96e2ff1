// Script functions of the family "ini, paths and files".
#pragma once

#include <lua.hpp>

// Makes the executable's folder the current directory; pushes nothing.
int set_cur_dir_to_game_folder(lua_State* L);
// The user data folder that start-up built (ends with '/').
int get_path_to_user_data(lua_State* L);
