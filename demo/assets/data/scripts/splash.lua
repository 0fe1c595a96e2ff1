-- The splash sequence: a picture, a short video (demo/tools/make_splash_video.cpp),
-- then the loading step.
g_splash_screens = {
  -- A click anywhere asks the running step to skip; the picture and the video
  -- allow it. The screen hears only controls with a numeric id below 1024.
  -- Built before the resources exist, so it names none.
  controls = {
    { id = "splash_skip", id_in_cpp = 1, kind = "button", rect = {0, 0, 1024, 768},
      interact_on_up = true },
  },
  {
    kind = "image",
    back = "assets/images/screens/splash.png",
    wait = 0.5,
    fadein = 0.5,
    fadeout = 0.5,
    skip = true,
  },
  {
    kind = "video",
    video_path = "assets/video/splash.ogg",
    skip = true,
    skip_after = 0.5,
  },
  {
    kind = "loading",
    image_path = "assets/images/screens/loading.png",
    image_rect = {0, 0, 256, 64},
    image_position = {384, 300},
    font_path = "assets/fonts/main.fnt",
    text_position = {512, 400},
    text_label = "Please wait. Loading...",
    text_mode = 2,
    font_color = "0xFFE6B428",
    progress_image = "assets/images/screens/progress.png",
    progress_image_rect = {384, 600, 256, 16},
  },
  -- The loading takes a few frames: its last look (the bar full, "Ready"),
  -- drawn by demo/tools/make_screen_pictures.py, stays a moment in view.
  {
    kind = "image",
    back = "assets/images/screens/loading_done.png",
    wait = 0.5,
    fadein = 0,
    fadeout = 0.2,
    skip = true,
  },
}
