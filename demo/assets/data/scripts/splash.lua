-- The splash sequence: a picture, a short video (demo/tools/make_splash_video.cpp),
-- then the loading step.
g_splash_screens = {
  {
    kind = "image",
    back = "assets/images/screens/splash.png",
    wait = 1.5,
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
}
