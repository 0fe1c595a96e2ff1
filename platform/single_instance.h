// One running copy per window name (the Linux form of FindWindowA +
// SetForegroundWindow): an flock held for the whole run on a lock file in the
// user data home, holding the owner's process id. A second start signals the
// owner (SIGUSR1), which raises its window on its next frame.
#pragma once

#include <string>

class SingleInstance {
 public:
  // Takes the lock for the window name; when another process holds it, asks
  // that process to raise its window.
  explicit SingleInstance(const std::string& windowName);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another copy runs (this one should end).
  bool IsFirst() const { return m_first; }

  // True once after another start asked this copy to come to the front.
  static bool TakeRaiseRequest();

 private:
  int m_fd = -1;
  bool m_first = true;
};

// Brings the SDL window to the front; null does nothing.
void RaiseSdlWindow(void* sdlWindow);
