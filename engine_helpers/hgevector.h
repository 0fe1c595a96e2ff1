// A 2-D float vector.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Fast approximate 1/sqrt(x) (the classic bit trick, one Newton step).
inline float InvSqrt(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = 0x5F3759DFu - (bits >> 1);
  float y;
  std::memcpy(&y, &bits, sizeof y);
  return (1.5f - x * 0.4999f * y * y) * y;
}

// An angle in degrees, always kept in [0, 360).
class Degrees {
 public:
  Degrees(float degrees = 0.0f);
  float Value() const { return m_value; }
  operator float() const { return m_value; }

 private:
  float m_value;
};

class hgeVector {
 public:
  float x, y;

  hgeVector() : x(0.0f), y(0.0f) {}
  hgeVector(float _x, float _y) : x(_x), y(_y) {}

  void Set(float _x, float _y) {
    x = _x;
    y = _y;
  }

  hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
  hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
  hgeVector operator*(float s) const { return hgeVector(x * s, y * s); }
  hgeVector operator/(float s) const { return hgeVector(x / s, y / s); }
  hgeVector& operator+=(const hgeVector& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  hgeVector& operator-=(const hgeVector& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  hgeVector& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  bool operator==(const hgeVector& v) const { return x == v.x && y == v.y; }
  // NaN coordinates compare as different.
  bool operator!=(const hgeVector& v) const { return !(*this == v); }

  float Dot(const hgeVector& v) const { return x * v.x + y * v.y; }
  float Length() const { return std::sqrt(Dot(*this)); }
  // Approximate (InvSqrt); a zero vector stays zero.
  hgeVector& Normalize() {
    const float rc = InvSqrt(Dot(*this));
    x *= rc;
    y *= rc;
    return *this;
  }
  // Radians: the angle between this and v, or atan2(y, x) without v.
  float Angle(const hgeVector* v = nullptr) const;
  // Radians, counter-clockwise in a y-up frame.
  hgeVector& Rotate(float a);

  // The degree-based set. Exact length; a zero vector stays unchanged.
  hgeVector& NormalizeSafe();
  // 0 for a zero vector.
  Degrees AngleDegrees() const;
  hgeVector& RotateDegrees(float degrees);
  hgeVector& RotateAroundDegrees(float degrees, const hgeVector& centre);
};

inline hgeVector operator*(float s, const hgeVector& v) { return v * s; }
