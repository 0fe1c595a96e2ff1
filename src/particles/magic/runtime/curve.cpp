#include "particles/magic/runtime/curve.h"

#include <cmath>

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

std::uint32_t ColorCurve::At(float time) const {
  if (m_keys.empty()) return 0xFFFFFFFFu;
  if (time <= m_keys.front().time) return m_keys.front().argb;
  for (std::size_t i = 1; i < m_keys.size(); ++i) {
    const Key& a = m_keys[i - 1];
    const Key& b = m_keys[i];
    if (time < b.time) {
      const float span = b.time - a.time;
      const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a.argb >> shift) & 0xFFu);
        const float cb = static_cast<float>((b.argb >> shift) & 0xFFu);
        const auto c = static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * f));
        out |= (c & 0xFFu) << shift;
      }
      return out;
    }
  }
  return m_keys.back().argb;
}

}  // namespace magic_runtime
