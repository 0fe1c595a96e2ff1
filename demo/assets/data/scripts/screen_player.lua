-- The player page: the player's name typed into a field, the names saved
-- before in a list (a name picked there is the player's at once), and a bar
-- and a counter that show how many of the field's letters the name takes.
-- Scores go to the hall of fame under the name, which takes plain letters
-- only: a name with others is told so here, and so is a full field, and a
-- letter the font has no picture for, which the field leaves out. A name
-- typed is the player's by Save, Enter or Back, and when the window is
-- closed on the page.
local NAME_MAX = 16

local function PageText(id, rect, text)
  return { id = id, kind = "label", rect = rect, text = text, font = "main_font",
    shadow_font = "text_shadow", shadow_offset = {2, 2}, alignment = "left",
    alignment_vert = "middle" }
end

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
    PageText("player_name_label", {232, 220, 150, 28}, "Name"),
    -- The field's frame is a picture of its own: the field draws its text
    -- from its left edge, so it sits a little inside the frame, which is
    -- wide enough for the widest name the field takes (16 of the font's
    -- widest letter, and the caret). It is the page's only field and keeps
    -- the keyboard.
    { id = "player_name_frame", kind = "image", sprite = "field_focus",
      rect = {392, 220, 348, 28} },
    { id = "player_name", kind = "input", rect = {402, 223, 330, 24}, font = "main_font",
      size_max = NAME_MAX, shadow_font = "text_shadow", shadow_offset = {1, 1},
      on_key_click = "PlayerScreen_OnKey", on_key_click_snd = "click" },
    -- Right under the field: a letter typed there that it left out.
    PageText("player_name_left_out", {392, 254, 400, 24}, ""),
    PageText("player_names_label", {232, 310, 150, 28}, "Players"),
    -- Its font sets the names in from the edge line and the scroll mark; as
    -- wide as the field's frame, it shows whole every name the field takes.
    { id = "saved_names", kind = "list", rect = {392, 310, 348, 110}, font = "list_font",
      back_color = "FF281E14", text_color = "FFE0D0B0", selected_color = "FFE6B428",
      mouse_over_color = "FF5A4020", on_change_selection = "PlayerScreen_OnSelect" },
    PageText("name_fill_label", {232, 434, 150, 24}, "Letters"),
    { id = "name_fill", kind = "progress", rect = {392, 436, 240, 20},
      back_sprite = "bar_back", middle_sprite = "bar_fill", front_sprite = "bar_frame",
      time_to_fill = 1500, got_max_call_back = "PlayerScreen_OnFull" },
    -- The count stands right-aligned before "of", one space's width apart,
    -- whether it has one digit or two.
    { id = "name_letters", kind = "number", rect = {640, 432, 26, 28}, font = "main_font",
      align_horz = 1, align_vert = 8, base_speed = 8 },
    PageText("name_letters_of", {674, 432, 80, 28}, "of " .. NAME_MAX),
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
    -- Shown while the field is full, and while the name has letters the
    -- hall of fame cannot take.
    { id = "player_name_note", kind = "label", rect = {232, 532, 560, 66}, text = "",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {2, 2},
      alignment = "center", alignment_vert = "middle" },
  },
}

local function letters(text)
  return select(2, text:gsub("[^\128-\191]", ""))
end

local function saved_names()
  g_user_data.player_names = g_user_data.player_names or { "Davor", "Mila", "Oskar" }
  return g_user_data.player_names
end

-- A letter the font has no picture for was typed and left out of the name
-- in the field since the page came in or a name was picked.
local letter_left_out = false
-- The name the bar and the note show.
local shown_name = ""

-- The bar and the counter follow the name's length; the note tells when the
-- field is full (a letter more is not taken) and when the hall of fame
-- cannot take the name; the line under the field, when a letter was left
-- out.
local function show_fill(name)
  shown_name = name
  local count = letters(name)
  hge.progress_set_value("name_fill", count / NAME_MAX, true)
  hge.number_set_value("name_letters", count, false)
  local notes = {}
  if count >= NAME_MAX then
    notes[#notes + 1] = "The field is full: a name takes " .. NAME_MAX .. " letters at most."
  end
  if name:find("[\128-\255]") then
    notes[#notes + 1] = "The hall of fame takes names in plain letters (A to Z) only:\n" ..
                        "it cannot take scores under this name."
  end
  hge.label_set_string("player_name_note", table.concat(notes, "\n"))
  hge.label_set_string("player_name_left_out",
                       letter_left_out and "A letter the font cannot show was left out." or "")
end

function PlayerScreen_OnFadeIn()
  local names = saved_names()
  if hge.list_get_item_count("saved_names") == 0 then
    for _, name in ipairs(names) do hge.list_add_item("saved_names", name) end
  end
  local current = g_user_data.player_name or ""
  letter_left_out = false
  hge.input_set_string("player_name", current)
  for i, name in ipairs(names) do
    if name == current then hge.list_set_sel_item("saved_names", i) end
  end
  show_fill(current)
  hge.control_set_focus("player_name")
end

-- Every typed character: Enter saves, anything else updates the bar. The
-- field hands on a letter it did not take with the name unchanged: one the
-- font has no picture for, or one past a full field.
function PlayerScreen_OnKey(id, value, chr)
  if chr == 13 then
    PlayerScreen_Save()
  else
    local typing = chr >= 32 and chr ~= 127
    if typing and value == shown_name and letters(value) < NAME_MAX then
      letter_left_out = true
    end
    show_fill(value)
  end
  return value
end

-- A name picked from the list is the player's at once (Back keeps it).
function PlayerScreen_OnSelect(old_index, new_index, old_name, new_name)
  letter_left_out = false
  hge.input_set_string("player_name", new_name)
  show_fill(new_name)
  hge.control_set_focus("player_name")
  if new_name ~= "" and new_name ~= g_user_data.player_name then
    g_user_data.player_name = new_name
    SaveUserData()
  end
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

-- A name typed and not saved yet is kept, as Save does; an emptied field
-- keeps the player's name.
function PlayerScreen_KeepTyped()
  if hge.input_get_string("player_name") ~= (g_user_data.player_name or "") then
    PlayerScreen_Save()
  end
end

function PlayerScreen_OnButton(id, down)
  if down then return end
  if id == "player_save" then
    hge.control_set_focus("player_name")
    return PlayerScreen_Save()
  end
  -- Back (or Escape) keeps the name typed.
  PlayerScreen_KeepTyped()
  local back = hge.pop_prev_screen_id()
  if back ~= "" then hge.fade(back) end
end

g_escape_actions = g_escape_actions or {}
g_escape_actions.g_player_screen = function() PlayerScreen_OnButton("player_back", false) end
-- So does closing the window on the page.
g_close_actions = g_close_actions or {}
g_close_actions.g_player_screen = PlayerScreen_KeepTyped
