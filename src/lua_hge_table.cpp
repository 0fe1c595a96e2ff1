/*
 * Lists the script functions under their Lua names, each wrapped in lua_guarded, and hands the
 * list out through hge_registration_table.
 */
#include "lua_hge_table.h"

#include "lua_exception_bridge.h"
#include "lua_functions_files.h"
#include "lua_functions_scheduling.h"
#include "lua_functions_system.h"

namespace {

// The closing {nullptr, nullptr} entry ends the list, as luaL_Reg readers expect, so new functions
// go above it.
const luaL_Reg kHgeFunctions[] = {
    // system and window
    {"close_window", lua_guarded<lua_close_window>},
    // ini, paths and files
    {"get_path_to_user_data", lua_guarded<get_path_to_user_data>},
    {"set_cur_dir_to_game_folder", lua_guarded<set_cur_dir_to_game_folder>},
    // scheduled calls
    {"schedule", lua_guarded<lua_schedule>},
    {"cancel", lua_guarded<lua_cancel>},
    {"cancel_all", lua_guarded<lua_cancel_all>},
    {nullptr, nullptr},
};

}  // namespace

const luaL_Reg* hge_registration_table() { return kHgeFunctions; }
