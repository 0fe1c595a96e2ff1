// When a video's pictures are due. Without a sound clock at most one picture
// per update, so a slow machine slows the video down; with one, a late
// picture catches up by decoding (and dropping) up to half a second's worth.
#pragma once

class VideoFrameClock {
 public:
  void Start(double framesPerSecond);
  // The number of pictures to decode this update (0: none due).
  unsigned PicturesDue(float dt, bool soundClock);

  unsigned GetFrameLimit() const { return m_frameLimit; }

 private:
  float m_frameTime = 0.0f;
  float m_timeToNext = 0.0f;
  unsigned m_frameLimit = 1;
};
