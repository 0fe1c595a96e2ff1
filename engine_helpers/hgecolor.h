// A colour as four floats in 0..1 (r, g, b, a), convertible to and from ARGB.
#pragma once

#include <cstdint>

class hgeColorRGB {
 public:
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

  hgeColorRGB() = default;
  hgeColorRGB(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}
  explicit hgeColorRGB(std::uint32_t argb) { SetHWColor(argb); }

  void SetHWColor(std::uint32_t argb) {
    a = static_cast<float>(argb >> 24) / 255.0f;
    r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    b = static_cast<float>(argb & 0xFF) / 255.0f;
  }
  // Each channel times 255, truncated; channels outside 0..1 are clamped
  // first so that one cannot spill into its neighbour.
  std::uint32_t GetHWColor() const {
    return (Byte(a) << 24) | (Byte(r) << 16) | (Byte(g) << 8) | Byte(b);
  }

  hgeColorRGB& operator+=(const hgeColorRGB& c) {
    r += c.r;
    g += c.g;
    b += c.b;
    a += c.a;
    return *this;
  }
  hgeColorRGB operator*(float s) const { return hgeColorRGB(r * s, g * s, b * s, a * s); }

 private:
  static std::uint32_t Byte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint32_t>(v * 255.0f);
  }
};
