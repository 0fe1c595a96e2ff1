/*
 * Counts down per Update, calls OnTime once at zero, and reports fired until Reset.
 */
#include "managers/screen_timer.h"

bool AScreenTimer::Update(float dt) {
  if (!m_fired && m_time > 0.0f) {
    m_time -= dt;
    if (m_time <= 0.0f) {
      OnTime();
      m_fired = true;
    }
  }
  return m_fired;
}

void AScreenTimer::Reset(float time) {
  m_fired = false;
  m_time = time;
}
