-- A splash sequence of three pictures that each end on their first update.
decor_splash = {
  { kind = "image", back = "splash/one.png", wait = 0, fadein = 0, fadeout = 0 },
  { kind = "image", back = "splash/two.png", wait = 0, fadein = 0, fadeout = 0 },
  { kind = "image", back = "splash/three.png", wait = 0, fadein = 0, fadeout = 0 },
}
