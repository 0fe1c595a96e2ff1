// A script may put the mouse anywhere in the float range: the engine keeps
// the point it was given and moves the system's pointer to the window point
// nearest to it that an int holds.
#include <gtest/gtest.h>

#include <limits>

#include "support/offscreen_engine_test.h"

namespace {

using MouseWarp = OffscreenEngineTest;

TEST_F(MouseWarp, PointsBeyondTheIntRangeAreKept) {
  const float kFar[] = {2147483648.0f, -2147483904.0f, 1e30f, -1e30f,
                        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (const float far : kFar) {
    for (const bool horizontal : {true, false}) {
      const float x = horizontal ? far : 5.0f;
      const float y = horizontal ? 5.0f : far;
      s_engine->Input_SetMousePos(x, y);
      float gotX = 0.0f, gotY = 0.0f;
      s_engine->Input_GetMousePos(&gotX, &gotY);
      EXPECT_EQ(gotX, x);
      EXPECT_EQ(gotY, y);
    }
  }
  s_engine->Input_SetMousePos(100.0f, 200.0f);
  float x = 0.0f, y = 0.0f;
  s_engine->Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 100.0f);
  EXPECT_EQ(y, 200.0f);
}

}  // namespace
