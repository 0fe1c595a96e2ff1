// A linear change of a channel's volume, pan and pitch over some seconds.
#pragma once

namespace engine::audio {

struct SlideValues {
  float volume = 100.0f;  // 0..100
  float pan = 0.0f;       // -100..100
  float pitch = 1.0f;
};

class Slide {
 public:
  // volume -1: to silence; -2: to silence, then stop. pan -101 and pitch -1
  // (any pitch <= 0) leave those as they are.
  Slide(const SlideValues& from, float seconds, int volume, int pan, float pitch);

  // Moves on by dt seconds and gives the values at that time.
  SlideValues Advance(double dt);
  bool Done() const { return m_elapsed >= m_duration; }
  bool StopsAtEnd() const { return m_stopAtEnd; }

 private:
  SlideValues m_from;
  SlideValues m_to;
  double m_duration;
  double m_elapsed = 0.0;
  bool m_stopAtEnd = false;
};

}  // namespace engine::audio
