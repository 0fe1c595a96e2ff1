// The script table keeps the families' order: the console's completion lists
// names in registration order.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "script/lua_hge_table.h"

namespace {

// Every name of the script table "hge", grouped by family, in registration order.
const char* const kAllHgeNames[] = {
    // hall of fame
    "set_time_out_for_server", "hall_of_fame_data_clear", "hall_of_fame_data_init_login",
    "hall_of_fame_data_add_trophy", "async_send_data_to_server", "is_server_respond",
    // system and window
    "string_iequals", "get_build_settings", "pause", "clock", "time", "is_debug", "system_launch",
    "set_title", "get_title", "get_fps", "set_fullscreen", "is_fullscreen", "log",
    "get_user_local_info", "close_window", "set_render_interactive_item_over_cursor",
    "set_developer_mode", "collect_garbage", "get_full_screen_size", "gen_uuid",
    "get_text_from_clipboard", "put_text_to_clipboard",
    // volumes
    "set_music_volume", "get_music_volume", "set_sound_volume", "get_sound_volume",
    "set_stream_volume", "get_stream_volume", "set_charecters_volume",
    // mouse
    "mouse_is_left_hand", "get_user_default_mouse_speed", "get_mouse_speed", "set_mouse_speed",
    // cursor
    "cursor_attach_interactive_item", "cursor_hide", "cursor_add", "cursor_select",
    "cursor_show_system", "cursor_disable_buttons", "cursor_disable_right_button", "cursor_get_pos",
    "cursor_set_pos", "cursor_detach_ge", "cursor_get_ge_id", "cursor_is_over_screen",
    // events
    "fire_event", "add_event_listener", "remove_event_listener", "is_event_listener_added",
    // screens
    "fade", "pop_prev_screen_id", "get_prev_screen_id", "push_prev_screen_id",
    "get_current_screen_id", "get_screen_data_by_id", "dialog_queue_state", "delete_screen_by_id",
    "set_screen_by_id", "leave_current_screen", "save_gui", "block_gui", "screen_complex_anim_play",
    "screenshot", "set_screen_back", "set_screen_inter_index", "screen_call_on_user_click",
    "load_screen", "is_loaded_screen", "sync_screen", "delete_current_episode_screens",
    "switch_to_next_episode_screens", "debug_print_visible_dialogs", "dialog_queue_add_filter",
    "dialog_queue_remove_filter",
    // resources
    "load_res_group", "free_res_group", "switch_resources", "get_texture_name_for_sprite",
    "write_loaded_textures_to_log",
    // music and sound
    "music_play", "music_get_name", "music_stop", "music_fade_out", "disable_music_fade_out",
    "music_set_play_data", "ambient_load", "ambient_play", "ambient_unload", "effect_play",
    "effect_stop", "long_effect_play", "long_effect_fadeout", "effect_play_get_length",
    "effect_play_replic", "effect_fadeout_replic", "effect_stop_replic",
    // ini, paths and files
    "copy_file_to_documents", "ini_get_string", "ini_set_string", "ini_get_int", "ini_set_int",
    "get_path_to_user_data", "get_path_to_working_dir", "crypt_file", "set_cur_dir_to_user_folder",
    "set_cur_dir_to_game_folder", "open_file_dialog", "enum_files", "enum_folders", "open_folder",
    // locations and items
    "test_if_user_can_found_any_item_on_current_location", "location_make_si_found",
    "screen_get_si_rest", "screen_get_ui_rest", "location_get_place", "location_show_hint",
    "location_to_image_mode", "location_photo_effect", "location_funbox_effect",
    "location_add_error_click", "location_get_temperature", "location_found_all_interactives",
    "location_is_bonus_enable", "location_is_over_si", "location_is_over_ii", "location_is_over_ui",
    "location_get_on_screen_time", "location_open_waiting_door", "location_open_usable_item",
    "location_interactive_items_update", "location_release_interactive_item",
    "location_piece_blink", "location_usable_blink", "location_door_blink", "letter_set_position",
    "letter_continue_moving", "load_interactive_items_common", "load_interactive_items",
    "set_state_interactive_items", "load_evidence_items_common", "load_evidence_items",
    "fire_particles", "fire_particles_magic",
    // control effects and entity holders
    "entity_holder_ge_move_on_top", "control_to_string", "control_mouse_l_button",
    "control_attach_magic_particles", "control_detach_magic_particles",
    "control_clear_transformations", "control_move_to", "control_alpha_to", "holder_remove_ge",
    "button_test_point",
    // scheduled calls
    "schedule", "cancel", "cancel_all",
    // mini-games
    "start_current_subgame", "start_current_subgame_appeare", "reload_mini_game_part",
    "set_current_game_part_index", "complete_mini_game_part", "mini_game_set_property",
    "mini_game_get_property",
    // controls
    "control_set_focus", "control_set_position", "control_get_position", "control_get_rect",
    "control_set_rect", "control_set_visible", "control_get_visible", "control_get_color",
    "control_set_color", "control_set_hide", "control_get_hide", "control_set_enable",
    "control_get_enable", "control_get_param", "control_set_param",
    // control entities and transforms
    "control_ge_get_position", "control_ge_set_position", "control_ge_set_hotspot",
    "control_ge_get_hotspot", "control_ge_restart", "control_ge_finish", "control_ge_set_hide",
    "control_ge_get_hide", "control_ge_set_scale", "control_ge_set_alpha", "control_ge_get_alpha",
    "control_ge_set_rotation_ex", "control_ge_set_rotation", "control_ge_get_rotation",
    "control_ge_add_rotation", "control_ge_move_to", "control_ge_alpha_to", "control_ge_rotate_to",
    "control_ge_rotate_ex_to", "control_ge_scale_to", "control_ge_attach_to_mouse",
    "control_ge_attach_ge", "control_ge_sync_with_sound", "control_ge_remove_transform",
    "control_ge_set_sprite",
    // widgets
    "button_set_state", "button_get_state", "button_set_text", "image_get_sprite",
    "image_set_sprite", "image_set_frame", "image_set_blink", "image_is_playing", "image_play",
    "image_stop", "image_set_on_finish_anim", "label_get_string", "label_set_string",
    "label_get_state", "label_start_typing", "label_set_font", "label_set_shadow_font",
    "label_set_align", "label_enable_typing_sound", "input_get_string", "input_set_string",
    "check_get_value", "check_set_value", "slider_get_value", "slider_set_value",
    "progress_get_value", "progress_set_value", "number_set_value", "area_set_sprite",
    "area_get_sprite", "area_set_state", "area_get_state", "list_add_item", "list_del_sel_item",
    "list_get_top", "list_set_top", "list_get_row_count", "list_get_item_count",
    "list_get_sel_item", "list_set_sel_item",
    // dialogs and video
    "dialog_get_state", "is_any_dialog_on_screen", "is_complex_animation_playing",
    "vibrate_dialog_on_screen", "get_top_dialog_on_screen", "video_play", "video_stop",
    // sprites, bandits and item states
    "sprite_get_rect", "bandits_enable", "show_bandit", "door_item_set_state",
    "door_item_get_state", "usable_item_set_state", "usable_item_get_state",
    "finish_dragging_interactive_item",
};

TEST(HgeRegistration, AllNamesAreDistinct) {
  std::set<std::string> names(std::begin(kAllHgeNames), std::end(kAllHgeNames));
  EXPECT_EQ(std::size(kAllHgeNames), 264u);
  EXPECT_EQ(names.size(), 264u);
}

TEST(HgeRegistration, RegisteredNamesAreKnownAndInOrder) {
  std::size_t next = 0;  // index in kAllHgeNames after the last match
  std::set<std::string> seen;
  for (const luaL_Reg* entry = hge_registration_table(); entry->name; ++entry) {
    const std::string name = entry->name;
    EXPECT_TRUE(seen.insert(name).second) << "registered twice: " << name;
    ASSERT_NE(entry->func, nullptr) << name;
    std::size_t i = next;
    while (i < std::size(kAllHgeNames) && name != kAllHgeNames[i]) ++i;
    ASSERT_LT(i, std::size(kAllHgeNames)) << "unknown or out of order: " << name;
    next = i + 1;
  }
}

}  // namespace
