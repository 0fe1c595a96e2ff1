#include "script/lua_hge_table.h"

#include "lua/lua_exception_bridge.h"
#include "script/lua_functions_files.h"
#include "script/lua_functions_scheduling.h"
#include "script/lua_functions_system.h"
#include "script/lua_functions_sound.h"
#include "script/lua_functions_video.h"

namespace {

const luaL_Reg kHgeFunctions[] = {
    // system and window
    {"close_window", lua_guarded<lua_close_window>},
    // ini, paths and files
    {"get_path_to_user_data", lua_guarded<get_path_to_user_data>},
    {"set_cur_dir_to_game_folder", lua_guarded<set_cur_dir_to_game_folder>},
    // music and sound
    {"music_play", lua_guarded<music_play>},
    {"music_get_name", lua_guarded<music_get_name>},
    {"music_stop", lua_guarded<music_stop>},
    {"music_fade_out", lua_guarded<music_fade_out>},
    {"disable_music_fade_out", lua_guarded<disable_music_fade_out>},
    {"music_set_play_data", lua_guarded<music_set_play_data>},
    {"ambient_load", lua_guarded<ambient_load>},
    {"ambient_play", lua_guarded<ambient_play>},
    {"ambient_unload", lua_guarded<ambient_unload>},
    {"effect_play", lua_guarded<effect_play>},
    {"effect_stop", lua_guarded<effect_stop>},
    {"long_effect_play", lua_guarded<long_effect_play>},
    {"long_effect_fadeout", lua_guarded<long_effect_fadeout>},
    {"effect_play_get_length", lua_guarded<effect_play_get_length>},
    {"effect_play_replic", lua_guarded<effect_play_replic>},
    {"effect_fadeout_replic", lua_guarded<effect_fadeout_replic>},
    {"effect_stop_replic", lua_guarded<effect_stop_replic>},
    // scheduled calls
    {"schedule", lua_guarded<lua_schedule>},
    {"cancel", lua_guarded<lua_cancel>},
    {"cancel_all", lua_guarded<lua_cancel_all>},
    // video
    {"video_play", lua_guarded<video_play>},
    {"video_stop", lua_guarded<video_stop>},
    {nullptr, nullptr},
};

}  // namespace

const luaL_Reg* hge_registration_table() { return kHgeFunctions; }
