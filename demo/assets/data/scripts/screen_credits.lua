-- The credits: a common screen over the menu's backdrop, reached with F1 from
-- the main menu and left with F1 or Escape.
g_credits_screen = {
  background = {
    sprite = "main_menu_back",
    position = {0, 0},
  },
  on_fade_in = "CreditsScreen_OnFadeIn",
}

function CreditsScreen_OnFadeIn()
  hge.set_title("Harrowmere - Credits")
end
