// Script functions of the family "screens": the screen registry, screen
// changes through the fade, the previous-screen stack and the current
// screen's GUI, background, dialogs and complex animations.
#pragma once

#include <lua.hpp>

int lua_fade(lua_State* L);
int lua_pop_prev_screen_id(lua_State* L);
int lua_get_prev_screen_id(lua_State* L);
int lua_push_prev_screen_id(lua_State* L);
int lua_get_current_screen_id(lua_State* L);
int lua_get_screen_data_by_id(lua_State* L);
int lua_delete_screen_by_id(lua_State* L);
int lua_set_screen_by_id(lua_State* L);
int lua_leave_current_screen(lua_State* L);
int lua_save_gui(lua_State* L);
int lua_block_gui(lua_State* L);
int lua_screen_complex_anim_play(lua_State* L);
int lua_screenshot(lua_State* L);
int lua_set_screen_back(lua_State* L);
int lua_set_screen_inter_index(lua_State* L);
int lua_screen_call_on_user_click(lua_State* L);
int lua_load_screen(lua_State* L);
int lua_is_loaded_screen(lua_State* L);
int lua_sync_screen(lua_State* L);
int lua_delete_current_episode_screens(lua_State* L);
int lua_switch_to_next_episode_screens(lua_State* L);
int lua_debug_print_visible_dialogs(lua_State* L);
int lua_dialog_queue_add_filter(lua_State* L);
int lua_dialog_queue_remove_filter(lua_State* L);
