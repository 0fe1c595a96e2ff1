#include <gtest/gtest.h>

#include "sdl/view_transform.h"

namespace {

using engine::ViewTransform;

TEST(ViewTransform, GameAreaFitsCentredAndMouseMapsBack) {
  struct Case {
    int dw, dh, ww;
    float scale, offsetX, offsetY;
  } cases[] = {
      {1024, 768, 1024, 1.0f, 0.0f, 0.0f},         // windowed
      {2048, 1536, 1024, 2.0f, 0.0f, 0.0f},        // HiDPI: drawable twice the window
      {1920, 1080, 1920, 1.40625f, 240.0f, 0.0f},  // wider desktop: bars left and right
      {1280, 1024, 1280, 1.25f, 0.0f, 32.0f},      // taller desktop: bars above and below
  };
  for (const Case& c : cases) {
    const ViewTransform v = ViewTransform::Fit(c.dw, c.dh, c.ww, 1024, 768);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.dw;
    EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.dw;
    EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.dw;
    float wx = 0, wy = 0, gx = 0, gy = 0;
    v.WindowFromGame(-50.0f, 700.0f, &wx, &wy);  // a point in a bar
    v.GameFromWindow(wx, wy, &gx, &gy);
    EXPECT_NEAR(gx, -50.0f, 1e-3) << c.dw;
    EXPECT_NEAR(gy, 700.0f, 1e-3) << c.dw;
  }
  float gx = 0, gy = 0;
  ViewTransform::Fit(1920, 1080, 1920, 1024, 768).GameFromWindow(0, 0, &gx, &gy);
  EXPECT_NEAR(gx, -240.0f / 1.40625f, 1e-3);  // the left edge of the screen lies left of 0
}

}  // namespace
