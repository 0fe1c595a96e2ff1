/*
 * Reads a window's pixel and unit sizes, from the X server when built for X11 and the window is on
 * X11, otherwise from SDL. WatchWindowSize and IsWindowSizeEvent let the caller pick out the
 * ConfigureNotify events of that window.
 */
#include "sdl/window_size.h"

#include "sdl/x11_window_info.h"

namespace engine {

WindowSize QueryWindowSize(SDL_Window* window) {
  WindowSize size;
  // A null window gives all zeros.
  if (!window) return size;
#if defined(HARROWMERE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  XWindowAttributes attributes;
  if (X11Info(window, &info) &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
    // SDL on X11 draws one pixel per window unit.
    size.drawableWidth = size.windowWidth = attributes.width;
    size.drawableHeight = size.windowHeight = attributes.height;
    return size;
  }
#endif
  // Under other drivers, or when the X query fails, SDL's sizes are used; the drawable may be
  // larger than the window on HiDPI.
  SDL_GL_GetDrawableSize(window, &size.drawableWidth, &size.drawableHeight);
  SDL_GetWindowSize(window, &size.windowWidth, &size.windowHeight);
  return size;
}

void WatchWindowSize(SDL_Window* window) {
#if defined(HARROWMERE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL drops window-system events unless they are enabled.
  if (X11Info(window, &info)) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

bool IsWindowSizeEvent(const SDL_Event& event, SDL_Window* window) {
#if defined(HARROWMERE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != ConfigureNotify) return false;
  SDL_SysWMinfo info;
  // ConfigureNotify events of other windows give false.
  return X11Info(window, &info) && x.xconfigure.window == info.info.x11.window;
#else
  (void)event;
  (void)window;
  return false;
#endif
}

}  // namespace engine
