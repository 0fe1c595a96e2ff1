#include "sdl/x11_window_watch.h"

#include "sdl/x11_window_info.h"

#include <atomic>
#include <cstdio>

namespace engine {

#if defined(HARROWMERE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

std::atomic<unsigned long> g_window{0};
Display* g_display = nullptr;
std::atomic<bool> g_lost{false};
XErrorHandler g_previous = nullptr;

// Every error about the watched window, and once it is lost every error at
// all (taking down what is left of it), is taken here; others go on to the
// handler that was there before.
int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long watched = g_window.load();
  if (watched && (g_lost.load() || error->resourceid == watched)) {
    g_lost = true;
    return 0;
  }
  return g_previous ? g_previous(display, error) : 0;
}

#ifdef HARROWMERE_X11_IO_ERROR_EXIT
// Xlib's own handler ends the process; this one says what happened. With the
// exit handler below returning too, the connection stays closed and the
// process runs on: Xlib's requests on it fail from then on.
int OnConnectionError(Display*) {
  if (g_window.load() && !g_lost.exchange(true))
    std::fputs("The connection to the X server was lost: the game ends as on a close.\n", stderr);
  return 0;
}
void OnConnectionLost(Display*, void*) { g_lost = true; }
#endif

}  // namespace

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, &info)) return;
  g_lost = false;
  g_window = static_cast<unsigned long>(info.info.x11.window);
  g_display = info.info.x11.display;
  const XErrorHandler previous = XSetErrorHandler(&OnXError);
  if (previous != &OnXError) g_previous = previous;
#ifdef HARROWMERE_X11_IO_ERROR_EXIT
  XSetIOErrorHandler(&OnConnectionError);
  XSetIOErrorExitHandler(info.info.x11.display, &OnConnectionLost, nullptr);
#endif
}

void StopWatchingX11Window() {
  if (!g_lost.load()) {
    g_window = 0;
    return;
  }
  // The errors of taking down what was left of the window come now, while
  // they are still taken here: the video system's end puts Xlib's handler
  // back.
  if (g_display) XSync(g_display, False);
}

bool X11WindowLost() { return g_window.load() != 0 && g_lost.load(); }

void NoteX11WindowEvent(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify) return;
  SDL_SysWMinfo info;
  if (X11Info(window, &info) && x.xdestroywindow.window == info.info.x11.window &&
      g_window.load() == static_cast<unsigned long>(info.info.x11.window))
    g_lost = true;
}

#else

void WatchX11Window(SDL_Window*) {}
void StopWatchingX11Window() {}
bool X11WindowLost() { return false; }
void NoteX11WindowEvent(const SDL_Event&, SDL_Window*) {}

#endif

}  // namespace engine
