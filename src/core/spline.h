// Cubic splines, and a 2-D curve through control points re-parametrised by
// path length so that equal steps of its parameter cover nearly equal
// distances (objects move along it at an even speed).
#pragma once

#include <vector>

#include "hgevector.h"

// Fills coefficients from knots t (ascending) and values y, both of n >= 2
// entries, in the layout of Spline1D.
using SplineBuilder = void (*)(const std::vector<float>& t, const std::vector<float>& y,
                               std::vector<float>* coefficients);

// Derivatives at the knots from a tridiagonal system. Two knots give a
// straight line; with more the end segments are parabolas.
void CubicSplineBuilder(const std::vector<float>& t, const std::vector<float>& y,
                        std::vector<float>* coefficients);

// One-dimensional spline. Coefficients of n knots take 5n - 1 floats:
// [0] = 5n - 1, [1] = 3 (degree), [2] = n, the n knots, then a, b, c, d of each
// segment (value a + b u + c u^2 + d u^3, u = t - segment start).
// Evaluation remembers its segment, so a slowly moving t finds it at once.
class Spline1D {
 public:
  // No values: the spline keeps its constant; one value: that constant;
  // more: the builder (the cubic one when null) fills the coefficients.
  void Build(SplineBuilder builder, const std::vector<float>& knots,
             const std::vector<float>& values);
  // Outside the knots the end segments extrapolate.
  float Evaluate(float t);
  const std::vector<float>& Coefficients() const { return m_coefficients; }

 private:
  float Knot(int i) const { return m_coefficients[3 + i]; }
  void SelectSegment(int k);

  std::vector<float> m_coefficients;
  float m_constantValue = 0.0f;
  int m_knotCount = 0;
  int m_currentSegment = 0;
  float m_segmentStart = 0.0f;
  float m_segmentEnd = 0.0f;
  int m_coefficientIndex = 0;
};

class SplineCurve {
 public:
  // Uses the cubic builder when the points need one.
  explicit SplineCurve(const std::vector<hgeVector>& points = {});
  SplineCurve(const std::vector<hgeVector>& points, SplineBuilder builder, float tolerance);

  // Ignored when points is empty. tolerance (at least 0.001) bounds how much
  // the spacing of equal parameter steps may vary within one piece of the
  // length table.
  void SetPoints(const std::vector<hgeVector>& points, SplineBuilder builder, float tolerance);
  // t: the fraction of the path, 0 = first point, 1 = last.
  hgeVector GetPoint(float t);
  float GetLength() const { return m_length; }

 private:
  struct Segment {
    float lengthStart;
    float slope;
    float intercept;  // spline parameter = slope * length + intercept
  };

  void Rebuild();
  void SelectSegment(int k);
  void AddSegment(float s0, float u0, float s, float u);

  std::vector<hgeVector> m_points;
  hgeVector m_start;
  SplineBuilder m_builder = nullptr;
  float m_tolerance = 0.05f;
  std::vector<Segment> m_segments;
  Spline1D m_xSpline;
  Spline1D m_ySpline;
  float m_length = 0.0f;
  int m_segmentCount = 0;
  int m_currentSegment = 0;
  float m_currentStart = 0.0f;
  float m_currentEnd = 0.0f;
  // Work vectors of the rebuild, kept to spare allocations.
  std::vector<float> m_knots, m_xs, m_ys;
};
