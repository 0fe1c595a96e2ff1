-- The demo location: one scene with every item kind.
--
-- Chain: the cup's piece sends the note to the evidence list; the key's piece
-- sends the key to the inventory; the key opens the box, which lets the gem's
-- piece be clicked; the three search items found complete the location, which
-- a burst over the scene celebrates. The mark, the coin, the bonus star, the
-- vase and the bandit are finds of their own; the door leads on to the
-- mini-game. The list names what to find until the player asks for pictures;
-- the plate at the top tells how hot the mouse is (near something to find).

-- A location needs the save data's game mode; "normal" makes completion
-- depend on the search items only.
g_user_data.game_mode = g_user_data.game_mode or "normal"

-- The episode's inventory and evidence list: the key and the note (only in
-- the running game: the table alone is also read without the hge functions).
if hge then
  hge.load_interactive_items_common({ position_columns_pairs = { {830, 680}, {920, 680} },
                                      back_sprite = "spr_note_slot" })
  hge.load_interactive_items({ { id = "key", contur_sprite = "spr_key", founded_sprite = "spr_key",
                                 with_mouse_sprite = "spr_key", loc_id = "loc_demo" } })
  hge.load_evidence_items_common({ position_columns_pairs = { {860, 700} },
                                   back_sprite = "spr_note_slot" })
  hge.load_evidence_items({ { id = "note", contur_sprite = "spr_note", founded_sprite = "spr_note",
                              with_mouse_sprite = "spr_note" } })
end

loc_demo = {
  background = { sprite = "main_menu_back", position = {0, 0} },
  on_fade_in = "Loc_OnFadeIn",
  on_field_click = "Loc_OnFieldClick",
  on_interactive_item_click = "Loc_OnInvClick",
  on_all_found = "Loc_OnAllFound",
  using_interactive_items = true,
  -- Names, unless the player chose pictures (IsImageMode).
  location_mode = "names",
  hint_particles = { particles_magic = "spark_found", time_emission = 2.0 },

  mark_common_data = { particle_system = "spark_found", destenation_position = { {40, 700} },
    mark_fly_animation = "coin_spin", on_panel_found_spr = "spr_mark",
    on_panel_not_found_spr = "spr_mark_dim", fire_event_on_mark_finish_move = "MARK_LANDED" },
  marks = { { id = "mark_1", sprite = "spr_mark", position = {120, 200}, layer = 2 } },

  coin_common_data = { particle_system = "coin_burst", destenation_position = { {100, 700} },
    coin_fly_animation = "coin_spin", fire_event_on_coin_finish_move = "COIN_LANDED" },
  coins = { { id = "coin_1", enable = true, sprite = "spr_coin", position = {300, 420},
              layer = 2 } },

  search_items_common_data = { peace_particles = "spark_found", peace_effect_start = "click",
    peace_effect_finish = "chime", search_item_particles = "spark_found",
    search_item_on_screen_position = {230, 690, 570, 70}, search_item_free_space = {10, 0},
    search_item_render_count = 6,
    -- The names: a column of three lines in the demo font, struck out when found.
    caption_font = "main_font", caption_found_font = "font_caption_found",
    search_item_on_screen_position_text_offset = {10, 2},
    search_item_on_screen_position_caption_mode_horizontal_step = 180,
    search_item_on_screen_position_caption_mode_vertical_step = 22,
    search_item_on_screen_position_caption_mode_strike_particles = "spark_found",
    search_item_on_screen_position_caption_mode_strike_sprite_line = "spr_strike",
    search_item_on_screen_position_caption_mode_strike_sprite_line_width = 3 },
  search_items = {
    { id = "si_cup", enable = true, price = 100, sprite = "spr_cup", name = "Cup",
      evidence_item_on_location_id = "ev_note_loc",
      pieces = { { id = "p_cup", full_sprite = "spr_cup", position = {500, 300}, layer = 3 } } },
    { id = "si_key", enable = true, price = 100, sprite = "spr_key", name = "Key",
      interactive_item_on_location_id = "ii_key_loc",
      pieces = { { id = "p_key", full_sprite = "spr_key", position = {700, 500}, layer = 3 } } },
    { id = "si_gem", enable = true, price = 100, sprite = "spr_gem", name = "Gem",
      pieces = { { id = "p_gem", full_sprite = "spr_gem", position = {212, 412}, layer = 4,
                   usable_item_id = "ui_box" } } },
  },

  interactive_items_comon_data = { particle_system = "spark_found" },
  interactive_items = { { id = "ii_key_loc", id_for_episode = "key", full_sprite = "spr_key",
                          position = {700, 500} } },
  evidence_items_common_data = { particle_system = "spark_found" },
  evidence_items = { { id = "ev_note_loc", id_for_episode = "note", full_sprite = "spr_note",
                       position = {500, 300} } },

  usable_items_common_data = { },
  usable_items = { { id = "ui_box", interact_on_id = "key", position = {180, 380}, layer = 5,
                     front_anim = "anim_box_open", highlight = "spr_box_hl" } },
  door_items_common_data = { is_location_complete = "Door_IsLocationComplete",
                             fade_to_location = "Door_FadeToLocation" },
  door_items = { { id = "door_exit", location = "g_minigame_screen", position = {880, 150},
                   layer = 1, front_anim = "anim_door_open", highlight = "spr_door_hl",
                   highlight_opened = "spr_door_hl_open" } },
  bonus_items = { { id = "bonus_star", sprite = "spr_bonus", position = {60, 80}, layer = 2,
                    on_event = "Bonus_OnEvent", handler = "Bonus_OnClick" } },
  -- A bandit comes out every few seconds and stays three.
  bandit_common_data = { gun_load_anim = "coin_spin", gun_shoot_anim = "coin_spin",
                         wait_time = {1500, 1500}, appear_time = 300, visible_time = {3000, 3000},
                         particle_system = "spark_found", fire_event_on_bandit_kill = "BANDIT_SHOT" },
  bandits = { { id = "loc_bandit", sprite = "spr_bandit", position = {600, 150},
                highlight = "spr_bandit" } },
  casual_common_data = { },
  casual_items = { { id = "casual_vase", sprite = "spr_casual", position = {400, 560},
                     layer = 2 } },

  -- List order is draw order; the rectangles do not overlap, so the topmost
  -- enabled control gets the mouse.
  controls = {
    { id = "scene", kind = "post_render", rect = {0, 0, 1024, 768} },
    { id = "field", kind = "area", id_in_cpp = 10, rect = {0, 0, 1024, 660},
      on_mouse_l_button = "Loc_FieldLButton" },
    { id = "si_panel", kind = "search_items_panel", rect = {230, 690, 570, 70} },
    { id = "inv_panel", kind = "interactive_items_panel", id_in_cpp = 11,
      rect = {812, 670, 212, 98} },
    { id = "held_item", kind = "interactive_item_render", rect = {0, 0, 1, 1} },
    { id = "btn_hint", kind = "button", rect = {10, 730, 90, 30}, text = "Hint",
      font = "main_font", sprites = { up = "button_normal", over = "button_lit",
      down = "button_lit" }, interact_on_up = true, on_mouse_l_button = "Loc_OnButton" },
    { id = "btn_back", kind = "button", rect = {110, 730, 90, 30}, text = "Back",
      font = "main_font", sprites = { up = "button_normal", over = "button_lit",
      down = "button_lit" }, interact_on_up = true, on_mouse_l_button = "Loc_OnButton" },
    { id = "btn_pictures", kind = "button", rect = {904, 20, 110, 30}, text = "Pictures",
      font = "main_font", sprites = { up = "button_normal", over = "button_lit",
      down = "button_lit" }, interact_on_up = true, on_mouse_l_button = "Loc_OnButton" },
    -- A label takes no clicks: the field under it still does.
    { id = "temperature", kind = "label", rect = {312, 150, 400, 40}, text = "",
      font = "main_font", alignment = "center", alignment_vert = "middle" },
  },
}

