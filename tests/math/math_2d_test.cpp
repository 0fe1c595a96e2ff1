/*
 * Tests the 2D helpers. They cover wrapping angles into [0, 360), the signed shortest angle
 * difference, rotation about a point, distance and conversion to an object's local frame. They
 * also cover clamped linear interpolation and moving rectangles or clamping points inside bounds.
 * Most checks run through small tables whose inputs include infinities, NaN and float magnitudes
 * where subtracting 360 changes nothing.
 */
#include "core/math_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/common.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(WrapAngle360, Table) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {
      {0.0f, 0.0f},     {359.5f, 359.5f}, {360.0f, 0.0f},      {725.0f, 5.0f},
      {-30.0f, 330.0f}, {-360.0f, 0.0f},  {-725.0f, 355.0f},   {1080.25f, 0.25f},
      {kInf, 0.0f},     {-kInf, 0.0f},    {std::nanf(""), 0.0f},
  };
  // Infinities and NaN wrap to 0; -725 + 720 = -5, which wraps to 355.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(WrapAngle360(c.in), c.out) << "in " << c.in;
}

TEST(WrapAngle360, HugeMagnitudesEndInRange) {
  // Where x - 360 == x in float the plain loops never end.
  for (float x : {8.6e9f, -8.6e9f, 3.0e38f, -3.0e38f, 123456.0f}) {
    const float r = WrapAngle360(x);
    EXPECT_GE(r, 0.0f) << x;
    EXPECT_LT(r, 360.0f) << x;
  }
  // 360 * 1000 + 90 wraps to 90 within float precision at that size.
  EXPECT_NEAR(WrapAngle360(360.0f * 1000.0f + 90.0f), 90.0f, 0.01f);
}

TEST(AngleDifference, ShortestWayKeepsHalfTurns) {
  // From 10 to 350 the short way is backwards, giving -20. A half turn keeps the sign of the
  // direction asked: 0 to 180 gives +180, 180 to 0 gives -180.
  EXPECT_FLOAT_EQ(AngleDifference(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(AngleDifference(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(AngleDifference(0.0f, 180.0f), 180.0f);
  EXPECT_FLOAT_EQ(AngleDifference(180.0f, 0.0f), -180.0f);
  EXPECT_FLOAT_EQ(Square(-3.0f), 9.0f);
}

TEST(VectorHelpers, RotateDistanceAndLocalFrames) {
  // A quarter turn of (2, 1) about (1, 1) lands on (1, 2).
  const hgeVector r = RotatePointAround(hgeVector(1, 1), hgeVector(2, 1), kPi / 2);
  EXPECT_NEAR(r.x, 1.0f, 1e-6f);
  EXPECT_NEAR(r.y, 2.0f, 1e-6f);
  EXPECT_FLOAT_EQ(Distance(hgeVector(0, 0), hgeVector(3, 4)), 5.0f);

  // An object at (100, 50) turned a quarter and drawn twice as large: the
  // screen point (100, 60) lies on its local x axis, 5 units out.
  const hgeVector local = ToLocal(100, 50, 2.0f, kPi / 2, hgeVector(100, 60));
  EXPECT_NEAR(local.x, 5.0f, 1e-5f);
  EXPECT_NEAR(local.y, 0.0f, 1e-5f);
  // With no turn, each axis is divided by its own scale: (14 - 10) / 2 = 2 and (18 - 10) / 4 = 2.
  const hgeVector xy = ToLocalXY(10, 10, 2.0f, 4.0f, 0.0f, hgeVector(14, 18));
  EXPECT_FLOAT_EQ(xy.x, 2.0f);
  EXPECT_FLOAT_EQ(xy.y, 2.0f);
}

TEST(Lerp, ClampsT) {
  // t is clamped to [0, 1], so 1.5 gives the end value and -1 gives the start.
  EXPECT_FLOAT_EQ(LerpFloat(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(LerpFloat(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(LerpFloat(2.0f, 4.0f, 0.25f), 2.5f);
  const hgeVector v = LerpVector(hgeVector(0, 10), hgeVector(10, 0), 0.5f);
  EXPECT_EQ(v, hgeVector(5, 5));
  EXPECT_EQ(LerpVector(hgeVector(0, 10), hgeVector(10, 0), 7.0f), hgeVector(10, 0));
}

TEST(RectHelpers, MoveInsideAndClamp) {
  // The bounds run from (0, 0) to (100, 50).
  const hgeRect bounds(0, 0, 100, 50);
  struct Case {
    hgeRect in, out;
  };
  const Case cases[] = {
      {{10, 10, 20, 20}, {10, 10, 20, 20}},     // inside: unchanged
      {{-5, -8, 5, 2}, {0, 0, 10, 10}},         // pushed right and down
      {{95, 45, 110, 60}, {85, 35, 100, 50}},   // pushed left and up
      {{-10, 0, 140, 10}, {-50, 0, 100, 10}},   // wider than bounds: right edge wins
  };
  for (const Case& c : cases) {
    // A rect is shifted without being resized. One wider than the bounds, 150 wide, ends flush
    // with the right edge, so its left edge reaches -50.
    const hgeRect r = MoveRectInside(bounds, c.in);
    EXPECT_FLOAT_EQ(r.x1, c.out.x1);
    EXPECT_FLOAT_EQ(r.y1, c.out.y1);
    EXPECT_FLOAT_EQ(r.x2, c.out.x2);
    EXPECT_FLOAT_EQ(r.y2, c.out.y2);
  }
  // Each coordinate is clamped on its own: x -1 becomes 0, y 70 becomes 50, and x 130 becomes 100.
  EXPECT_EQ(ClampPointToRect(bounds, hgeVector(-1, 70)), hgeVector(0, 50));
  EXPECT_EQ(ClampPointToRect(bounds, hgeVector(30, 20)), hgeVector(30, 20));
  EXPECT_EQ(ClampPointToRect(bounds, hgeVector(130, -20)), hgeVector(100, 0));
}

}  // namespace
