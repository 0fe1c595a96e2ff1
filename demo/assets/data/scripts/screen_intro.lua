-- The intro: a short comics between the splash and the main menu, shown
-- until the player has seen it once (the first script picks the screen after
-- the splash). A click skips the fade, the typing, then the waits.
-- The bubbles keep clear of the sun and the moon.
-- A bubble is as wide as its longest line and a margin on each side (text
-- wraps only at the bubble's edge, so a longer text carries its own line
-- break), 72 pixels high for one line, 96 for two.
local function Bubble(id, x, y, text, width)
  local _, breaks = text:gsub("\n", "")
  return { id = id, kind = "comics_replic", rect = {x, y, width, 72 + 24 * breaks},
    buble = "comics_bubble",
    text = text, shadow_font = "text_shadow", shadow_offset = {1, 1}, alignment = "center",
    alignment_vert = "middle" }
end

g_intro_screen = {
  background = { sprite = "backdrop", position = {0, 0} },
  on_fade_in = "IntroScreen_OnFadeIn",
  controls = {
    { id = "intro_comics", kind = "comics_container", rect = {72, 144, 880, 480},
      sprite = "comics_page", start_events = {"INTRO_START"}, font = "main_font",
      comics_appear_time = 1, time_between_replics = 1.2, time_between_comics = 0.8,
      need_replic_typing = true, replic_typing_speed = 24,
      on_comics_complete = "IntroScreen_OnComplete",
      comics = {
        { id = "intro_day", kind = "comics", rect = {24, 24, 400, 432}, sprite = "comics_day",
          replics = { Bubble("intro_day_1", 16, 16, "Welcome to\nHarrowmere.", 170) } },
        { id = "intro_night", kind = "comics", rect = {456, 24, 400, 432},
          sprite = "comics_night",
          replics = { Bubble("intro_night_1", 148, 16, "Its secrets\nwait for you.", 170) } },
      } },
  },
}

function IntroScreen_OnFadeIn()
  hge.fire_event("INTRO_START", "g_intro_screen")
end

function IntroScreen_OnComplete(id)
  UserData_IntroSeen()
  hge.schedule(1000, "IntroScreen_Leave")
end

-- The screen before the intro is the splash: the menu is named, not popped.
function IntroScreen_Leave()
  if hge.get_current_screen_id() == "g_intro_screen" then hge.fade("g_main_screen") end
end

-- Escape skips the rest of the intro, which then counts as seen.
g_escape_actions = g_escape_actions or {}
g_escape_actions.g_intro_screen = function()
  hge.cancel("IntroScreen_Leave")
  if not g_user_data.intro_seen then UserData_IntroSeen() end
  IntroScreen_Leave()
end
