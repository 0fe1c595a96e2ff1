// A sprite that steps through frames laid out on its texture: left to right
// from the first frame's rectangle, wrapping onto further rows.
#pragma once

#include "hgesprite.h"

// Mode bits.
enum : int {
  HGEANIM_FWD = 0,
  HGEANIM_REV = 1,
  HGEANIM_PINGPONG = 2,
  HGEANIM_NOPINGPONG = 0,
  HGEANIM_LOOP = 4,
  HGEANIM_NOLOOP = 0,
};

class hgeAnimation : public hgeSprite {
 public:
  // Throws std::invalid_argument when nframes < 1 or w < 1: such a layout has
  // no frames to select. Starts forward and looping, stopped, on frame 0.
  hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h);
  hgeAnimation(const hgeAnimation& anim);

  // True when an animation of this layout can be created.
  static bool IsValidLayout(int nframes, float w) { return nframes >= 1 && w >= 1.0f; }

  void Play();
  void Stop() { bPlaying = false; }
  // Stores the mode and moves to its first frame (as Play does) without starting.
  void SetMode(int mode);
  int GetMode() const { return Mode; }
  bool IsPlaying() const { return bPlaying; }
  int GetFrame() const { return nCurFrame; }
  int GetFrames() const { return nFrames; }
  float GetSpeed() const { return fSpeed > 0.0f ? 1.0f / fSpeed : 0.0f; }

  // The first update after Play only starts the clock; then one or more
  // frames per update as dt allows.
  void Update(float dt);
  // n modulo the frame count (negative n counts from the end).
  void SetFrame(int n);

 protected:
  // Frame steps an update takes one at a time; beyond, they are counted.
  static constexpr int kStepsOneByOne = 4096;

  // One frame step by the mode's rules at the ends.
  void StepFrame();
  // The steps due from fSinceLastFrame, taken in whole runs and rounds.
  void SkipFrames();

  int orig_width;
  bool bPlaying;
  float fSpeed;
  float fSinceLastFrame;
  int Mode;
  int nDelta;
  int nFrames;
  int nCurFrame;
};
