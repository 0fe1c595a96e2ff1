// The program-wide fade between screens: the fade time from the settings, the
// clock of the running fade and the overlay that every screen draws over
// itself while it is on.
#pragma once

#include <cstdint>

class FadeOverlay {
 public:
  // Seconds; 0 or less (or not a number) makes every fade immediate.
  static void SetFadeTime(float seconds);
  static void SetClock(float seconds);
  // The clock at that share of the fade time.
  static void SetProgress(float progress);
  // Adds dt to the clock; returns clock / fade time, above 1 once the fade
  // is over (at once for a fade time of 0).
  static float Advance(float dt);

  static void SetColor(std::uint32_t argb);
  static std::uint32_t GetColor();
  static void SetOn(bool on);
  static bool IsOn();
  // The overlay's alpha (0 to 1) while it is on; 0 while it is off.
  static float Darkness();

  // Black with the given alpha (clamped to [0, 1]).
  static std::uint32_t BlackWithAlpha(float alpha);
};
