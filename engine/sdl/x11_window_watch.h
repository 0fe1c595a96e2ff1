// Another X client may destroy the game's window, or kill its connection to
// the X server. Xlib's answer to the errors that follow is to end the process
// from inside the call that met them, and the sound library's exit code then
// aborts. The watch takes those errors instead and reports the window lost,
// so that the game ends as a close request does.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace engine {

// Watches the X11 window of `window`; nothing under other video drivers.
void WatchX11Window(SDL_Window* window);
// Ends the watch once the window is gone; after a loss, the errors of taking
// down what was left of it are taken first.
void StopWatchingX11Window();
// True once another client destroyed the watched window or its connection.
bool X11WindowLost();
// Reports the window lost when the event tells that it was destroyed.
void NoteX11WindowEvent(const SDL_Event& event, SDL_Window* window);

}  // namespace engine
