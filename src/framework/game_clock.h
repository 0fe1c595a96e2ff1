// The program-wide game clock: stopped while the window has no focus, paused
// by the script; its time advances only while neither is set.
#pragma once

class GameClock {
 public:
  static void SetStopped(bool stopped);
  static void SetPaused(bool paused);
  static bool IsStopped();
  static bool IsPaused();
  static bool IsRunning();
  static float GetTime();
  static void Update(float dt);
};
