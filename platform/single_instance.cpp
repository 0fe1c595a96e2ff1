#include "single_instance.h"

#include <SDL.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "file_open.h"
#include "user_data_home.h"

namespace {

volatile sig_atomic_t g_raise_requested = 0;

void OnRaiseSignal(int) { g_raise_requested = 1; }

// Window names are free text; the file name keeps only safe characters.
std::string LockFileName(const std::string& windowName) {
  std::string name = ".instance-";
  for (unsigned char c : windowName)
    name += (std::isalnum(c) || c == '-' || c == '_') ? static_cast<char>(c) : '_';
  return name + ".lock";
}

}  // namespace

SingleInstance::SingleInstance(const std::string& windowName) {
  const std::string home = UserDataHome();
  if (home.empty()) return;
  const std::string folder = home + "/Vorrin";
  // Without a place for the lock the check cannot be made: run anyway.
  if (!MakeFolders(folder)) return;
  const std::string path = folder + "/" + LockFileName(windowName);
  // Opened the one way: what another program put in its place (a pipe, a
  // device, a folder) is no lock, and the game runs without the check.
  std::string why;
  m_fd = OpenFileToUpdate(path, &why);
  if (m_fd < 0) return;
  if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
    struct sigaction action {};
    action.sa_handler = OnRaiseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(m_fd, 0) == 0) {
      const ssize_t written = pwrite(m_fd, pid.data(), pid.size(), 0);
      static_cast<void>(written);
    }
    return;
  }
  m_first = false;
  char buffer[32] = {};
  const ssize_t n = pread(m_fd, buffer, sizeof buffer - 1, 0);
  close(m_fd);
  m_fd = -1;
  if (n <= 0) return;
  const long pid = std::strtol(buffer, nullptr, 10);
  // The lock is held, so its holder is alive and wrote this id.
  if (pid > 0 && pid != getpid()) kill(static_cast<pid_t>(pid), SIGUSR1);
}

SingleInstance::~SingleInstance() {
  if (m_fd >= 0) close(m_fd);
}

bool SingleInstance::TakeRaiseRequest() {
  if (!g_raise_requested) return false;
  g_raise_requested = 0;
  return true;
}

void RaiseSdlWindow(void* sdlWindow) {
  if (!sdlWindow) return;
  SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
  SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}
