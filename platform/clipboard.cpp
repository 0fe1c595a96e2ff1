#include "clipboard.h"

#include <SDL.h>

namespace {

// Without a system clipboard (no video, or a driver without one) the text
// stays in the process, so copying and pasting inside the game still works.
std::string g_localText;
bool g_useLocal = true;

}  // namespace

void ClipboardSetText(const std::string& text) {
  g_localText = text;
  g_useLocal = !SDL_WasInit(SDL_INIT_VIDEO) || SDL_SetClipboardText(text.c_str()) != 0;
}

std::string ClipboardGetText() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return g_localText;
  if (!SDL_HasClipboardText()) return g_useLocal ? g_localText : std::string();
  char* text = SDL_GetClipboardText();
  if (!text) return g_localText;
  std::string result(text);
  SDL_free(text);
  return result;
}
