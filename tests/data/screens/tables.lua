-- Screen tables of the screen tests.
plain = {}
menu = {}
sel = {}
sel2 = {}
loc1 = {}
loc2 = {}
loc9 = {}
not_a_table = 5

handlers = {
  on_fade_in = "on_in",
  on_fade_out = function() calls[#calls + 1] = "fade out handler" end,
  need_dark_on_focus_lost = false,
}

with_parts = {
  background = { sprite = "back" },
  complex_animations = { { id = "first" }, { id = "second" } },
  controls = { { kind = "button" } },
}
