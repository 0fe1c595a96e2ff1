#include "core/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(Spline1D, LayoutAndInterpolationOfKnownPoints) {
  // y = x^2 sampled at 0..4: the spline passes through every sample, and the
  // end segments are parabolas, so inside the first segment it is exact.
  const std::vector<float> t = {0, 1, 2, 3, 4};
  const std::vector<float> y = {0, 1, 4, 9, 16};
  Spline1D spline;
  spline.Build(CubicSplineBuilder, t, y);
  const std::vector<float>& c = spline.Coefficients();
  ASSERT_EQ(c.size(), 24u);
  EXPECT_EQ(c[0], 24.0f);
  EXPECT_EQ(c[1], 3.0f);
  EXPECT_EQ(c[2], 5.0f);
  EXPECT_EQ(c[3 + 4], 4.0f);  // last knot
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(spline.Evaluate(t[i]), y[i], 1e-4f);
  EXPECT_NEAR(spline.Evaluate(0.5f), 0.25f, 1e-4f);
  EXPECT_NEAR(spline.Evaluate(2.5f), 6.25f, 0.05f);
}

TEST(Spline1D, TwoKnotsMakeALineThatExtrapolates) {
  Spline1D spline;
  spline.Build(CubicSplineBuilder, {2, 6}, {10, 30});
  EXPECT_FLOAT_EQ(spline.Evaluate(4), 20.0f);
  EXPECT_FLOAT_EQ(spline.Evaluate(0), 0.0f);
  EXPECT_FLOAT_EQ(spline.Evaluate(8), 40.0f);
}

TEST(Spline1D, ConstantsAndSegmentJumpsInAnyOrder) {
  Spline1D spline;
  EXPECT_EQ(spline.Evaluate(3), 0.0f);
  spline.Build(nullptr, {0}, {7});
  EXPECT_EQ(spline.Evaluate(-5), 7.0f);
  spline.Build(nullptr, {}, {});
  EXPECT_EQ(spline.Evaluate(5), 7.0f);  // no values keep the constant

  // The remembered segment must never change a value: compare against a
  // fresh spline for each t, visiting segments forward, backward and by jumps.
  std::vector<float> t, y;
  for (int i = 0; i < 20; ++i) {
    t.push_back(static_cast<float>(i * i) * 0.5f);
    y.push_back(std::sin(static_cast<float>(i)));
  }
  spline.Build(CubicSplineBuilder, t, y);
  for (float x : {0.1f, 0.6f, 3.0f, 150.0f, 149.0f, 2.0f, 0.0f, 190.0f, 500.0f, -3.0f, 60.0f}) {
    Spline1D fresh;
    fresh.Build(CubicSplineBuilder, t, y);
    EXPECT_FLOAT_EQ(spline.Evaluate(x), fresh.Evaluate(x)) << x;
  }
}

TEST(SplineCurve, StraightLinesAreEvenlyParametrised) {
  SplineCurve two({hgeVector(0, 0), hgeVector(100, 50)}, CubicSplineBuilder, 0.05f);
  EXPECT_NEAR(two.GetLength(), std::sqrt(100.0f * 100 + 50 * 50), 1e-2f);
  const hgeVector mid = two.GetPoint(0.5f);
  EXPECT_NEAR(mid.x, 50.0f, 1e-3f);
  EXPECT_NEAR(mid.y, 25.0f, 1e-3f);

  // Unevenly spaced points on a line: the path still advances evenly.
  SplineCurve three({hgeVector(0, 0), hgeVector(1, 0), hgeVector(10, 0)}, CubicSplineBuilder,
                    0.05f);
  EXPECT_NEAR(three.GetLength(), 10.0f, 1e-3f);
  for (float t : {0.0f, 0.3f, 0.75f, 1.0f, 0.1f}) {
    EXPECT_NEAR(three.GetPoint(t).x, 10.0f * t, 1e-3f) << t;
  }
}

TEST(SplineCurve, QuarterCircleLengthAndEndPoints) {
  std::vector<hgeVector> points;
  const float r = 200.0f;
  for (int i = 0; i <= 8; ++i) {
    const float a = 1.5707963f * static_cast<float>(i) / 8.0f;
    points.emplace_back(300 + r * std::cos(a), 100 + r * std::sin(a));
  }
  SplineCurve curve(points, CubicSplineBuilder, 0.05f);
  EXPECT_NEAR(curve.GetLength(), 1.5707963f * r, 1.5707963f * r * 0.005f);
  const hgeVector first = curve.GetPoint(0.0f);
  const hgeVector last = curve.GetPoint(1.0f);
  EXPECT_NEAR(first.x, 500.0f, 1e-2f);
  EXPECT_NEAR(first.y, 100.0f, 1e-2f);
  EXPECT_NEAR(last.x, 300.0f, 0.05f);
  EXPECT_NEAR(last.y, 300.0f, 0.05f);
  // Even speed: equal steps of t cover nearly equal arcs, so every sampled
  // point lies on the circle at the angle proportional to t.
  for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
    const hgeVector p = curve.GetPoint(t);
    const float a = std::atan2(p.y - 100, p.x - 300);
    EXPECT_NEAR(a, 1.5707963f * t, 0.01f) << t;
    EXPECT_NEAR(std::hypot(p.x - 300, p.y - 100), r, 0.5f) << t;
  }
}

