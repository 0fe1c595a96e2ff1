/*
 * Paces video pictures: Start sets the picture time and a catch-up cap of half the rate, and
 * PicturesDue spends each update's time and returns how many pictures to decode.
 */
#include "controls/video/video_frame_clock.h"

#include <cmath>

void VideoFrameClock::Start(double framesPerSecond) {
  m_frameTime = framesPerSecond > 0.0 ? static_cast<float>(1.0 / framesPerSecond) : 0.0f;
  // Below 2 pictures per second half a second's worth would be none at all.
  const double half = framesPerSecond / 2.0;
  m_frameLimit = half >= 1.0 ? static_cast<unsigned>(half) : 1u;
  m_timeToNext = 0.0f;
}

unsigned VideoFrameClock::PicturesDue(float dt, bool soundClock) {
  m_timeToNext -= dt;
  if (m_timeToNext > 0.0f) return 0;
  m_timeToNext += m_frameTime;
  unsigned pictures = 1;
  // At 25 fps (0.04 s, cap 12), an update of 0.15 s leaves -0.11 s, which is 2.75 pictures behind
  // and rounds to 3, so 4 pictures are decoded and 0.01 s remains.
  if (soundClock && m_timeToNext < 0.0f && m_frameTime > 0.0f) {
    const double behind = std::fabs(m_timeToNext / m_frameTime) + 0.5;
    const double wanted = 1.0 + std::trunc(behind);
    pictures = wanted > m_frameLimit ? m_frameLimit : static_cast<unsigned>(wanted);
    m_timeToNext += static_cast<float>(pictures - 1) * m_frameTime;
  }
  return pictures;
}
