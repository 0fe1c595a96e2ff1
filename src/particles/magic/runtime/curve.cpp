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

ColorCurve::ColorCurve(std::vector<Key> keys) : m_keys(std::move(keys)) {
  m_channels.reserve(m_keys.size());
  for (const Key& key : m_keys) {
    std::array<float, 4> channels{};
    for (int k = 0; k < 4; ++k) channels[k] = static_cast<float>((key.argb >> (8 * k)) & 0xFFu);
    m_channels.push_back(channels);
  }
}

}  // namespace magic_runtime
