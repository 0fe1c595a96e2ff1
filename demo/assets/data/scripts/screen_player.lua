-- The player page: the player's name typed into a field (a second, masked
-- field for a password), the names saved before in a list, and a bar and a
-- counter that show how much of the field the name fills.
local NAME_MAX = 16

g_player_screen = {
  on_fade_in = "PlayerScreen_OnFadeIn",
  background = { sprite = "page_back", position = {0, 0} },
  controls = {
    { id = "player_plate", kind = "image", sprite = "main_menu_title", rect = {384, 112, 256, 48},
      controls = {
        { id = "player_title", kind = "label", rect = {0, 0, 256, 48}, text = "Player",
          font = "title_text", shadow_font = "title_shadow", shadow_offset = {2, 2},
          alignment = "center", alignment_vert = "middle" },
      } },
    { id = "player_name_label", kind = "label", rect = {232, 222, 150, 24}, text = "Name",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {2, 2},
      alignment = "left" },
    { id = "player_name", kind = "input", rect = {392, 220, 240, 28}, font = "main_font",
      back_sprite = "field_back", focus_sprite = "field_focus", size_max = NAME_MAX,
      shadow_font = "main_font", shadow_offset = {1, 1},
      on_key_click = "PlayerScreen_OnKey", on_key_click_snd = "click" },
    { id = "player_password_label", kind = "label", rect = {232, 266, 150, 24},
      text = "Password", font = "main_font", shadow_font = "text_shadow",
      shadow_offset = {2, 2}, alignment = "left" },
    { id = "player_password", kind = "input", rect = {392, 264, 240, 28}, font = "main_font",
      back_sprite = "field_back", focus_sprite = "field_focus", is_password = true,
      size_max = 24, on_key_click_snd = "click" },
    { id = "saved_names", kind = "list", rect = {392, 310, 240, 110}, font = "main_font",
      back_color = "FF281E14", text_color = "FFE0D0B0", selected_color = "FFE6B428",
      mouse_over_color = "FF5A4020", on_change_selection = "PlayerScreen_OnSelect" },
    { id = "name_fill", kind = "progress", rect = {392, 436, 240, 20},
      back_sprite = "bar_back", middle_sprite = "bar_fill", front_sprite = "bar_frame",
      time_to_fill = 1500, got_max_call_back = "PlayerScreen_OnFull" },
    { id = "name_letters", kind = "number", rect = {642, 432, 60, 28}, font = "main_font",
      align_horz = 0, align_vert = 8, base_speed = 8 },
    { id = "player_save", kind = "button", rect = {392, 480, 110, 40}, text = "Save",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
      sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
      on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "PlayerScreen_OnButton" },
    { id = "player_back", kind = "button", rect = {522, 480, 110, 40}, text = "Back",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
      sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
      on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "PlayerScreen_OnButton" },
  },
}

local function letters(text)
  return select(2, text:gsub("[^\128-\191]", ""))
end

local function saved_names()
  g_user_data.player_names = g_user_data.player_names or { "Davor", "Mila", "Oskar" }
  return g_user_data.player_names
end

-- The bar and the counter follow the name's length.
local function show_fill(name)
  local count = letters(name)
  hge.progress_set_value("name_fill", count / NAME_MAX, true)
  hge.number_set_value("name_letters", count, false)
end

function PlayerScreen_OnFadeIn()
  local names = saved_names()
  if hge.list_get_item_count("saved_names") == 0 then
    for _, name in ipairs(names) do hge.list_add_item("saved_names", name) end
  end
  local current = g_user_data.player_name or ""
  hge.input_set_string("player_name", current)
  for i, name in ipairs(names) do
    if name == current then hge.list_set_sel_item("saved_names", i) end
  end
  show_fill(current)
  hge.control_set_focus("player_name")
end

-- Every typed character: Enter saves, anything else updates the bar.
function PlayerScreen_OnKey(id, value, chr)
  if chr == 13 then
    PlayerScreen_Save()
  else
    show_fill(value)
  end
  return value
end

function PlayerScreen_OnSelect(old_index, new_index, old_name, new_name)
  hge.input_set_string("player_name", new_name)
  show_fill(new_name)
end

function PlayerScreen_OnFull(id, value)
  hge.log("player name field full")
end

-- The name becomes the player's and joins the saved names.
function PlayerScreen_Save()
  local name = hge.input_get_string("player_name")
  if name == "" then return end
  g_user_data.player_name = name
  local names = saved_names()
  for i, known in ipairs(names) do
    if known == name then
      hge.list_set_sel_item("saved_names", i)
      return SaveUserData()
    end
  end
  names[#names + 1] = name
  hge.list_add_item("saved_names", name)
  hge.list_set_sel_item("saved_names", #names)
  SaveUserData()
end

function PlayerScreen_OnButton(id, down)
  if down then return end
  if id == "player_save" then return PlayerScreen_Save() end
  local back = hge.pop_prev_screen_id()
  if back ~= "" then hge.fade(back) end
end

g_escape_actions = g_escape_actions or {}
g_escape_actions.g_player_screen = function() PlayerScreen_OnButton("player_back", false) end
