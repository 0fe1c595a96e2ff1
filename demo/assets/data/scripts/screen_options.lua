-- The options page: music and sound volumes on sliders, full screen on a
-- check box.
g_options_screen = {
  on_fade_in = "OptionsScreen_OnFadeIn",
  background = { sprite = "main_menu_back", position = {0, 0} },
  controls = {
    { id = "options_title", kind = "label", rect = {312, 200, 400, 40}, text = "Options",
      font = "main_font", alignment = "center", alignment_vert = "middle" },
    { id = "music_label", kind = "label", rect = {312, 300, 180, 24}, text = "Music",
      font = "main_font", alignment = "left" },
    { id = "music_volume", kind = "slider", rect = {512, 306, 200, 12}, padding = 6,
      back_sprite = "slider_track", curret_sprite = "slider_knob",
      on_move = "OptionsScreen_OnMusic", on_mouse_l_button = "OptionsScreen_OnMusicButton" },
    { id = "sound_label", kind = "label", rect = {312, 360, 180, 24}, text = "Sound",
      font = "main_font", alignment = "left" },
    { id = "sound_volume", kind = "slider", rect = {512, 366, 200, 12}, padding = 6,
      back_sprite = "slider_track", curret_sprite = "slider_knob",
      on_move = "OptionsScreen_OnSound", on_mouse_l_button = "OptionsScreen_OnSoundButton" },
    { id = "full_screen_label", kind = "label", rect = {312, 420, 180, 24},
      text = "Full screen", font = "main_font", alignment = "left" },
    { id = "full_screen", kind = "check", rect = {512, 420, 24, 24},
      back_sprite = "check_box", pin_sprite = "check_mark",
      on_click = "OptionsScreen_OnFullScreen" },
    { id = "options_back", kind = "button", rect = {432, 520, 160, 40}, text = "Back",
      font = "main_font", sprites = { up = "button_normal", over = "button_lit",
      down = "button_lit" }, on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "OptionsScreen_OnBack" },
  },
}

-- The controls show the settings as the engine has them.
function OptionsScreen_OnFadeIn()
  hge.slider_set_value("music_volume", hge.get_music_volume() / 100)
  hge.slider_set_value("sound_volume", hge.get_sound_volume() / 100)
  hge.check_set_value("full_screen", hge.is_fullscreen())
end

function OptionsScreen_OnMusic(value) hge.set_music_volume(value * 100) end
function OptionsScreen_OnSound(value) hge.set_sound_volume(value * 100) end
function OptionsScreen_OnMusicButton(value, down) OptionsScreen_OnMusic(value) end
function OptionsScreen_OnSoundButton(value, down) OptionsScreen_OnSound(value) end

function OptionsScreen_OnFullScreen(checked) hge.set_fullscreen(checked) end

function OptionsScreen_OnBack(id, down)
  if not down then hge.fade(hge.pop_prev_screen_id()) end
end
