/*
 * Fit derives one scale and centring offsets from the drawable, window and game sizes. The two
 * converters map points between window units and game units through drawable pixels, each undoing
 * the other.
 */
#include "sdl/view_transform.h"

#include <algorithm>

namespace engine {

ViewTransform ViewTransform::Fit(int drawableWidth, int drawableHeight, int windowWidth,
                                 int gameWidth, int gameHeight) {
  ViewTransform v;
  v.drawableWidth = std::max(drawableWidth, 1);
  v.drawableHeight = std::max(drawableHeight, 1);
  v.pixelsPerPoint = windowWidth > 0 ? static_cast<float>(v.drawableWidth) / windowWidth : 1.0f;
  const float sx = static_cast<float>(v.drawableWidth) / std::max(gameWidth, 1);
  const float sy = static_cast<float>(v.drawableHeight) / std::max(gameHeight, 1);
  v.scale = std::min(sx, sy);
  // Example: drawable 1920x1080 and game 800x600 give sx 2.4 and sy 1.8, so scale 1.8, offsetX
  // (1920 - 1440) / 2 = 240 and offsetY 0.
  v.offsetX = (v.drawableWidth - gameWidth * v.scale) * 0.5f;
  v.offsetY = (v.drawableHeight - gameHeight * v.scale) * 0.5f;
  return v;
}

void ViewTransform::GameFromWindow(float wx, float wy, float* gx, float* gy) const {
  *gx = (wx * pixelsPerPoint - offsetX) / scale;
  *gy = (wy * pixelsPerPoint - offsetY) / scale;
}

void ViewTransform::WindowFromGame(float gx, float gy, float* wx, float* wy) const {
  *wx = (gx * scale + offsetX) / pixelsPerPoint;
  *wy = (gy * scale + offsetY) / pixelsPerPoint;
}

}  // namespace engine
