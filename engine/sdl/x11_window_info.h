// The X11 side of an SDL window, for the code that asks the X server itself.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

#if defined(HARROWMERE_X11) && defined(SDL_VIDEO_DRIVER_X11)
// False for no window or one on another video driver.
inline bool X11Info(SDL_Window* window, SDL_SysWMinfo* info) {
  SDL_VERSION(&info->version);
  return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}
#endif

}  // namespace engine
