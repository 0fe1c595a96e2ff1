-- The story: a comics of two strips on its own screen, reached with the main
-- menu's Story button. It starts as the screen comes in; a click skips the
-- fade, the typing, then the waits. Once it is over the menu comes back.
-- The bubbles keep clear of the sun, the moon, the cottage and the coin, and
-- their tails of the strips' frames (the lower ones end 6 pixels above).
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

g_story_screen = {
  background = { sprite = "backdrop", position = {0, 0} },
  on_fade_in = "StoryScreen_OnFadeIn",
  controls = {
    { id = "story_comics", kind = "comics_container", rect = {72, 144, 880, 480},
      sprite = "comics_page", start_events = {"STORY_START"}, font = "main_font",
      comics_appear_time = 1, time_between_replics = 1.2, time_between_comics = 0.8,
      need_replic_typing = true, replic_typing_speed = 24,
      on_comics_started = "StoryScreen_OnStarted", on_comics_complete = "StoryScreen_OnComplete",
      on_graphics_entity_show = "StoryScreen_OnEntityShow",
      comics = {
        { id = "story_day", kind = "comics", rect = {24, 24, 400, 432}, sprite = "comics_day",
          replics = {
            Bubble("story_day_1", 16, 16, "Harrowmere.\nA quiet morning.", 200),
            Bubble("story_day_2", 84, 342, "Someone has lost a coin...", 300),
          } },
        { id = "story_night", kind = "comics", rect = {456, 24, 400, 432},
          sprite = "comics_night",
          graphics_entities = {
            { id = "story_coin", animation = "coin_spin", position = {300, 370}, scale = 2 },
          },
          replics = {
            Bubble("story_night_1", 148, 16, "By night\na window glows.", 200),
            Bubble("story_night_2", 16, 342, "Find what was lost!", 236),
          } },
      } },
  },
}

story_screen = story_screen or { shown = 0 }

function StoryScreen_OnFadeIn()
  hge.fire_event("STORY_START", "g_story_screen")
end

function StoryScreen_OnStarted(id)
  story_screen.shown = story_screen.shown + 1
end

-- The coin shows with its strip.
function StoryScreen_OnEntityShow(entity)
  return true
end

function StoryScreen_OnComplete(id)
  hge.schedule(1500, "StoryScreen_Leave")
end

function StoryScreen_Leave()
  if hge.get_current_screen_id() == "g_story_screen" then hge.fade(hge.pop_prev_screen_id()) end
end

-- Escape leaves at once.
g_escape_actions = g_escape_actions or {}
g_escape_actions.g_story_screen = function()
  hge.cancel("StoryScreen_Leave")
  StoryScreen_Leave()
end
