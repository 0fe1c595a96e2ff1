-- The credits: a common screen over the menu's backdrop, reached with F1 from
-- the main menu and left with F1 or Escape. The title plate blinks into view
-- with a coin spinning on it.
g_credits_screen = {
  background = {
    sprite = "main_menu_back",
    position = {0, 0},
  },
  on_fade_in = "CreditsScreen_OnFadeIn",
  controls = {
    { id = "credits_title", kind = "image", sprite = "main_menu_title", rect = {384, 340, 256, 48},
      controls = {
        { id = "credits_coin", kind = "image", sprite = "coin_spin", rect = {8, 8, 32, 32} },
      } },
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
