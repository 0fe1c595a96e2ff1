#include "error_box.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

bool DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"))
    return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Runs the program with the arguments as they are (no shell) and waits for
// the user to close it; false when it could not be started.
bool RunDialog(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // 127: the child could not run the program.
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

// Where SDL has no box of its own for the display, the desktop's dialog
// programs stand in, the first one installed.
bool ShowWithDialogProgram(const std::string& caption, const std::string& text) {
  return RunDialog({"zenity", "--error", "--no-markup", "--title=" + caption, "--text=" + text}) ||
         RunDialog({"kdialog", "--title", caption, "--error", text}) ||
         RunDialog({"xmessage", "-center", "-title", caption, "-buttons", "OK", text});
}

}  // namespace

void ShowErrorBox(const std::string& caption, const std::string& text, void* sdlParentWindow) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  const char* noBox = std::getenv("HARROWMERE_NO_ERROR_BOX");
  if ((noBox && *noBox) || !DisplayAvailable()) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                               static_cast<SDL_Window*>(sdlParentWindow)) == 0)
    return;
  const std::string sdlError = SDL_GetError();
  if (ShowWithDialogProgram(caption, text)) return;
  std::fprintf(stderr, "can't show the error box: %s\n", sdlError.c_str());
}
