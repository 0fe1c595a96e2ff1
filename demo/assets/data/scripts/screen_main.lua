-- The main menu.

-- A menu button; its release over it is its click. With a tooltip, the tip
-- shows a second after the mouse comes over the button, on its right (or at
-- `tip_x`, relative to the button).
local function MainMenuButton(id, y, text, tooltip, x, tip_x)
  local button = { id = id, kind = "button", rect = {x or 432, y, 160, 40}, text = text,
    font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
    sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
    on_mouse_over_snd = "click", interact_on_up = true,
    on_mouse_l_button = "MainScreen_OnButton" }
  if tooltip then
    button.controls = {
      { id = id .. "_hint", kind = "hint", back_sprite = "hint_back",
        rect = {tip_x or 168, 4, 208, 32},
        controls = {
          { id = id .. "_hint_text", kind = "label", rect = {0, 0, 208, 32}, font = "main_font",
            shadow_font = "text_shadow", shadow_offset = {1, 1},
            text = tooltip, alignment = "center", alignment_vert = "middle" },
        } },
    }
  end
  return button
end

-- A line of text with a shadow, centred in its rectangle.
local function Line(id, rect, text, font, shadow)
  return { id = id, kind = "label", rect = rect, text = text, font = font or "main_font",
    shadow_font = shadow or "text_shadow", shadow_offset = {2, 2}, alignment = "center",
    alignment_vert = "middle" }
end

local function DialogButton(id, x, text)
  return { id = id, kind = "button", rect = {x, 96, 140, 40}, text = text,
    font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
    sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
    on_mouse_over_snd = "click", interact_on_up = true,
    on_mouse_l_button = "MainScreen_OnQuitDialog" }
