/*
 * Keeps the frame loop's clock. Tick measures the gap since the previous Tick as the delta, and
 * once at least a second has passed it publishes the frames counted so far as the rate and starts
 * a new count.
 */
#include "sdl/frame_timer.h"

namespace engine {

void FrameTimer::Start() {
  m_start = m_last = m_fpsStart = Clock::now();
  m_delta = 0.0f;
  m_frames = 0;
  m_fps = 0;
}

void FrameTimer::Tick() {
  const Clock::time_point now = Clock::now();
  m_delta = std::chrono::duration<float>(now - m_last).count();
  m_last = now;
  ++m_frames;
  if (now - m_fpsStart >= std::chrono::seconds(1)) {
    m_fps = m_frames;
    m_frames = 0;
    m_fpsStart = now;
  }
}

// Time and Milliseconds still include the pause, because m_start is left alone.
void FrameTimer::Resume() {
  m_last = m_fpsStart = Clock::now();
  m_frames = 0;
}

float FrameTimer::Time() const {
  return std::chrono::duration<float>(Clock::now() - m_start).count();
}

int FrameTimer::Milliseconds() const {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count());
}

}  // namespace engine
