/*
 * Implements the float angle, vector and rectangle helpers over std math. The local-frame
 * conversion undoes the translation, rotation and scale of a drawn object, in that order.
 */
#include "core/math_2d.h"

#include <algorithm>
#include <cmath>

float WrapAngle360(float degrees) { return Degrees(degrees).Value(); }

float AngleDifference(float from, float to) {
  const float d = to - from;
  // Inputs within [0, 360) give d in (-360, 360), which one add or subtract brings into range:
  // from 350 to 10 gives d -340, and 20 is returned.
  if (d > 180.0f) return d - 360.0f;
  if (d < -180.0f) return d + 360.0f;
  return d;
}

float MathSin(float x) { return std::sin(x); }
float MathCos(float x) { return std::cos(x); }
float MathAcos(float x) { return std::acos(x); }
float MathSqrt(float x) { return std::sqrt(x); }

float Distance(const hgeVector& a, const hgeVector& b) {
  return std::sqrt(Square(a.x - b.x) + Square(a.y - b.y));
}

hgeVector RotatePointAround(const hgeVector& center, const hgeVector& point, float angle) {
  const hgeVector d = point - center;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // The offset is turned by the 2x2 rotation matrix and moved back to center; for example d (1, 0)
  // at angle pi/2 becomes (0, 1).
  return center + hgeVector(d.x * c - d.y * s, d.x * s + d.y * c);
}

hgeVector ToLocal(float posX, float posY, float scale, float rotation, const hgeVector& point) {
  return ToLocalXY(posX, posY, scale, scale, rotation, point);
}

hgeVector ToLocalXY(float posX, float posY, float scaleX, float scaleY, float rotation,
                    const hgeVector& point) {
  // The drawing is undone in reverse: translation first, then the turn by -rotation about the
  // origin, then each axis divided by its scale.
  const hgeVector d = RotatePointAround(hgeVector(), point - hgeVector(posX, posY), -rotation);
  return hgeVector(d.x / scaleX, d.y / scaleY);
}

hgeVector LerpVector(const hgeVector& from, const hgeVector& to, float t) {
  // Clamping makes the result stay between the endpoints and never extrapolate.
  t = std::clamp(t, 0.0f, 1.0f);
  return from + (to - from) * t;
}

float LerpFloat(float from, float to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return from + (to - from) * t;
}

hgeRect MoveRectInside(const hgeRect& bounds, const hgeRect& rect) {
  hgeRect r = rect;
  auto shift = [&r](float dx, float dy) {
    r.x1 += dx;
    r.x2 += dx;
    r.y1 += dy;
    r.y2 += dy;
  };
  // The left and top shifts come before the right and bottom ones, so the latter win. For example,
  // bounds x 0..100 and rect -10..140 give 0..150 and then -50..100.
  if (r.x1 < bounds.x1) shift(bounds.x1 - r.x1, 0.0f);
  if (r.y1 < bounds.y1) shift(0.0f, bounds.y1 - r.y1);
  if (r.x2 > bounds.x2) shift(bounds.x2 - r.x2, 0.0f);
  if (r.y2 > bounds.y2) shift(0.0f, bounds.y2 - r.y2);
  return r;
}

hgeVector ClampPointToRect(const hgeRect& bounds, const hgeVector& point) {
  hgeVector p = point;
  if (p.x < bounds.x1) p.x = bounds.x1;
  if (p.y < bounds.y1) p.y = bounds.y1;
  // The upper checks run last, so with x1 > x2 the result is x2.
  if (p.x > bounds.x2) p.x = bounds.x2;
  if (p.y > bounds.y2) p.y = bounds.y2;
  return p;
}