TEST(SplineCurve, DegenerateAndEmptyPointSets) {
  SplineCurve empty;
  EXPECT_EQ(empty.GetLength(), 0.0f);
  EXPECT_EQ(empty.GetPoint(0.5f), hgeVector(0, 0));

  SplineCurve same({hgeVector(4, 5), hgeVector(4, 5), hgeVector(4, 5)});
  EXPECT_EQ(same.GetLength(), 0.0f);
  EXPECT_EQ(same.GetPoint(0.0f), hgeVector(4, 5));
  EXPECT_EQ(same.GetPoint(0.7f), hgeVector(4, 5));

  // Repeated points are skipped; the points-only constructor builds cubically.
  SplineCurve repeated({hgeVector(0, 0), hgeVector(0, 0), hgeVector(10, 0), hgeVector(10, 0)});
  EXPECT_NEAR(repeated.GetLength(), 10.0f, 1e-3f);
  EXPECT_NEAR(repeated.GetPoint(0.5f).x, 5.0f, 1e-3f);

  repeated.SetPoints({}, CubicSplineBuilder, 0.05f);
  EXPECT_NEAR(repeated.GetLength(), 10.0f, 1e-3f);
  repeated.SetPoints({hgeVector(0, 0), hgeVector(0, 20)}, CubicSplineBuilder, 0.0f);
  EXPECT_NEAR(repeated.GetLength(), 20.0f, 1e-3f);
  EXPECT_NEAR(repeated.GetPoint(1.0f).y, 20.0f, 1e-3f);
}

