-- The options page: music and sound volumes on sliders, full screen on a
-- check box. What the player sets is kept in the user's config.ini, section
-- settings (stream_volume, effect_volume, full_screen), which the next start
-- reads; the page shows the values in force.
local function Text(id, rect, text)
  return { id = id, kind = "label", rect = rect, text = text, font = "main_font",
    shadow_font = "text_shadow", shadow_offset = {2, 2}, alignment = "left",
    alignment_vert = "middle" }
end

g_options_screen = {
  on_fade_in = "OptionsScreen_OnFadeIn",
  background = { sprite = "page_back", position = {0, 0} },
  controls = {
    { id = "options_plate", kind = "image", sprite = "main_menu_title", rect = {384, 112, 256, 48},
      controls = {
        { id = "options_title", kind = "label", rect = {0, 0, 256, 48}, text = "Options",
          font = "title_text", shadow_font = "title_shadow", shadow_offset = {2, 2},
          alignment = "center", alignment_vert = "middle" },
      } },
    { id = "options_about", kind = "label", rect = {262, 200, 500, 60},
      text = "Your settings are kept for the next start.", font = "main_font",
      shadow_font = "text_shadow", shadow_offset = {2, 2}, alignment = "center",
      alignment_vert = "middle" },
    Text("music_label", {312, 298, 180, 24}, "Music"),
    { id = "music_volume", kind = "slider", rect = {512, 306, 200, 12}, padding = 6,
      back_sprite = "slider_track", curret_sprite = "slider_knob",
      on_move = "OptionsScreen_OnMusic", on_mouse_l_button = "OptionsScreen_OnMusicButton" },
    Text("sound_label", {312, 358, 180, 24}, "Sound"),
    { id = "sound_volume", kind = "slider", rect = {512, 366, 200, 12}, padding = 6,
      back_sprite = "slider_track", curret_sprite = "slider_knob",
      on_move = "OptionsScreen_OnSound", on_mouse_l_button = "OptionsScreen_OnSoundButton" },
    Text("full_screen_label", {312, 420, 180, 24}, "Full screen"),
    { id = "full_screen", kind = "check", rect = {512, 420, 24, 24},
      back_sprite = "check_box", pin_sprite = "check_mark",
      on_click = "OptionsScreen_OnFullScreen" },
    { id = "options_back", kind = "button", rect = {432, 520, 160, 40}, text = "Back",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
      sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
      on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "OptionsScreen_OnBack" },
  },
}

-- The controls show the settings in force: the music plays as a stream, so
-- its slider is the stream volume (the config's stream_volume), the sound
-- slider the effects volume.
function OptionsScreen_OnFadeIn()
  hge.slider_set_value("music_volume", hge.get_stream_volume() / 100)
  hge.slider_set_value("sound_volume", hge.get_sound_volume() / 100)
  hge.check_set_value("full_screen", hge.is_fullscreen())
end

local function percent(value) return math.floor(value * 100 + 0.5) end

-- Kept when a slider is let go, when the box is clicked and when the page
-- is left.
function OptionsScreen_Save()
  hge.ini_set_int("settings", "stream_volume", hge.get_stream_volume())
  hge.ini_set_int("settings", "effect_volume", hge.get_sound_volume())
  hge.ini_set_string("settings", "full_screen", tostring(hge.is_fullscreen()))
end

function OptionsScreen_OnMusic(value) hge.set_stream_volume(percent(value)) end
function OptionsScreen_OnSound(value) hge.set_sound_volume(percent(value)) end

function OptionsScreen_OnMusicButton(value, down)
  OptionsScreen_OnMusic(value)
  if not down then OptionsScreen_Save() end
end

function OptionsScreen_OnSoundButton(value, down)
  OptionsScreen_OnSound(value)
  if not down then OptionsScreen_Save() end
end

function OptionsScreen_OnFullScreen(checked)
  hge.set_fullscreen(checked)
  OptionsScreen_Save()
end

function OptionsScreen_Leave()
  OptionsScreen_Save()
  local back = hge.pop_prev_screen_id()
  if back ~= "" then hge.fade(back) end
end

function OptionsScreen_OnBack(id, down)
  if not down then OptionsScreen_Leave() end
end

g_escape_actions = g_escape_actions or {}
g_escape_actions.g_options_screen = function() OptionsScreen_Leave() end
