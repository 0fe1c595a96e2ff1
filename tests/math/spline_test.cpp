#include "core/spline.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
