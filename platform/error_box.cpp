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

// Bytes of the UTF-8 character that starts with this byte.
std::size_t CharacterBytes(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

void WrapLine(const std::string& line, std::size_t columns, std::string& out) {
  std::size_t start = 0;
  while (start < line.size()) {
    // The byte after the last character that fits, and the break points
    // within: after a blank (which goes), after a '/' (which stays).
    std::size_t end = start, characters = 0, blank = std::string::npos, slash = std::string::npos;
    while (end < line.size() && characters < columns) {
      if (line[end] == ' ') blank = end;
      if (line[end] == '/') slash = end + 1;
      end += CharacterBytes(static_cast<unsigned char>(line[end]));
      ++characters;
    }
    if (end >= line.size()) {
      out.append(line, start, std::string::npos);
      return;
    }
    std::size_t cut = end, next = end;
    if (line[end] == ' ') {
      next = end + 1;
    } else if (blank != std::string::npos && blank > start) {
      cut = blank;
      next = blank + 1;
    } else if (slash != std::string::npos && slash > start) {
      cut = next = slash;
    }
    out.append(line, start, cut - start);
    out += '\n';
    start = next;
  }
}

}  // namespace

std::string WrapForErrorBox(const std::string& text, std::size_t columns) {
  if (columns == 0) return text;
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
             columns, out);
    if (end == std::string::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

void ShowErrorBox(const std::string& caption, const std::string& text, void* sdlParentWindow) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  const char* noBox = std::getenv("HARROWMERE_NO_ERROR_BOX");
  if ((noBox && *noBox) || !DisplayAvailable()) return;
  // The box makes one line of each line of text, however wide: a long reason
  // would run off the screen with the button.
  const std::string wrapped = WrapForErrorBox(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), wrapped.c_str(),
                               static_cast<SDL_Window*>(sdlParentWindow)) == 0)
    return;
  const std::string sdlError = SDL_GetError();
  if (ShowWithDialogProgram(caption, wrapped)) return;
  std::fprintf(stderr, "can't show the error box: %s\n", sdlError.c_str());
}
