-- The main menu.
g_main_screen = {
  background = {
    sprite = "main_menu_back",
    position = {0, 0},
  },
}
