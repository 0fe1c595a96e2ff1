#include "particles/magic/runtime/curve.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace magic_runtime {

double Curve::At(double time) const {
  if (m_keys.empty()) return 0.0;
  if (time <= m_keys.front().time) return m_keys.front().value;
  for (std::size_t i = 1; i < m_keys.size(); ++i) {
    const Key& a = m_keys[i - 1];
    const Key& b = m_keys[i];
    if (time < b.time) {
      const double span = b.time - a.time;
      if (span <= 0.0) return b.value;
      return a.value + (b.value - a.value) * (time - a.time) / span;
    }
  }
  return m_keys.back().value;
}

bool Curve::PositiveIn(double from, double to) const {
  if (to <= from) return false;
  // Linear between keys: positive somewhere exactly when positive at an end or at a key inside.
  if (At(from) > 0.0) return true;
  for (const Key& k : m_keys) {
    if (k.time > from && k.time < to && (k.value > 0.0 || At(k.time) > 0.0)) return true;
  }
  // Approaching `to` from the left: the value just before it.
  const double before = At(std::nextafter(to, from));
  return before > 0.0;
}

ColorCurve::ColorCurve(std::vector<Key> keys) : m_keys(std::move(keys)) {
  m_channels.reserve(m_keys.size());
  for (const Key& key : m_keys) {
    std::array<float, 4> channels{};
    for (int k = 0; k < 4; ++k) channels[k] = static_cast<float>((key.argb >> (8 * k)) & 0xFFu);
    m_channels.push_back(channels);
  }
}

std::uint32_t ColorCurve::At(float time) const {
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
