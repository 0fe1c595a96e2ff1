// The size a window really has. Under X11, SDL takes the desktop's size for
// the window's the moment it switches to full screen; without a window
// manager the window keeps its size, and when a window manager does resize it
// to that size SDL reports nothing. The X server is asked instead.
#pragma once

#include <SDL.h>

namespace engine {

struct WindowSize {
  int drawableWidth = 0, drawableHeight = 0;  // pixels
  int windowWidth = 0, windowHeight = 0;      // window units (points)
};

WindowSize QueryWindowSize(SDL_Window* window);
// Lets through the window system's own events that tell of a size change.
void WatchWindowSize(SDL_Window* window);
// True for such an event of this window.
bool IsWindowSizeEvent(const SDL_Event& event, SDL_Window* window);

}  // namespace engine
