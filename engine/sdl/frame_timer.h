// Frame timing: the delta of the last frame, the time since start-up and the
// frames counted over the last second.
#pragma once

#include <chrono>

namespace engine {

class FrameTimer {
 public:
  using Clock = std::chrono::steady_clock;

  void Start();
  // Once per frame, before the frame callback.
  void Tick();
  // After a suspension: the next delta starts now, so it leaves the pause out.
  void Resume();

  float Delta() const { return m_delta; }
  float Time() const;
  int Fps() const { return m_fps; }
  int Milliseconds() const;

 private:
  Clock::time_point m_start = Clock::now();
  Clock::time_point m_last = m_start;
  Clock::time_point m_fpsStart = m_start;
  float m_delta = 0.0f;
  int m_frames = 0;
  int m_fps = 0;
};

}  // namespace engine
