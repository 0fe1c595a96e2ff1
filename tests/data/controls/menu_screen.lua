-- A screen table with nested image controls.
menu_screen = {
  controls = {
    { id = "title", kind = "image", sprite = "pic", rect = {100, 50, 200, 40},
      controls = { { id = "badge", kind = "image", sprite = "pic2", rect = {30, 5, 16, 16} } } },
    { id = "logo", kind = "image", id_in_cpp = 5, sprite = "anim", rect = {0, 0, 16, 16} },
  },
}
