/*
 * Moves volume, pan and pitch linearly from the start values to the targets that the constructor
 * derives from its sentinel arguments.
 */
#include "audio/slide.h"

#include <algorithm>

namespace engine::audio {

Slide::Slide(const SlideValues& from, float seconds, int volume, int pan, float pitch)
    : m_from(from), m_to(from), m_duration(std::max(0.0f, seconds)) {
  if (volume < 0) {
    m_to.volume = 0.0f;
    m_stopAtEnd = volume == -2;
  } else {
    m_to.volume = float(std::min(volume, 100));
  }
  // -101 is checked before clamping, so -150 still becomes -100.
  if (pan != -101) m_to.pan = float(std::clamp(pan, -100, 100));
  if (pitch > 0.0f) m_to.pitch = pitch;
}

SlideValues Slide::Advance(double dt) {
  m_elapsed = std::min(m_duration, m_elapsed + std::max(0.0, dt));
  if (Done()) return m_to;
  // Example: 0.5 s of a 2 s slide gives f = 0.25, so a volume going from 100 to 0 reads 75.
  const float f = float(m_elapsed / m_duration);
  auto lerp = [f](float a, float b) { return a + (b - a) * f; };
  return {lerp(m_from.volume, m_to.volume), lerp(m_from.pan, m_to.pan),
          lerp(m_from.pitch, m_to.pitch)};
}

}  // namespace engine::audio
