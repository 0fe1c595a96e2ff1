// Whether a start that asked for no video driver has a display to show its
// window on. Without one SDL falls back to a driver that shows nothing, and
// the game would run unseen until killed.
#pragma once

#include <string>

namespace engine {

// The values of SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY (null: unset).
struct DisplayEnvironment {
  const char* driver = nullptr;
  const char* x11 = nullptr;
  const char* wayland = nullptr;
};

DisplayEnvironment CurrentDisplayEnvironment();

// Before SDL starts: why there is no display to try, or empty. A driver
// named (offscreen for a headless run, say) is the caller's choice.
std::string MissingDisplayReason(const DisplayEnvironment& env);

// After SDL started on `chosen`: why the window would go unseen (no driver
// was asked for and SDL fell back to one that shows nothing, as when the
// display named cannot be opened), or empty.
std::string UnseenWindowReason(const DisplayEnvironment& env, const char* chosen);

}  // namespace engine
