/*
 * Builds cubic interpolating splines and uses them to walk a 2D point list by travelled length.
 * CubicSplineBuilder solves a tridiagonal system for the derivative at each knot. It packs the
 * knots and the per-segment cubic coefficients into one flat vector, which Spline1D reads.
 * SplineCurve places the points at their cumulative chord length, builds x and y splines over it,
 * and samples them into piecewise-linear pieces that map length to spline parameter. Both classes
 * cache the segment last used, so steadily moving inputs cost a neighbour step rather than a
 * search.
 */
#include "core/spline.h"

#include <algorithm>
#include <cmath>

#include "core/math_2d.h"

namespace {

// Curves up to 8 px times this long are sampled every 8 px or finer.
constexpr int kMaxSamplingSteps = 1 << 16;

// Segment k of count spans knot(k) .. knot(k + 1). Returns the lo of the
// search: while lo != hi - 1 halve, keeping knot(lo) < t.
template <class Knot>
int BinarySearch(int lo, int hi, float t, Knot knot) {
  // The loop ends when hi is lo + 1, with knot(lo) < t kept at every step.
  while (lo != hi - 1) {
    const int mid = (lo + hi) / 2;
    if (knot(mid) < t) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// The segment holding t, starting from the current one: the neighbour first,
// a binary search only on jumps.
template <class Knot>
int FindSegment(int current, int count, float t, float start, float end, Knot knot) {
  // When t is past the current end, the next segment is tried first. The last segment takes
  // everything beyond the final knot, so such t extrapolates on it.
  if (t > end && current < count - 1) {
    const int next = current + 1;
    if (next == count - 1 || t <= knot(next + 1)) return next;
    return BinarySearch(next, count, t, knot);
  }
  // Symmetrically, segment 0 takes any t before the first knot.
  if (t < start && current > 0) {
    const int prev = current - 1;
    if (prev == 0 || t >= knot(prev)) return prev;
    return BinarySearch(0, prev, t, knot);
  }
  return current;
}

}  // namespace

void CubicSplineBuilder(const std::vector<float>& t, const std::vector<float>& y,
                        std::vector<float>* coefficients) {
  // Only pairs present in both vectors are used; fewer than two leave the output empty.
  const int n = static_cast<int>(std::min(t.size(), y.size()));
  coefficients->clear();
  if (n < 2) return;

  std::vector<float> h(n - 1), s(n - 1);
  for (int k = 0; k < n - 1; ++k) {
    h[k] = t[k + 1] - t[k];
    s[k] = (y[k + 1] - y[k]) / h[k];
  }

  // Rows of the system in the derivatives D: sub-diagonal a, diagonal b,
  // super-diagonal c, right side r.
  std::vector<float> a(n, 0.0f), b(n, 0.0f), c(n, 0.0f), r(n, 0.0f);
  // With two knots, the rows 2D0 + D1 = 3s and D0 + 2D1 = 3s give D0 = D1 = s, which is a straight
  // line. For example, y 0 to 2 over t 0 to 1 gives D = 2.
  if (n == 2) {
    b[0] = 2.0f;
    c[0] = 1.0f;
    r[0] = 3.0f * s[0];
    a[1] = 1.0f;
    b[1] = 2.0f;
    r[1] = 3.0f * s[0];
  } else {
    // The end rows set D0 + D1 = 2 s0 and D(n-2) + D(n-1) = 2 s(n-2). Each interior row, h[i]
    // D[i-1] + 2(h[i-1] + h[i]) D[i] + h[i-1] D[i+1], matches second derivatives at knot i.
    b[0] = 1.0f;
    c[0] = 1.0f;
    r[0] = 2.0f * s[0];
    for (int i = 1; i < n - 1; ++i) {
      a[i] = h[i];
      b[i] = 2.0f * (t[i + 1] - t[i - 1]);
      c[i] = h[i - 1];
      r[i] = 3.0f * s[i - 1] * h[i] + 3.0f * s[i] * h[i - 1];
    }
    a[n - 1] = 1.0f;
    b[n - 1] = 1.0f;
    r[n - 1] = 2.0f * s[n - 2];
  }

  // Forward elimination of the tridiagonal system without pivoting; it divides by each updated
  // diagonal.
  for (int i = 1; i < n; ++i) {
    const float m = a[i] / b[i - 1];
    b[i] -= m * c[i - 1];
    r[i] -= m * r[i - 1];
  }
  std::vector<float> d(n);
  // Back substitution fills the derivatives from the last knot down.
  d[n - 1] = r[n - 1] / b[n - 1];
  for (int i = n - 2; i >= 0; --i) d[i] = (r[i] - c[i] * d[i + 1]) / b[i];

  std::vector<float>& out = *coefficients;
  // The layout is [0] total size, [1] 3, [2] n, then n knots, then 4 coefficients per segment,
  // which makes 3 + n + 4(n - 1) = 5n - 1. For example, n 3 gives 14 entries: knots at 3..5 and
  // segments at 6..9 and 10..13.
  out.resize(5 * n - 1);
  out[0] = static_cast<float>(5 * n - 1);
  out[1] = 3.0f;
  out[2] = static_cast<float>(n);
  std::copy(t.begin(), t.begin() + n, out.begin() + 3);
  for (int k = 0; k < n - 1; ++k) {
    const float hk = h[k];
    float* seg = &out[n + 4 * k + 3];
    seg[0] = y[k];
    seg[1] = d[k];
    // In u = t - t[k], c2 and c3 make the cubic match y and D at both ends of the segment.
    seg[2] = (3.0f * (y[k + 1] - y[k]) - 2.0f * d[k] * hk - d[k + 1] * hk) / (hk * hk);
    seg[3] = (d[k] * hk + 2.0f * (y[k] - y[k + 1]) + d[k + 1] * hk) / (hk * hk * hk);
  }
}

void Spline1D::Build(SplineBuilder builder, const std::vector<float>& knots,
                     const std::vector<float>& values) {
  m_coefficients.clear();
  // Empty values leave no coefficients and m_constantValue as it was.
  if (values.empty()) return;
  if (values.size() == 1) {
    m_constantValue = values[0];
    return;
  }
  (builder ? builder : CubicSplineBuilder)(knots, values, &m_coefficients);
  // A builder result too short to hold its header is treated as no spline, and Evaluate then
  // returns m_constantValue.
  if (m_coefficients.size() < 3) {
    m_coefficients.clear();
    return;
  }
  // The knot count is stored as a float; rounding it recovers the integer.
  m_knotCount = static_cast<int>(std::lround(m_coefficients[2]));
  // Selecting segment 0 makes the cached range valid before the first Evaluate.
  SelectSegment(0);
}

void Spline1D::SelectSegment(int k) {
  m_currentSegment = k;
  m_segmentStart = Knot(k);
  m_segmentEnd = Knot(k + 1);
  // The index matches the builder's layout: 3 header entries, the knots, then 4 per segment.
  m_coefficientIndex = m_knotCount + 4 * k + 3;
}

float Spline1D::Evaluate(float t) {
  if (m_coefficients.empty()) return m_constantValue;
  const int segment =
      FindSegment(m_currentSegment, m_knotCount - 1, t, m_segmentStart, m_segmentEnd,
                  [this](int i) { return Knot(i); });
  if (segment != m_currentSegment) SelectSegment(segment);
  // The cubic is evaluated in Horner form in the offset from the segment's start.
  const float u = t - m_segmentStart;
  const float* c = &m_coefficients[m_coefficientIndex];
  return ((c[3] * u + c[2]) * u + c[1]) * u + c[0];
}

SplineCurve::SplineCurve(const std::vector<hgeVector>& points)
    : m_points(points), m_start(points.empty() ? hgeVector() : points.front()) {
  Rebuild();
}

SplineCurve::SplineCurve(const std::vector<hgeVector>& points, SplineBuilder builder,
                         float tolerance) {
  SetPoints(points, builder, tolerance);
}

void SplineCurve::SetPoints(const std::vector<hgeVector>& points, SplineBuilder builder,
                            float tolerance) {
  // Empty points leave the curve as it was.
  if (points.empty()) return;
  m_points = points;
  m_start = points.front();
  // The tolerance is floored at 0.001.
  m_tolerance = std::max(0.001f, tolerance);
  m_builder = builder;
  Rebuild();
}

void SplineCurve::AddSegment(float s0, float u0, float s, float u) {
  // A piece of zero length has no slope to speak of.
  const float slope = s != s0 ? (u - u0) / (s - s0) : 0.0f;
  // The piece stores the line u = slope * s + intercept through (s0, u0) and (s, u).
  m_segments.push_back(Segment{s0, slope, u0 - s0 * slope});
}

void SplineCurve::Rebuild() {
  if (m_points.empty()) return;
  m_knots.clear();
  m_xs.clear();
  m_ys.clear();
  m_segments.clear();

  const hgeVector& first = m_points.front();
  float total = 0.0f;
  hgeVector last;
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    // Skipping consecutive repeats keeps two knots from sharing one length.
    if (i > 0 && m_points[i] == m_points[i - 1]) continue;
    // Points are shifted by m_start - first; both constructors and SetPoints set m_start to the
    // first point.
    const hgeVector p = m_points[i] - first + m_start;
    if (!m_knots.empty()) total += Distance(p, last);
    m_knots.push_back(total);
    m_xs.push_back(p.x);
    m_ys.push_back(p.y);
    last = p;
  }

  // All points coincide, so there are constant splines at the first point and no pieces. GetPoint
  // then returns that point.
  if (total == 0.0f) {
    m_xSpline.Build(nullptr, {}, {m_xs.front()});
    m_ySpline.Build(nullptr, {}, {m_ys.front()});
    m_length = 0.0f;
    m_segmentCount = 0;
    return;
  }

  const SplineBuilder builder = m_builder ? m_builder : CubicSplineBuilder;
  m_xSpline.Build(builder, m_knots, m_xs);
  m_ySpline.Build(builder, m_knots, m_ys);

  // The walk below takes about total / dt steps: a far point would make them
  // countless, and from about 2^27 on adding 8 no longer moves u. A longer
  // curve takes the step that covers it in kMaxSamplingSteps, over a hundred
  // times the float spacing at total, so every step moves u.
  const float dt = std::max(std::min(std::max(2.0f, total / 100.0f), 8.0f),
                            total / static_cast<float>(kMaxSamplingSteps));
  float u = 0.0f, s = 0.0f, u0 = 0.0f, s0 = 0.0f;
  float smallest = 0.0f, largest = 0.0f, d = 0.0f;
  // For example, total 300 gives dt 3 and about 100 steps, while total 2^20 gives dt 16 instead of
  // 8.
  hgeVector prev(m_xSpline.Evaluate(0.0f), m_ySpline.Evaluate(0.0f));
  while (u < total) {
    const hgeVector q(m_xSpline.Evaluate(u + dt), m_ySpline.Evaluate(u + dt));
    d = Distance(q, prev);
    if (smallest == 0.0f) {
      smallest = largest = d;
    } else {
      smallest = std::min(smallest, d);
      largest = std::max(largest, d);
    }
    // This is the relative spread of step lengths: for steps 8 and 10 it is 2 * 2 / 18, about
    // 0.22. Above the tolerance, one linear piece can no longer map length to parameter, so the
    // piece is closed at the current u.
    if (2.0f * (largest - smallest) / (largest + smallest) > m_tolerance) {
      AddSegment(s0, u0, s, u);
      u0 = u;
      s0 = s;
      smallest = largest = d;
    }
    u += dt;
    // s sums chord lengths of the sampled steps, which approximates arc length.
    s += d;
    prev = q;
  }
  // Take off the part of the last step that lies beyond the end.
  m_length = s - d * (u - total) / dt;
  // The closing piece maps m_length to the parameter total.
  AddSegment(s0, u0, m_length, total);

  m_segmentCount = static_cast<int>(m_segments.size());
  SelectSegment(0);
}

void SplineCurve::SelectSegment(int k) {
  m_currentSegment = k;
  m_currentStart = m_segments[k].lengthStart;
  // The last piece ends at the curve's length.
  m_currentEnd = k + 1 < m_segmentCount ? m_segments[k + 1].lengthStart : m_length;
}

hgeVector SplineCurve::GetPoint(float t) {
  if (m_segments.empty()) return hgeVector(m_xSpline.Evaluate(0.0f), m_ySpline.Evaluate(0.0f));
  // t is the fraction of the length: 0 is the start and 1 is the end.
  const float s = t * m_length;
  const int segment = FindSegment(m_currentSegment, m_segmentCount, s, m_currentStart,
                                  m_currentEnd, [this](int i) {
                                    return i < m_segmentCount ? m_segments[i].lengthStart
                                                              : m_length;
                                  });
  if (segment != m_currentSegment) SelectSegment(segment);
  const Segment& seg = m_segments[m_currentSegment];
  // Within the piece, length maps linearly to the spline parameter.
  const float u = s * seg.slope + seg.intercept;
  return hgeVector(m_xSpline.Evaluate(u), m_ySpline.Evaluate(u));
}
