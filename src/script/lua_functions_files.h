// Script functions of the family "ini, paths and files": the user's ini, the
// program's folders, the current directory, file enumeration, the open-file
// dialog, opening a folder, copying to the documents folder and the file
// scrambler.
#pragma once

#include <lua.hpp>

int lua_copy_file_to_documents(lua_State* L);
int lua_ini_get_string(lua_State* L);
int lua_ini_set_string(lua_State* L);
int lua_ini_get_int(lua_State* L);
int lua_ini_set_int(lua_State* L);
// The user data folder that start-up built (ends with '/').
int get_path_to_user_data(lua_State* L);
int lua_get_path_to_working_dir(lua_State* L);
int lua_crypt_file(lua_State* L);
int lua_set_cur_dir_to_user_folder(lua_State* L);
// Makes the executable's folder the current directory; pushes nothing. Also
// run by the Lua start-up.
int set_cur_dir_to_game_folder(lua_State* L);
int lua_open_file_dialog(lua_State* L);
int lua_enum_files(lua_State* L);
int lua_enum_folders(lua_State* L);
int lua_open_folder(lua_State* L);