end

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
  -- The title plate with a spinning coin at each end and the game's name;
  -- under it the welcome panel (painted in the backdrop) greets the player
  -- and tells what is left to play; then the menu's buttons, each button's
  -- release over it being its click, and the coin tray. Child rectangles
  -- are relative to their parent. List order is drawing order: the quit
  -- dialog comes last, so that its darkening covers everything else.
  controls = {
    { id = "main_title", kind = "image", sprite = "main_menu_title", rect = {384, 40, 256, 48},
      controls = {
        { id = "main_title_coin_left", kind = "image", sprite = "coin_spin", rect = {8, 8, 32, 32} },
        { id = "main_title_coin_right", kind = "image", sprite = "coin_spin", rect = {216, 8, 32, 32} },
        Line("main_title_text", {40, 0, 176, 48}, "Harrowmere", "title_text", "title_shadow"),
      } },
    Line("main_welcome", {322, 132, 380, 36}, "Welcome to Harrowmere!"),
    Line("main_progress", {322, 170, 380, 36}, "Something was lost here. Find it!"),
    MainMenuButton("play", 420, "Play", "Start a game"),
    MainMenuButton("player", 360, "Player", "Who is playing"),
    MainMenuButton("options", 480, "Options", "Sound and screen"),
    MainMenuButton("story", 540, "Story", "How it began"),
    MainMenuButton("quit", 600, "Quit", "Leave the game"),
    -- Also F1.
    MainMenuButton("credits", 704, "Credits", "Who made it (F1)", 832, -216),
    -- A tray of coins under the buttons: one drifts to and fro, fading on the
    -- way, one follows the mouse along the tray's lower row, and a click
    -- brings a coin to the top of the tray.
    { id = "main_coin_tray", kind = "reach_entity_holder", rect = {250, 644, 530, 64},
      on_mouse_l_button = "MainScreen_CoinClicked",
      graphics_entities = {
        { id = "drifting_coin", animation = "coin_spin", position = {50, 16} },
        { id = "mouse_coin", animation = "coin_spin", position = {262, 48} },
      } },
    -- Asked before leaving: Yes leaves, No (or Escape) closes it. Clicks
    -- outside it only make it shake.
    { id = "quit_dialog", kind = "dialog", back_sprite = "dialog_back",
      rect = {312, 280, 400, 160},
      on_show_event = {"MAIN_MENU_QUIT_ASK"}, on_hide_event = {"MAIN_MENU_QUIT_CANCEL"},
      controls = {
        Line("quit_dialog_text", {0, 24, 400, 40}, "Leave the game?"),
        DialogButton("quit_yes", 40, "Yes"),
        DialogButton("quit_no", 220, "No"),
      } },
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

-- The welcome panel: the player's name, and what is left to play.
function MainScreen_ShowWelcome()
  local name = g_user_data.player_name or ""
  hge.label_set_string("main_welcome", name ~= "" and "Welcome, " .. name .. "!"
                                       or "Welcome to Harrowmere!")
  local progress
  if g_user_data.loc_demo_done and g_user_data.minigame_done then
    progress = "All done. Well played!"
  elseif g_user_data.loc_demo_done then
    progress = "The mini-game waits for you."
  else
    progress = "Something was lost here. Find it!"
  end
  hge.label_set_string("main_progress", progress)
end

-- The menu music (static.res stream "theme") starts, or keeps running on a
-- return; then the title plays.
function MainScreen_OnFadeIn()
  MainScreen_ShowWelcome()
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

-- The menu's screens are built the first time they are asked for.
local menu_targets = {
  play = { id = "g_selector_screen", file = "assets/data/scripts/screen_selector.lua",
           type = "selector" },
  options = { id = "g_options_screen", file = "assets/data/scripts/screen_options.lua",
              type = "common_screen" },
  player = { id = "g_player_screen", file = "assets/data/scripts/screen_player.lua",
             type = "common_screen" },
  -- Built afresh each time, so that its comics plays from the start.
  story = { id = "g_story_screen", file = "assets/data/scripts/screen_story.lua",
            type = "common_screen", fresh = true },
}

function MainScreen_Open(id)
  local target = menu_targets[id]
  if target.fresh and hge.is_loaded_screen(target.id) then hge.delete_screen_by_id(target.id) end
  if not hge.is_loaded_screen(target.id) then
    hge.load_screen(target.file, target.id, target.type)
  end
  hge.fade(target.id, true)
end

-- The buttons' left-button hook: a release over the button opens its screen;
-- Quit leaves through the window's exit handler.
function MainScreen_OnButton(id, down)
  if down then return end
  if id == "quit" then
    hge.fire_event("MAIN_MENU_QUIT_ASK", "g_main_screen")
    return
  end
  if id == "credits" then return f1_button_push() end
  if id == "play" then hge.fire_event("MAIN_MENU_PLAY", "g_main_screen") end
  MainScreen_Open(id)
end

main_screen_coins = main_screen_coins or { trips = 0, clicked = "" }

function MainScreen_CoinClicked(holder, coin, down)
  if coin ~= "" then main_screen_coins.clicked = coin end
end

function MainScreen_CoinOut()
  main_screen_coins.trips = main_screen_coins.trips + 1
  hge.control_ge_move_to{ control_id = "main_coin_tray", entity_id = "drifting_coin",
    points = {{724, 660}, {300, 660}}, speed = 200, on_finish = "MainScreen_CoinBack" }
  hge.control_ge_alpha_to{ control_id = "main_coin_tray", entity_id = "drifting_coin",
    time_line = {{0, 1}, {1, 0.3}, {2, 1}} }
end

function MainScreen_CoinBack()
  hge.control_ge_move_to{ control_id = "main_coin_tray", entity_id = "drifting_coin",
    points = {{300, 660}, {724, 660}}, speed = 200, on_finish = "MainScreen_CoinOut" }
end

-- The mouse coin follows the cursor along the tray's lower row, a step each
-- frame, and never leaves the tray (it would cover the buttons' captions).
function MainScreen_FollowMouse()
  local x = hge.cursor_get_pos()
  hge.control_ge_set_position("main_coin_tray", "mouse_coin", math.max(270, math.min(760, x)), 692)
  hge.schedule(16, "MainScreen_FollowMouse")
end

local title_fade_in = MainScreen_OnFadeIn
function MainScreen_OnFadeIn()
  title_fade_in()
  if not main_screen_coins.started then
    main_screen_coins.started = true
    MainScreen_CoinBack()
    MainScreen_FollowMouse()
  end
end

-- Escape asks whether to leave; asked, it answers No. It changes no screen.
g_escape_actions = g_escape_actions or {}
g_escape_actions.g_main_screen = function()
  local state = hge.dialog_get_state("quit_dialog")
  if state == "visible" then
    hge.fire_event("MAIN_MENU_QUIT_CANCEL", "g_main_screen")
  elseif state == "hidden" then
    hge.fire_event("MAIN_MENU_QUIT_ASK", "g_main_screen")
  end
  return false
end

-- The quit dialog's buttons: a release over Yes leaves through the window's
-- exit handler, over No the dialog fades away.
function MainScreen_OnQuitDialog(id, down)
  if down then return end
  if id == "quit_yes" then
    CommonInterface_OnGameWindowClose()
  else
    hge.fire_event("MAIN_MENU_QUIT_CANCEL", "g_main_screen")
  end
end
