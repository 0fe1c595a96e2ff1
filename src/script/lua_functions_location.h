// Script functions of the families "locations and items" and "sprites, bandits
// and item states" that drive the current location: its hints, rest counts,
// hit tests, error clicks, doors, usable items, letters and bandits, the
// class-wide inventory and evidence lists, and particles at a point.
#pragma once

#include <lua.hpp>

int lua_test_if_user_can_found_any_item_on_current_location(lua_State* L);
int lua_location_make_si_found(lua_State* L);
int lua_screen_get_si_rest(lua_State* L);
int lua_screen_get_ui_rest(lua_State* L);
int lua_location_get_place(lua_State* L);
int lua_location_show_hint(lua_State* L);
int lua_location_to_image_mode(lua_State* L);
int lua_location_photo_effect(lua_State* L);
int lua_location_funbox_effect(lua_State* L);
int lua_location_add_error_click(lua_State* L);
int lua_location_get_temperature(lua_State* L);
int lua_location_found_all_interactives(lua_State* L);
int lua_location_is_bonus_enable(lua_State* L);
int lua_location_is_over_si(lua_State* L);
int lua_location_is_over_ii(lua_State* L);
int lua_location_is_over_ui(lua_State* L);
int lua_location_get_on_screen_time(lua_State* L);
int lua_location_open_waiting_door(lua_State* L);
int lua_location_open_usable_item(lua_State* L);
int lua_location_interactive_items_update(lua_State* L);
int lua_location_release_interactive_item(lua_State* L);
int lua_location_piece_blink(lua_State* L);
int lua_location_usable_blink(lua_State* L);
int lua_location_door_blink(lua_State* L);
int lua_letter_set_position(lua_State* L);
int lua_letter_continue_moving(lua_State* L);
int lua_load_interactive_items_common(lua_State* L);
int lua_load_interactive_items(lua_State* L);
int lua_set_state_interactive_items(lua_State* L);
int lua_load_evidence_items_common(lua_State* L);
int lua_load_evidence_items(lua_State* L);
int lua_fire_particles(lua_State* L);
int lua_fire_particles_magic(lua_State* L);

int lua_bandits_enable(lua_State* L);
int lua_show_bandit(lua_State* L);
int lua_door_item_set_state(lua_State* L);
int lua_door_item_get_state(lua_State* L);
int lua_usable_item_set_state(lua_State* L);
int lua_usable_item_get_state(lua_State* L);
int lua_finish_dragging_interactive_item(lua_State* L);
