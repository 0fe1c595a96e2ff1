-- The credits: a menu page reached with F1 from the main menu and left with
-- F1, Escape or its Back button. The title plate blinks into view with a
-- coin spinning on it; under it, who made what. Each line fits the page and
-- breaks where it is written (the label's own wrapping left a lone "a").
local CREDITS = table.concat({
  "Harrowmere Demo",
  "",
  "A small sample game for the Harrowmere runtime:",
  "a splash, a comics intro, the menus, one location",
  "with every kind of find and a mini-game in two parts.",
  "",
  "Runtime: the Harrowmere developers",
  "Pictures, sounds and video: the demo's own tools",
  "Fonts: DejaVu",
  "Under it: SDL2, OpenGL, OpenAL Soft, libsndfile,",
  "Ogg and Theora, libzip, libcurl and Lua 5.1",
  "",
  "Thank you for playing!",
}, "\n")

g_credits_screen = {
  background = {
    sprite = "page_back",
    position = {0, 0},
  },
  on_fade_in = "CreditsScreen_OnFadeIn",
  controls = {
    { id = "credits_title", kind = "image", sprite = "main_menu_title", rect = {384, 112, 256, 48},
      controls = {
        { id = "credits_coin", kind = "image", sprite = "coin_spin", rect = {8, 8, 32, 32} },
        { id = "credits_title_text", kind = "label", rect = {40, 0, 176, 48}, text = "Credits",
          font = "title_text", shadow_font = "title_shadow", shadow_offset = {2, 2},
          alignment = "center", alignment_vert = "middle" },
      } },
    { id = "credits_text", kind = "label", rect = {262, 190, 500, 320}, text = CREDITS,
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
      alignment = "center", alignment_vert = "top" },
    { id = "credits_back", kind = "button", rect = {432, 540, 160, 40}, text = "Back",
      font = "main_font", shadow_font = "text_shadow", shadow_offset = {1, 1},
      sprites = { up = "button_normal", over = "button_lit", down = "button_lit" },
      on_mouse_over_snd = "click", interact_on_up = true,
      on_mouse_l_button = "CreditsScreen_OnBack" },
  },
}

function CreditsScreen_OnFadeIn()
  hge.set_title("Harrowmere - Credits")
  -- Two blinks, then it stays; the coin starts again from its first face.
  hge.image_set_blink("credits_title", 1, 2, "show")
  hge.image_set_frame("credits_coin", 0)
  if not hge.image_is_playing("credits_coin") then hge.image_play("credits_coin") end
end

-- The coin rests while the menu is back.
function CreditsScreen_OnLeave()
  hge.image_stop("credits_coin")
end

function CreditsScreen_OnBack(id, down)
  if not down then Credits_Leave() end
end
