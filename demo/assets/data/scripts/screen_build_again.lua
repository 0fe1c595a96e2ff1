-- A black page a screen fades through while it is built again
-- (Screen_BuildAgain in the first script): as this page loads, the screen is
-- built afresh and the change back to it is asked for, so the page is left
-- as soon as it is loaded, unseen: the black lasts only a few frames.
g_build_again_screen = {
  on_fade_in = "BuildAgainScreen_OnFadeIn",
  controls = {},
}

function BuildAgainScreen_OnFadeIn()
  local screen = g_build_again
  g_build_again = nil
  if hge.is_loaded_screen(screen.id) then hge.delete_screen_by_id(screen.id) end
  hge.load_screen(screen.file, screen.id, screen.kind)
  hge.fade(screen.id)
end
