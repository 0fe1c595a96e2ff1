// Where the game area lies in the window: the game's units scale evenly to
// fit the drawable and are centred, so a full-screen window shows bars
// beside (or above) the game, which the game may draw into.
#pragma once

namespace engine {

struct ViewTransform {
  float scale = 1.0f;            // drawable pixels per game unit
  float offsetX = 0.0f;          // drawable pixel of game x = 0
  float offsetY = 0.0f;
  float pixelsPerPoint = 1.0f;   // drawable pixels per window unit (HiDPI)
  int drawableWidth = 0, drawableHeight = 0;

  static ViewTransform Fit(int drawableWidth, int drawableHeight, int windowWidth,
                           int gameWidth, int gameHeight);
  void GameFromWindow(float wx, float wy, float* gx, float* gy) const;
  void WindowFromGame(float gx, float gy, float* wx, float* wy) const;
};

}  // namespace engine
