-- The default cursor: an arrow whose tip glints (demo/tools/make_cursor.py).
-- time: -1 replays the animation on each left click; a number of seconds
-- replays it after the mouse has rested that long.
function LoadSystemCursor()
  return {
    texture_path = "assets/images/ui/cursor.png",
    frames = 4,
    fps = 12,
    width = 32,
    height = 32,
    offset_x = 2,
    offset_y = 2,
    time = 1.5,
  }
end
