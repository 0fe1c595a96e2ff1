-- The location selector: the demo location and the mini-game, each with a
-- check mark beside its button once it is finished.
g_selector_screen = {
  background = { sprite = "main_menu_back", position = {0, 0} },
  on_fade_in = "SelectorScreen_OnFadeIn",
  controls = {
    { id = "selector_title", kind = "label", rect = {312, 300, 400, 40},
      text = "Choose a location", font = "main_font", alignment = "center",
      alignment_vert = "middle", shadow_font = "main_font", shadow_offset = {2, 2} },
    { id = "selector_back", kind = "button", rect = {432, 520, 160, 40}, text = "Back",
      font = "main_font", sprites = { up = "button_normal", over = "button_lit",
      down = "button_lit" }, on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "SelectorScreen_OnBack" },
    { id = "selector_location", kind = "button", rect = {432, 380, 160, 40}, text = "Location",
      font = "main_font", sprites = { up = "button_normal", over = "button_lit",
      down = "button_lit" }, on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "SelectorScreen_OnLocation" },
    { id = "selector_minigame", kind = "button", rect = {432, 440, 160, 40}, text = "Mini-game",
      font = "main_font", sprites = { up = "button_normal", over = "button_lit",
      down = "button_lit" }, on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "SelectorScreen_OnMiniGame" },
    { id = "selector_location_done", kind = "image", rect = {600, 388, 24, 24}, sprite = "" },
    { id = "selector_minigame_done", kind = "image", rect = {600, 448, 24, 24}, sprite = "" },
  },
}

-- Before the screen fades in: the marks follow the save data.
function SelectorScreen_OnFadeIn()
  hge.image_set_sprite("selector_location_done", g_user_data.loc_demo_done and "check_mark" or "")
  hge.image_set_sprite("selector_minigame_done", g_user_data.minigame_done and "check_mark" or "")
  HallOfFame_Poll()
end

function SelectorScreen_OnBack(id, down)
  if not down then hge.fade(hge.pop_prev_screen_id()) end
end

function SelectorScreen_OnMiniGame(id, down)
  if down then return end
  if not hge.is_loaded_screen("g_minigame_screen") then
    hge.load_screen("assets/data/scripts/screen_minigame.lua", "g_minigame_screen", "minigame")
  end
  hge.fade("g_minigame_screen")
end

function SelectorScreen_OnLocation(id, down)
  if down then return end
  if not hge.is_loaded_screen("loc_demo") then
    hge.load_screen("assets/data/scripts/loc_demo.lua", "loc_demo", "location")
  end
  hge.fade("loc_demo")
end
