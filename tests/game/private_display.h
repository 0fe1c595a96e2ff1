// An X server of the test's own (Xvfb, 1280 x 1024, no window manager), for
// what only a real display shows: error boxes, window sizes.
#pragma once

#include <sys/types.h>

#include <string>

// True when the program is on the PATH.
bool OnPath(const std::string& program);

class PrivateDisplay {
 public:
  // Starts Xvfb on the first free display number; Up() says whether it runs.
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool Up() const { return m_pid > 0; }
  const std::string& Name() const { return m_name; }
  // The names of the top-level windows, as xwininfo lists them.
  std::string WindowTree() const;
  // As another X client would: destroys the top-level window of that name, or
  // kills the connection of the client that made it. False when there is no
  // such window (or no X library in this build).
  bool DestroyWindow(const std::string& name) const;
  bool KillClientOf(const std::string& name) const;

 private:
  void Stop();

  pid_t m_pid = -1;
  std::string m_name;
};
