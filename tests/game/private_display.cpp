#include "private_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game_run.h"

extern char** environ;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

PrivateDisplay::PrivateDisplay() {
  for (int n = 90 + getpid() % 400; n < 1000 && m_pid <= 0; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (Exists(socket) || Exists(lock)) continue;
    m_name = ":" + std::to_string(n);
    std::string program = "Xvfb";
    std::string screen = "-screen", size = "0", depth = "1280x1024x24", tcp = "-nolisten",
                no = "tcp";
    char* argv[] = {program.data(), m_name.data(), screen.data(), size.data(), depth.data(),
                    tcp.data(), no.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 500 && m_pid > 0 && !Exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The socket shows before the server answers; a client that comes too
    // early is refused.
    for (int i = 0; i < 500 && m_pid > 0 && WindowTree().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_pid > 0 && (!Exists(socket) || WindowTree().empty())) Stop();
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

void PrivateDisplay::Stop() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}
