/*
 * Builds the array of name and function pairs that becomes the script table "hge", and hands it
 * out through hge_registration_table. Each native function is wrapped in lua_guarded, so a C++
 * exception it throws does not cross Lua's frames. Entries are grouped by family. The closing
 * {nullptr, nullptr} pair is the terminator the luaL_Reg convention needs, so new entries go above
 * it.
 */
#include "script/lua_hge_table.h"

#include "lua/lua_exception_bridge.h"
#include "script/lua_functions_cursor.h"
#include "script/lua_functions_events.h"
#include "script/lua_functions_files.h"
#include "script/lua_functions_mouse.h"
#include "script/lua_functions_resources.h"
#include "script/lua_functions_scheduling.h"
#include "script/lua_functions_screens.h"
#include "script/lua_functions_sound.h"
#include "script/lua_functions_sprites.h"
#include "script/lua_functions_system.h"
#include "script/lua_functions_video.h"
#include "script/lua_functions_volumes.h"

namespace {

// In family order; within a family in the order the console lists them.
const luaL_Reg kHgeFunctions[] = {
    // system and window
    {"string_iequals", lua_guarded<lua_string_iequals>},
    {"get_build_settings", lua_guarded<lua_get_build_settings>},
    {"pause", lua_guarded<lua_pause>},
    {"clock", lua_guarded<lua_clock>},
    {"time", lua_guarded<lua_time>},
    {"is_debug", lua_guarded<lua_is_debug>},
    {"system_launch", lua_guarded<lua_system_launch>},
    {"set_title", lua_guarded<lua_set_title>},
    {"get_title", lua_guarded<lua_get_title>},
    {"get_fps", lua_guarded<lua_get_fps>},
    {"set_fullscreen", lua_guarded<lua_set_fullscreen>},
    {"is_fullscreen", lua_guarded<lua_is_fullscreen>},
    {"log", lua_guarded<lua_log>},
    {"get_user_local_info", lua_guarded<lua_get_user_local_info>},
    {"close_window", lua_guarded<lua_close_window>},
    {"set_render_interactive_item_over_cursor", lua_guarded<lua_set_render_interactive_item_over_cursor>},
    {"set_developer_mode", lua_guarded<lua_set_developer_mode>},
    {"collect_garbage", lua_guarded<lua_collect_garbage>},
    {"get_full_screen_size", lua_guarded<lua_get_full_screen_size>},
    {"gen_uuid", lua_guarded<lua_gen_uuid>},
    {"get_text_from_clipboard", lua_guarded<lua_get_text_from_clipboard>},
    {"put_text_to_clipboard", lua_guarded<lua_put_text_to_clipboard>},
    // volumes
    {"set_music_volume", lua_guarded<lua_set_music_volume>},
    {"get_music_volume", lua_guarded<lua_get_music_volume>},
    {"set_sound_volume", lua_guarded<lua_set_sound_volume>},
    {"get_sound_volume", lua_guarded<lua_get_sound_volume>},
    {"set_stream_volume", lua_guarded<lua_set_stream_volume>},
    {"get_stream_volume", lua_guarded<lua_get_stream_volume>},
    {"set_charecters_volume", lua_guarded<lua_set_charecters_volume>},
    // mouse
    {"mouse_is_left_hand", lua_guarded<lua_mouse_is_left_hand>},
    {"get_user_default_mouse_speed", lua_guarded<lua_get_user_default_mouse_speed>},
    {"get_mouse_speed", lua_guarded<lua_get_mouse_speed>},
    {"set_mouse_speed", lua_guarded<lua_set_mouse_speed>},
    // cursor
    {"cursor_hide", lua_guarded<lua_cursor_hide>},
    {"cursor_add", lua_guarded<lua_cursor_add>},
    {"cursor_select", lua_guarded<lua_cursor_select>},
    {"cursor_show_system", lua_guarded<lua_cursor_show_system>},
    {"cursor_disable_buttons", lua_guarded<lua_cursor_disable_buttons>},
    {"cursor_disable_right_button", lua_guarded<lua_cursor_disable_right_button>},
    {"cursor_get_pos", lua_guarded<lua_cursor_get_pos>},
    {"cursor_set_pos", lua_guarded<lua_cursor_set_pos>},
    {"cursor_detach_ge", lua_guarded<lua_cursor_detach_ge>},
    {"cursor_get_ge_id", lua_guarded<lua_cursor_get_ge_id>},
    {"cursor_is_over_screen", lua_guarded<lua_cursor_is_over_screen>},
    // events
    {"fire_event", lua_guarded<lua_fire_event>},
    {"add_event_listener", lua_guarded<lua_add_event_listener>},
    {"remove_event_listener", lua_guarded<lua_remove_event_listener>},
    {"is_event_listener_added", lua_guarded<lua_is_event_listener_added>},
    // screens
    {"fade", lua_guarded<lua_fade>},
    {"pop_prev_screen_id", lua_guarded<lua_pop_prev_screen_id>},
    {"get_prev_screen_id", lua_guarded<lua_get_prev_screen_id>},
    {"push_prev_screen_id", lua_guarded<lua_push_prev_screen_id>},
    {"get_current_screen_id", lua_guarded<lua_get_current_screen_id>},
    {"get_screen_data_by_id", lua_guarded<lua_get_screen_data_by_id>},
    {"delete_screen_by_id", lua_guarded<lua_delete_screen_by_id>},
    {"set_screen_by_id", lua_guarded<lua_set_screen_by_id>},
    {"leave_current_screen", lua_guarded<lua_leave_current_screen>},
    {"save_gui", lua_guarded<lua_save_gui>},
    {"block_gui", lua_guarded<lua_block_gui>},
    {"screen_complex_anim_play", lua_guarded<lua_screen_complex_anim_play>},
    {"screenshot", lua_guarded<lua_screenshot>},
    {"set_screen_back", lua_guarded<lua_set_screen_back>},
    {"set_screen_inter_index", lua_guarded<lua_set_screen_inter_index>},
    {"screen_call_on_user_click", lua_guarded<lua_screen_call_on_user_click>},
    {"load_screen", lua_guarded<lua_load_screen>},
    {"is_loaded_screen", lua_guarded<lua_is_loaded_screen>},
    {"sync_screen", lua_guarded<lua_sync_screen>},
    {"delete_current_episode_screens", lua_guarded<lua_delete_current_episode_screens>},
    {"switch_to_next_episode_screens", lua_guarded<lua_switch_to_next_episode_screens>},
    {"debug_print_visible_dialogs", lua_guarded<lua_debug_print_visible_dialogs>},
    {"dialog_queue_add_filter", lua_guarded<lua_dialog_queue_add_filter>},
    {"dialog_queue_remove_filter", lua_guarded<lua_dialog_queue_remove_filter>},
    // resources
    {"load_res_group", lua_guarded<lua_load_res_group>},
    {"free_res_group", lua_guarded<lua_free_res_group>},
    {"switch_resources", lua_guarded<lua_switch_resources>},
    {"get_texture_name_for_sprite", lua_guarded<lua_get_texture_name_for_sprite>},
    {"write_loaded_textures_to_log", lua_guarded<lua_write_loaded_textures_to_log>},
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
    // ini, paths and files
    {"copy_file_to_documents", lua_guarded<lua_copy_file_to_documents>},
    {"ini_get_string", lua_guarded<lua_ini_get_string>},
    {"ini_set_string", lua_guarded<lua_ini_set_string>},
    {"ini_get_int", lua_guarded<lua_ini_get_int>},
    {"ini_set_int", lua_guarded<lua_ini_set_int>},
    {"get_path_to_user_data", lua_guarded<get_path_to_user_data>},
    {"get_path_to_working_dir", lua_guarded<lua_get_path_to_working_dir>},
    {"crypt_file", lua_guarded<lua_crypt_file>},
    {"set_cur_dir_to_user_folder", lua_guarded<lua_set_cur_dir_to_user_folder>},
    {"set_cur_dir_to_game_folder", lua_guarded<set_cur_dir_to_game_folder>},
    {"open_file_dialog", lua_guarded<lua_open_file_dialog>},
    {"enum_files", lua_guarded<lua_enum_files>},
    {"enum_folders", lua_guarded<lua_enum_folders>},
    {"open_folder", lua_guarded<lua_open_folder>},
    // scheduled calls
    {"schedule", lua_guarded<lua_schedule>},
    {"cancel", lua_guarded<lua_cancel>},
    {"cancel_all", lua_guarded<lua_cancel_all>},
    // dialogs and video
    {"video_play", lua_guarded<lua_video_play>},
    {"video_stop", lua_guarded<lua_video_stop>},
    // sprites, bandits and item states
    {"sprite_get_rect", lua_guarded<lua_sprite_get_rect>},
    {nullptr, nullptr},
};

}  // namespace

// Returns the static array, which lives for the whole run; a registering caller walks it until the
// null name. The name a script calls can differ from the C++ name: lua_set_title is reached as
// set_title.
const luaL_Reg* hge_registration_table() { return kHgeFunctions; }
