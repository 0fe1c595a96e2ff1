/*
 * Turns the values of SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY into a message saying why the
 * game's window cannot be seen. One check runs before SDL starts and one after SDL has picked a
 * driver. Both return an empty string when there is nothing to report, and the second falls back
 * on the first when neither display variable is set.
 */
#include "sdl/display_check.h"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// A null pointer and an empty string both count as unset, so DISPLAY= with no value behaves like
// no DISPLAY at all.
bool Set(const char* value) { return value && *value; }

const char kHeadless[] =
    " Start the game from a desktop; to run it without a window on purpose, set "
    "SDL_VIDEODRIVER=offscreen.";

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
  return {std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

std::string MissingDisplayReason(const DisplayEnvironment& env) {
  if (Set(env.driver) || Set(env.x11) || Set(env.wayland)) return "";
  return std::string("No display to open the game's window on: neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set.") +
         kHeadless;
}

std::string UnseenWindowReason(const DisplayEnvironment& env, const char* chosen) {
  if (Set(env.driver) || !chosen) return "";
  if (std::strcmp(chosen, "offscreen") != 0 && std::strcmp(chosen, "dummy") != 0) return "";
  const std::string x11 = Set(env.x11) ? std::string("DISPLAY=") + env.x11 : "";
  const std::string wayland = Set(env.wayland) ? std::string("WAYLAND_DISPLAY=") + env.wayland : "";
  std::string which;
  // With only DISPLAY=:1 set, for example, the message reads "DISPLAY=:1 could not be opened."
  // followed by the headless hint.
  if (!x11.empty() && !wayland.empty())
    which = "neither " + x11 + " nor " + wayland + " could be opened.";
  else if (!x11.empty() || !wayland.empty())
    which = x11 + wayland + " could not be opened.";
  else
    return MissingDisplayReason(env);
  return "No display to open the game's window on: " + which + kHeadless;
}

}  // namespace engine