-- The field is an area: it hands its clicks to the location.
function Loc_FieldLButton(id, down, state)
  if down then hge.screen_call_on_user_click(10) end
end

function Loc_OnFieldClick(screen_id, found, x, y, kind)
  hge.log("location field:", tostring(found), x, y, kind)
end

function Loc_OnInvClick(screen_id, clicked, x, y, kind)
  hge.log("location inventory:", tostring(clicked))
end

function Loc_OnFadeIn()
  loc_demo_leaving = false
  -- A tick left from an earlier visit waits for this screen: one is enough.
  hge.cancel("Loc_ShowTemperature")
  Loc_ShowTemperature()
end

-- Names mode asks whether the player prefers pictures in the list.
function IsImageMode(screen_id)
  return g_user_data.list_pictures == true
end

function Loc_TemperatureText(value)
  if value == 0 then return "" end
  local word = value >= 0.5 and "Hot" or value > 0 and "Warm" or value > -0.5 and "Cool"
               or "Cold"
  return string.format("%s %+.2f", word, value)
end

-- How near the mouse is to something to find, on the plate, ten times a second.
function Loc_ShowTemperature()
  hge.label_set_string("temperature", Loc_TemperatureText(hge.location_get_temperature()))
  hge.schedule(100, "Loc_ShowTemperature")
end

-- Also called when a complete location is entered again: act once.
function Loc_OnAllFound(kind)
  if g_user_data.loc_demo_done then return end
  g_user_data.loc_demo_done = true
  hge.location_funbox_effect({ id = "well_done", animation = "anim_well_done",
                               position = {512, 400}, scale = 3 })
  hge.schedule(1500, "Loc_Leave")
end

function Loc_Leave()
  hge.fade("g_selector_screen")
end

function Loc_OnButton(id, down)
  if down then return end
  if id == "btn_hint" then
    hge.location_show_hint()
  elseif id == "btn_pictures" then
    -- The list turns to pictures a moment later, and stays so.
    g_user_data.list_pictures = true
    hge.location_to_image_mode(300)
  else
    hge.fade("g_selector_screen")
  end
end

function Door_IsLocationComplete(location)
  return true
end

-- Called on every update after the door has opened: leave once.
function Door_FadeToLocation(location)
  if loc_demo_leaving then return end
  loc_demo_leaving = true
  if not hge.is_loaded_screen(location) then
    hge.load_screen("assets/data/scripts/screen_minigame.lua", location, "minigame")
  end
  hge.fade(location)
end

function Bonus_OnEvent(event_name, sender, screen_id)
  return 2
end

function Bonus_OnClick(screen_id, item_id, x, y, key, param)
  return 1
end
