/*
 * Tracks a position without sound. While running, the position is the one at the last rebase plus
 * the clock time since then, times the pitch.
 */
#include "audio/clock_voice.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

ClockVoice::ClockVoice(const OutputClock& clock, double length, bool loop)
    : m_clock(clock), m_length(std::max(0.0, length)), m_loop(loop) {}

double ClockVoice::Elapsed() const {
  // Example: a base of 1 s, running for 3 s at pitch 2, gives 7 s.
  return m_running ? m_basePos + (m_clock.Now() - m_baseTime) * m_pitch : m_basePos;
}

void ClockVoice::Run() {
  if (m_running) return;
  m_baseTime = m_clock.Now();
  m_running = true;
}

void ClockVoice::Hold() {
  m_basePos = Elapsed();
  m_running = false;
}

bool ClockVoice::Finished() { return !m_loop && Elapsed() >= m_length; }

double ClockVoice::Position() {
  double pos = Elapsed();
  // A looping voice wraps, so 7 s in a 5 s sound is 2 s; otherwise the position stops at the
  // length.
  if (m_loop && m_length > 0.0) return std::fmod(pos, m_length);
  return std::min(pos, m_length);
}

void ClockVoice::Seek(double seconds) {
  m_basePos = std::clamp(seconds, 0.0, m_length);
  m_baseTime = m_clock.Now();
}

void ClockVoice::SetPitch(float pitch) {
  m_basePos = Elapsed();
  m_baseTime = m_clock.Now();
  m_pitch = pitch;
}

}  // namespace engine::audio
