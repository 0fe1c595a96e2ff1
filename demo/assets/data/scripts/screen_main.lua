-- The main menu.
g_main_screen = {
  background = {
    sprite = "main_menu_back",
    position = {0, 0},
    -- Day and night skies over the backdrop; the index starts on the day.
    sprites_liner_interpolation = {"main_menu_sun", "main_menu_moon"},
    parts = {
      {id = "menu_coin", animation = "coin_spin", position = {512, 300}, scale = 2},
      {id = "sun_glow", magic_particles = "glow_loop", position = {860, 120}},
    },
  },
  on_fade_in = "MainScreen_OnFadeIn",
  -- The title plate with a spinning coin at each end, and the pictures of the
  -- menu's buttons (the buttons themselves come later). Child rectangles are
  -- relative to their parent.
  controls = {
    { id = "main_title", kind = "image", sprite = "main_menu_title", rect = {384, 40, 256, 48},
      controls = {
        { id = "main_title_coin_left", kind = "image", sprite = "coin_spin", rect = {8, 8, 32, 32} },
        { id = "main_title_coin_right", kind = "image", sprite = "coin_spin", rect = {216, 8, 32, 32} },
      } },
    { id = "main_picture_play", kind = "image", sprite = "button_normal", rect = {448, 560, 128, 32} },
    { id = "main_picture_exit", kind = "image", sprite = "button_lit", rect = {448, 610, 128, 32} },
  },
  -- The title greets the player, then shines now and then, and bows out when
  -- a game starts.
  complex_animations = {
    {
      id = "title",
      animations = {
        { id = "greeting", next_animation = "shining",
          stages = {
            { start_time = 0.0, callback = "MainScreen_TitleAppear" },
            { start_time = 1.5, callback = "MainScreen_TitleShine" },
          } },
        { id = "shining", next_animation = "shining",
          stages = { { start_time = 4.0, callback = "MainScreen_TitleShine" } } },
        { id = "leaving", select_event = "MAIN_MENU_PLAY",
          stages = { { start_time = 0.0, callback = "MainScreen_TitleLeave" } } },
      },
    },
  },
}

main_screen_title = main_screen_title or { shown = false, shines = 0, left = false }

-- The menu music (static.res stream "theme") starts, or keeps running on a
-- return; then the title plays.
function MainScreen_OnFadeIn()
  if hge.music_get_name() ~= "theme" then hge.music_play("theme") end
  if not hge.is_event_listener_added("MAIN_MENU_PLAY", "MainScreen_OnPlay") then
    hge.add_event_listener("MAIN_MENU_PLAY", "MainScreen_OnPlay")
  end
  MainScreen_PlayTitle()
end

-- The play button's event, as any script may raise it (hge.fire_event).
function MainScreen_OnPlay(event, sender)
  hge.log("main menu:", event, "from", sender)
end

-- A selected animation waits until the screen plays its time lines again.
function MainScreen_PlayTitle()
  if hge.screen_complex_anim_play then hge.screen_complex_anim_play() end
end

-- Asked from a stage, the play comes on a later frame, once the stage is done.
local function play_title_soon()
  if hge.schedule then hge.schedule(0, "MainScreen_PlayTitle") end
end

function MainScreen_TitleAppear(animation)
  main_screen_title.shown = true
end

function MainScreen_TitleShine(animation)
  main_screen_title.shines = main_screen_title.shines + 1
  play_title_soon()
end

function MainScreen_TitleLeave(animation)
  main_screen_title.left = true
end
