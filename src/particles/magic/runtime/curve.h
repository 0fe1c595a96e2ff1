// Keyframe curves, linear between keys: emission rate over the emitter timeline
// and colour over a particle's life.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

  // Each channel interpolated on its own; inline, as it runs once a particle
  // a frame.
  std::uint32_t At(float time) const;

  // For passes that evaluate the curve many particles at a time.
  std::size_t KeyCount() const { return m_keys.size(); }
  const Key& KeyAt(std::size_t i) const { return m_keys[i]; }
  const std::array<float, 4>& ChannelsAt(std::size_t i) const { return m_channels[i]; }

 private:
  std::vector<Key> m_keys;
  // The channels of each key as floats, lowest byte first: read once a
  // particle a frame.
  std::vector<std::array<float, 4>> m_channels;
};

inline std::uint32_t ColorCurve::At(float time) const {
  if (m_keys.empty()) return 0xFFFFFFFFu;
  if (time <= m_keys.front().time) return m_keys.front().argb;
  for (std::size_t i = 1; i < m_keys.size(); ++i) {
    const Key& a = m_keys[i - 1];
    const Key& b = m_keys[i];
    if (time < b.time) {
      const float span = b.time - a.time;
      const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
      const std::array<float, 4>& ca = m_channels[i - 1];
      const std::array<float, 4>& cb = m_channels[i];
      // Channels lie in 0..255: adding a half and truncating rounds them,
      // at a fraction of lround's cost in this per-particle path.
#if defined(__SSE2__)
      const __m128 from = _mm_loadu_ps(ca.data());
      const __m128 to = _mm_loadu_ps(cb.data());
      const __m128 mixed = _mm_add_ps(
          _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), _mm_set1_ps(f))), _mm_set1_ps(0.5f));
      __m128i c = _mm_cvttps_epi32(mixed);
      c = _mm_packs_epi32(c, c);
      c = _mm_packus_epi16(c, c);
      return static_cast<std::uint32_t>(_mm_cvtsi128_si32(c));
#else
      std::uint32_t out = 0;
      for (int k = 0; k < 4; ++k) {
        const auto c = static_cast<std::uint32_t>(ca[k] + (cb[k] - ca[k]) * f + 0.5f);
        out |= (c & 0xFFu) << (8 * k);
      }
      return out;
#endif
    }
  }
  return m_keys.back().argb;
}

}  // namespace magic_runtime
