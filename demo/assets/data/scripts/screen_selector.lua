-- The location selector: the demo location and the mini-game, each with a
-- check mark beside its button once it is finished.
local function SelectorButton(id, y, text, handler)
  return { id = id, kind = "button", rect = {432, y, 160, 40}, text = text,
    font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
    sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
    on_mouse_over_snd = "click", interact_on_up = true, on_mouse_l_button = handler }
end

g_selector_screen = {
  background = { sprite = "page_back", position = {0, 0} },
  on_fade_in = "SelectorScreen_OnFadeIn",
  controls = {
    { id = "selector_plate", kind = "image", sprite = "main_menu_title", rect = {384, 112, 256, 48},
      controls = {
        { id = "selector_title", kind = "label", rect = {0, 0, 256, 48},
          text = "Where to?", font = "title_text", shadow_font = "title_shadow",
          shadow_offset = {2, 2}, alignment = "center", alignment_vert = "middle" },
      } },
    { id = "selector_about", kind = "label", rect = {262, 180, 500, 110},
      text = "Search the location for what its list names; its door leads on to the "
        .. "mini-game, whose safe opens with the note found there. A tick shows what is done.",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {2, 2},
      alignment = "center", alignment_vert = "middle" },
    -- What became of the last score sent to the hall of fame.
    { id = "selector_news", kind = "label", rect = {232, 302, 560, 56}, text = "",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {2, 2},
      alignment = "center", alignment_vert = "middle" },
    SelectorButton("selector_back", 520, "Back", "SelectorScreen_OnBack"),
    SelectorButton("selector_location", 380, "Location", "SelectorScreen_OnLocation"),
    SelectorButton("selector_minigame", 440, "Mini-game", "SelectorScreen_OnMiniGame"),
    { id = "selector_location_done", kind = "image", rect = {600, 388, 24, 24}, sprite = "" },
    { id = "selector_minigame_done", kind = "image", rect = {600, 448, 24, 24}, sprite = "" },
  },
}

-- Before the screen fades in: the marks follow the save data; the hall of
-- fame's news is told.
function SelectorScreen_OnFadeIn()
  hge.image_set_sprite("selector_location_done", g_user_data.loc_demo_done and "check_mark" or "")
  hge.image_set_sprite("selector_minigame_done", g_user_data.minigame_done and "check_mark" or "")
  hge.label_set_string("selector_news", hall_of_fame_news or "")
  HallOfFame_Poll()
end

function SelectorScreen_OnBack(id, down)
  if not down then hge.fade(hge.pop_prev_screen_id()) end
end

g_escape_actions = g_escape_actions or {}
g_escape_actions.g_selector_screen = function() SelectorScreen_OnBack("selector_back", false) end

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
