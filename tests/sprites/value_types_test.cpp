/*
 * Tests the small value types on their own, with no engine. It covers hgeRect's point and overlap
 * tests and its growing box, and hgeVector's arithmetic, inverse square root, angles, rotations
 * and degree helpers. It also covers hgeColorRGB's conversion to and from 32-bit ARGB and its
 * channel arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "hgecolor.h"
#include "hgerect.h"
#include "hgevector.h"

namespace {

TEST(hgeRect, EdgesAndEncapsulation) {
  const hgeRect r(0, 0, 10, 20);
  struct Case {
    float x, y;
    bool inside;
  };
  // The right and bottom edges are outside the rectangle. x = 10 and y = 20 fail, while (0, 0) and
  // (9.99, 19.99) pass.
  const Case points[] = {{0, 0, true}, {9.99f, 19.99f, true}, {10, 5, false},
                         {5, 20, false}, {-0.01f, 5, false}};
  for (const Case& c : points) EXPECT_EQ(r.TestPoint(c.x, c.y), c.inside) << c.x << "," << c.y;

  struct Pair {
    hgeRect other;
    bool intersects;
  };
  // Rectangles that only share an edge do not intersect, and a rectangle wholly inside does.
  const Pair others[] = {{{10, 0, 20, 20}, false},  // touching on the right
                         {{0, 20, 10, 30}, false},  // touching below
                         {{9, 19, 20, 30}, true},
                         {{2, 2, 3, 3}, true},      // inside
                         {{-5, -5, -1, -1}, false}};
  for (const Pair& p : others) EXPECT_EQ(r.Intersect(&p.other), p.intersects);

  hgeRect box;
  // A fresh box is clean. The first Encapsulate sets both corners to that point instead of
  // widening from (0, 0), and Clear brings that behaviour back.
  EXPECT_TRUE(box.IsClean());
  box.Encapsulate(5, 7);
  EXPECT_FALSE(box.IsClean());
  EXPECT_EQ(box.x1, 5);
  EXPECT_EQ(box.y1, 7);
  EXPECT_EQ(box.x2, 5);
  EXPECT_EQ(box.y2, 7);
  box.Encapsulate(-1, 9);
  box.Encapsulate(3, 2);
  EXPECT_EQ(box.x1, -1);
  EXPECT_EQ(box.y1, 2);
  EXPECT_EQ(box.x2, 5);
  EXPECT_EQ(box.y2, 9);
  box.Clear();
  box.Encapsulate(1, 1);
  EXPECT_EQ(box.x1, 1);
  EXPECT_EQ(box.x2, 1);
}

TEST(hgeVector, InvSqrtIsTheBitTrickWithOneNewtonStep) {
  for (float x : {0.25f, 1.0f, 2.0f, 100.0f, 12345.0f}) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, 4);
    // The first check pins InvSqrt to this exact integer-and-float sequence, bit for bit. The
    // second check asks only that the result is within 0.2 percent of 1/sqrt(x).
    bits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, 4);
    EXPECT_EQ(InvSqrt(x), (1.5f - x * 0.4999f * y * y) * y);
    EXPECT_NEAR(InvSqrt(x) * std::sqrt(x), 1.0f, 0.002f);
  }
}

TEST(hgeVector, ArithmeticNormalizeAngleAndRotate) {
  hgeVector v(3, 4);
  EXPECT_EQ(v + hgeVector(1, 1), hgeVector(4, 5));
  EXPECT_EQ(v - hgeVector(1, 1), hgeVector(2, 3));
  EXPECT_EQ(v * 2, hgeVector(6, 8));
  EXPECT_EQ(v / 2, hgeVector(1.5f, 2));
  EXPECT_FLOAT_EQ(v.Dot(hgeVector(2, 1)), 10);
  EXPECT_FLOAT_EQ(v.Length(), 5);
  // NaN compares unequal even to itself, so != must be true here.
  EXPECT_TRUE(hgeVector(NAN, 0) != hgeVector(NAN, 0));
  EXPECT_FALSE(v != hgeVector(3, 4));

  hgeVector n = v;
  n.Normalize();
  EXPECT_NEAR(n.Length(), 1.0f, 0.002f);
  // A zero vector stays (0, 0) after Normalize instead of turning into NaN.
  hgeVector zero;
  zero.Normalize();
  EXPECT_EQ(zero, hgeVector(0, 0));

  // Parallel vectors: rounding must not push acos past its domain.
  const hgeVector a(0.1f, 0.7f), b(0.3f, 2.1f);
  // (0.3, 2.1) is three times (0.1, 0.7). The normalised dot product may round past 1, and acos
  // must still not give NaN.
  EXPECT_FALSE(std::isnan(a.Angle(&b)));
  EXPECT_NEAR(a.Angle(&b), 0.0f, 0.07f);
  const hgeVector left(-1, 0);
  // The wide 0.1 tolerance allows for the approximate inverse square root used in normalising.
  EXPECT_NEAR(hgeVector(1, 0).Angle(&left), 3.14159f, 0.1f);  // approximate normalisation
  EXPECT_FLOAT_EQ(hgeVector(0, 2).Angle(), 1.5707964f);

  hgeVector r(1, 0);
  r.Rotate(1.5707964f);
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
}

TEST(hgeVector, DegreeHelpers) {
  // Degrees wraps into 0..360: 725 gives 5 and -30 gives 330. Infinity has no remainder to wrap,
  // and the test expects 0 for it.
  EXPECT_FLOAT_EQ(Degrees(725), 5);
  EXPECT_FLOAT_EQ(Degrees(-30), 330);
  EXPECT_FLOAT_EQ(Degrees(INFINITY), 0);
  EXPECT_FLOAT_EQ(hgeVector().AngleDegrees(), 0);
  EXPECT_NEAR(hgeVector(0, -1).AngleDegrees(), 270, 1e-3f);
  EXPECT_NEAR(hgeVector(-1, 1).AngleDegrees(), 135, 1e-3f);
  hgeVector safe;
  safe.NormalizeSafe();
  EXPECT_EQ(safe, hgeVector());
  hgeVector p(2, 1);
  // Turning (2, 1) by 90 degrees about (1, 1) takes the offset (1, 0) to (0, 1), so the point
  // lands on (1, 2).
  p.RotateAroundDegrees(90, hgeVector(1, 1));
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
}

TEST(hgeColorRGB, ArgbRoundTripAndArithmetic) {
  const hgeColorRGB c(0x80FF4000u);
  // The 0x80 alpha byte becomes 128/255, and every channel is divided by 255.
  EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  for (std::uint32_t argb : {0x00000000u, 0xFFFFFFFFu, 0x80FF4000u, 0x12345678u}) {
    EXPECT_EQ(hgeColorRGB(argb).GetHWColor(), argb);
  }
  // 0.5 * 255 = 127.5 truncates to 127, which is 0x7F. In the next check, 1.5 and 2.0 clamp to
  // 0xFF and -0.2 clamps to 0.
  EXPECT_EQ(hgeColorRGB(0.5f, 0.5f, 0.5f, 0.5f).GetHWColor(), 0x7F7F7F7Fu);  // truncated
  // Out-of-range channels saturate instead of spilling into their neighbours.
  EXPECT_EQ(hgeColorRGB(1.5f, -0.2f, 0.0f, 2.0f).GetHWColor(), 0xFFFF0000u);

  hgeColorRGB sum(0.1f, 0.2f, 0.3f, 0.4f);
  sum += hgeColorRGB(0.1f, 0.1f, 0.1f, 0.1f);
  const hgeColorRGB scaled = sum * 2.0f;
  // The sum is (0.2, 0.3, 0.4, 0.5), and doubling it gives r = 0.4 and a = 1.0.
  EXPECT_FLOAT_EQ(scaled.r, 0.4f);
  EXPECT_FLOAT_EQ(scaled.a, 1.0f);
  EXPECT_FLOAT_EQ(hgeColorRGB().r, 0.0f);
}

}  // namespace
