// Keyframe curves, linear between keys: emission rate over the emitter timeline
// and colour over a particle's life.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace magic_runtime {

class Curve {
 public:
  struct Key {
    double time;
    double value;
  };

  Curve() = default;
  explicit Curve(double constant) : m_keys{{0.0, constant}} {}
  // Keys in ascending time order.
  explicit Curve(std::vector<Key> keys) : m_keys(std::move(keys)) {}

  // Held constant before the first key and after the last.
  double At(double time) const;
  // True when the value is above zero somewhere in [from, to).
  bool PositiveIn(double from, double to) const;
  const std::vector<Key>& Keys() const { return m_keys; }

 private:
  std::vector<Key> m_keys;
};

class ColorCurve {
 public:
  struct Key {
    float time;  // 0..1 of the particle's life
    std::uint32_t argb;
  };

  ColorCurve() : ColorCurve(std::vector<Key>{{0.0f, 0xFFFFFFFFu}}) {}
  explicit ColorCurve(std::vector<Key> keys);

  // Each channel interpolated on its own.
  std::uint32_t At(float time) const;

 private:
  std::vector<Key> m_keys;
  // The channels of each key as floats, lowest byte first: read once a
  // particle a frame.
  std::vector<std::array<float, 4>> m_channels;
};

}  // namespace magic_runtime
