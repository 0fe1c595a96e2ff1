/*
 * Out-of-line methods of the 2-D vector: angle measurement and rotation in radians and degrees,
 * plus Degrees, which folds any angle into [0, 360). The degree methods convert through fixed
 * factors and reuse the radian ones: RotateAroundDegrees moves the point relative to the centre,
 * calls RotateDegrees, which calls Rotate, and moves it back.
 */
#include "hgevector.h"

#include <algorithm>

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;

}  // namespace

// Non-finite input becomes 0; for example -30 becomes 330 and 725 becomes 5.
Degrees::Degrees(float degrees) : m_value(degrees) {
  if (!std::isfinite(m_value)) {
    m_value = 0.0f;
    return;
  }
  // Beyond this, subtracting 360 stops changing the float and the loops below would never end.
  if (std::fabs(m_value) >= 36000.0f) m_value = std::fmod(m_value, 360.0f);
  while (m_value >= 360.0f) m_value -= 360.0f;
  while (m_value < 0.0f) m_value += 360.0f;
}

float hgeVector::Angle(const hgeVector* v) const {
  if (!v) return std::atan2(y, x);
  hgeVector s = *this;
  hgeVector t = *v;
  s.Normalize();
  t.Normalize();
  // Rounding can push the dot product of unit vectors just past 1.
  return std::acos(std::clamp(s.Dot(t), -1.0f, 1.0f));
}

hgeVector& hgeVector::Rotate(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float nx = x * c - y * s;
  const float ny = x * s + y * c;
  x = nx;
  y = ny;
  return *this;
}

hgeVector& hgeVector::NormalizeSafe() {
  const float len = Length();
  if (len != 0.0f) {
    x /= len;
    y /= len;
  }
  return *this;
}

// acos alone gives only 0 to 180, so the sign of y picks the half: (0, -1) gives -90, which
// Degrees turns into 270.
Degrees hgeVector::AngleDegrees() const {
  const float len = Length();
  if (len == 0.0f) return Degrees(0.0f);
  const float a = std::acos(std::clamp(x / len, -1.0f, 1.0f)) * kRadToDeg;
  return Degrees(y < 0.0f ? -a : a);
}

hgeVector& hgeVector::RotateDegrees(float degrees) { return Rotate(degrees * kDegToRad); }

hgeVector& hgeVector::RotateAroundDegrees(float degrees, const hgeVector& centre) {
  hgeVector d = *this - centre;
  d.RotateDegrees(degrees);
  *this = centre + d;
  return *this;
}
