/*
 * Starts a private Xvfb server that reports its own display number through a pipe. Tests can then
 * list its top-level windows with xwininfo and, in X11 builds, destroy a named window or kill its
 * client through Xlib. The name is set only once the number arrives whole; otherwise the server is
 * stopped and Up() reads false.
 */
#include "private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game_run.h"

#ifdef HARROWMERE_X11
#include <X11/Xlib.h>
#endif

extern char** environ;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Xvfb picks a free display number itself and writes it once it takes
// clients: two tests starting displays at once never end up sharing one. It
// must not reset when its last client leaves: a test's xwininfo leaving as the
// game connects would have the game's connection refused.
PrivateDisplay::PrivateDisplay() {
  int ready[2];
  if (pipe(ready) != 0) return;
  // Close-on-exec keeps the read end out of Xvfb, which gets only the write end's number.
  fcntl(ready[0], F_SETFD, FD_CLOEXEC);
  std::string program = "Xvfb", displayfd = "-displayfd", fd = std::to_string(ready[1]),
              screen = "-screen", size = "0", depth = "1280x1024x24", tcp = "-nolisten",
              no = "tcp", noReset = "-noreset";
  char* argv[] = {program.data(), displayfd.data(), fd.data(),      screen.data(),
                  size.data(),    depth.data(),     tcp.data(),     no.data(),
                  noReset.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Xvfb's stderr goes to /dev/null.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, an Xvfb that exits without writing makes read return 0 and
  // ends the loop.
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  // One byte per read, each waiting up to 20 s; "3\n" gives the name ":3".
  while (m_pid > 0 && poll(&wait, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(ready[0]);
  // A number cut off by a timeout or an exit, with no closing newline, counts as a failure.
  if (m_pid > 0 && !number.empty() && c == '\n') {
    m_name = ":" + number;
  } else {
    Stop();
  }
}

PrivateDisplay::~PrivateDisplay() { Stop(); }

std::string PrivateDisplay::WindowTree() const {
  std::string text;
  FILE* pipe = popen(("xwininfo -display " + m_name + " -root -tree 2>/dev/null").c_str(), "r");
  if (!pipe) return text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  pclose(pipe);
  return text;
}

#ifdef HARROWMERE_X11
namespace {

// Calls act(display, window) on the top-level window of that name.
template <class Act>
bool OnWindowNamed(const std::string& displayName, const std::string& name, Act act) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  bool found = false;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Only the root's direct children are checked, and the loop stops at the first title that
  // matches.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i) {
      char* title = nullptr;
      if (XFetchName(display, children[i], &title) && title) {
        found = name == title;
        if (found) act(display, children[i]);
        XFree(title);
      }
    }
    if (children) XFree(children);
  }
  // XSync waits until the server has handled the destroy or kill before the connection closes.
  XSync(display, False);
  XCloseDisplay(display);
  return found;
}

}  // namespace

bool PrivateDisplay::DestroyWindow(const std::string& name) const {
  return OnWindowNamed(m_name, name, [](Display* d, Window w) { XDestroyWindow(d, w); });
}

bool PrivateDisplay::KillClientOf(const std::string& name) const {
  return OnWindowNamed(m_name, name, [](Display* d, Window w) { XKillClient(d, w); });
}
#else
bool PrivateDisplay::DestroyWindow(const std::string&) const { return false; }
bool PrivateDisplay::KillClientOf(const std::string&) const { return false; }
#endif

void PrivateDisplay::Stop() {
  // Makes Stop a no-op after a failed start or an earlier Stop, so the destructor can always call
  // it.
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  // Reaps Xvfb so no zombie is left behind.
  waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}