TEST(SplineCurve, TinyToleranceStillBuildsAFiniteTable) {
  // A tolerance under the floor (raised to 0.001) on a sharp curve makes many
  // pieces; every point must stay finite and near the path.
  SplineCurve curve({hgeVector(0, 0), hgeVector(50, 80), hgeVector(100, 0), hgeVector(150, 80)},
                    CubicSplineBuilder, 0.0f);
  for (int i = 0; i <= 40; ++i) {
    const hgeVector p = curve.GetPoint(static_cast<float>(i) / 40.0f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
  }
  EXPECT_NEAR(curve.GetPoint(1.0f).x, 150.0f, 0.1f);
}

// Curves of an ordinary size keep, bit for bit, the length and points their
// sampling every 2 to 8 px gives (the far path takes 50,000 such steps).
TEST(SplineCurve, OrdinaryCurvesKeepTheirExactPoints) {
  struct Case {
    const char* name;
    std::vector<hgeVector> points;
    float tolerance;
    float length;
    hgeVector at[9];  // t = 0, 1/8, ..., 1
  };
  const Case cases[] = {
      {"short arc", {{100, 100}, {140, 60}, {180, 100}}, 0.05f, 0x1.d94696p+6f,
       {{0x1.9p+6f, 0x1.9p+6f}, {0x1.ac8b0cp+6f, 0x1.5c0174p+6f}, {0x1.ce622p+6f, 0x1.2b8e7p+6f},
        {0x1.f90242p+6f, 0x1.02e674p+6f}, {0x1.17f5ep+7f, 0x1.e00006p+5f}, {0x1.338106p+7f, 0x1.02e968p+6f},
        {0x1.48d4fap+7f, 0x1.2b9d2cp+6f}, {0x1.59bfdap+7f, 0x1.5c131ep+6f}, {0x1.68p+7f, 0x1.9p+6f}}},
      {"menu swoop", {{384, 40}, {600, 300}, {200, 500}, {900, 700}}, 0.05f, 0x1.a2618p+10f,
       {{0x1.8p+8f, 0x1.4p+5f}, {0x1.152f7cp+9f, 0x1.414f0cp+7f}, {0x1.1b295ep+9f, 0x1.50f1aep+8f},
        {0x1.7aeabp+8f, 0x1.ad6dfp+8f}, {0x1.73740cp+7f, 0x1.fbff1ep+8f}, {0x1.1623e6p+8f, 0x1.35bdf4p+9f},
        {0x1.e39e5ep+8f, 0x1.488a98p+9f}, {0x1.598bbcp+9f, 0x1.54bf9cp+9f}, {0x1.c2p+9f, 0x1.5ep+9f}}},
      {"zigzag", {{0, 0}, {50, 80}, {100, 0}, {150, 80}, {200, 0}}, 0.001f, 0x1.9b1dc2p+8f,
       {{0x0p+0f, 0x0p+0f}, {0x1.c17e46p+3f, 0x1.8b463ep+5f}, {0x1.668a06p+5f, 0x1.5061e6p+6f},
        {0x1.1e0264p+6f, 0x1.471caap+5f}, {0x1.900006p+6f, 0x1.870774p-35f}, {0x1.00fed4p+7f, 0x1.471cd8p+5f},
        {0x1.365d84p+7f, 0x1.5061eep+6f}, {0x1.73e81cp+7f, 0x1.8b462ep+5f}, {0x1.9p+7f, 0x0p+0f}}},
      {"far path", {{0, 0}, {150000, 20000}, {300000, -5000}, {400000, 0}}, 0.05f, 0x1.8b9dd8p+18f,
       {{0x0p+0f, 0x0p+0f}, {0x1.7e804ap+15f, 0x1.b0b70cp+13f}, {0x1.81c65ap+16f, 0x1.431f92p+14f},
        {0x1.22acfp+17f, 0x1.3a1ee8p+14f}, {0x1.842f58p+17f, 0x1.8fccep+13f}, {0x1.e5b298p+17f, 0x1.5fd8fp+11f},
        {0x1.23c758p+18f, -0x1.313228p+12f}, {0x1.5506f4p+18f, -0x1.7e4daep+12f}, {0x1.86a002p+18f, 0x1.ep-8f}}},
      {"long path", {{-2000, 100}, {0, 3000}, {5000, -400}, {12000, 900}}, 0.05f, 0x1.124de2p+14f,
       {{-0x1.f4p+10f, 0x1.9p+6f}, {-0x1.217dfp+10f, 0x1.08d696p+11f}, {0x1.51a1dep+9f, 0x1.6a4b3ap+11f},
        {0x1.346b9ep+11f, 0x1.9db2cep+10f}, {0x1.02a6c4p+12f, 0x1.a4184p+7f}, {0x1.77fe1cp+12f, -0x1.bd471p+9f},
        {0x1.fe3d1ap+12f, -0x1.178d9cp+10f}, {0x1.3f9dfcp+13f, -0x1.8837dp+8f}, {0x1.77p+13f, 0x1.c20008p+9f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplineCurve curve(c.points, CubicSplineBuilder, c.tolerance);
    EXPECT_EQ(curve.GetLength(), c.length);
    for (int i = 0; i <= 8; ++i) {
      const hgeVector p = curve.GetPoint(static_cast<float>(i) / 8.0f);
      EXPECT_EQ(p.x, c.at[i].x) << i;
      EXPECT_EQ(p.y, c.at[i].y) << i;
    }
  }
}

// Points far enough apart that a step of 8 px no longer moves the walk along
// the curve (from about 1.3e8 px on), or a length beyond the float range
// (the distance of points 2e19 apart already is): building ends all the
// same, and a finite curve still runs from its first point through the far
// one.
TEST(SplineCurve, FarPointsStillBuildTheCurve) {
  struct Case {
    std::vector<hgeVector> points;
    float farX;  // x of the point halfway along, 0 when the length is not finite
  };
  const float max = std::numeric_limits<float>::max();
  const Case cases[] = {
      {{{384, 40}, {200000000, 40}, {384, 60}}, 200000000},
      {{{384, 40}, {135000000, 40}, {384, 60}}, 135000000},
      {{{0, 0}, {2e18f, 0}}, 1e18f},
      {{{0, 0}, {max, 0}, {-max, 0}}, 0},
      {{{-max, 0}, {max, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points[1].x);
    SplineCurve curve(c.points, CubicSplineBuilder, 0.05f);
    const hgeVector first = curve.GetPoint(0.0f);
    const hgeVector middle = curve.GetPoint(0.5f);
    if (c.farX == 0) continue;
    EXPECT_GT(curve.GetLength(), 1.9f * c.farX);
    EXPECT_LT(curve.GetLength(), 2.1f * c.farX);
    EXPECT_NEAR(first.x, c.points[0].x, 1.0f);
    EXPECT_NEAR(first.y, c.points[0].y, 1.0f);
    EXPECT_NEAR(middle.x, c.farX, c.farX * 0.01f);
  }
}

}  // namespace
