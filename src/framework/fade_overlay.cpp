/*
 * Keeps one program-wide fade in file-local state: a clock, a fade time, the overlay colour and
 * whether it is on.
 */
#include "framework/fade_overlay.h"

namespace {

float g_fadeTime = 1.0f;
float g_clock = 0.0f;
std::uint32_t g_color = 0xFF000000;
bool g_on = false;

}  // namespace

void FadeOverlay::SetFadeTime(float seconds) { g_fadeTime = seconds > 0.0f ? seconds : 0.0f; }
void FadeOverlay::SetClock(float seconds) { g_clock = seconds; }
void FadeOverlay::SetProgress(float progress) { g_clock = progress * g_fadeTime; }

float FadeOverlay::Advance(float dt) {
  g_clock += dt;
  // A zero fade time reports 2 so the caller's above-1 test ends the fade on its first frame.
  if (g_fadeTime <= 0.0f) return 2.0f;
  return g_clock / g_fadeTime;
}

void FadeOverlay::SetColor(std::uint32_t argb) { g_color = argb; }
std::uint32_t FadeOverlay::GetColor() { return g_color; }
void FadeOverlay::SetOn(bool on) { g_on = on; }
bool FadeOverlay::IsOn() { return g_on; }
float FadeOverlay::Darkness() { return g_on ? static_cast<float>(g_color >> 24) / 255.0f : 0.0f; }

std::uint32_t FadeOverlay::BlackWithAlpha(float alpha) {
  if (!(alpha > 0.0f)) alpha = 0.0f;  // NaN too
  if (alpha > 1.0f) alpha = 1.0f;
  // Truncates: alpha 0.5 gives 127 in the top byte.
  return static_cast<std::uint32_t>(alpha * 255.0f) << 24;
}
