/*
 * Answers the game's questions about the desktop. Mouse speed is a value held in the process, the
 * desktop size comes from SDL's display 0, the language comes from the locale environment
 * variables matched against a small table, and the documents folder comes from the XDG user-dirs
 * file under the home directory, with a fallback to ~/Documents. Apart from the mouse speed, every
 * answer is looked up again on each call.
 */
#include "desktop_settings.h"

#include <SDL.h>

#include <cstdlib>
#include <sstream>

#include "file_read.h"
#include "user_data_home.h"

namespace {

// Starts at 10, and only SetMouseSpeed changes it; no system setting is read.
int g_mouseSpeed = 10;

struct KnownLocale {
  const char* language;  // ISO 639 part of the locale name
  const char* territory;  // "" matches any
  LocaleInfo info;
};

// The Windows names of the languages most likely to be set.
const KnownLocale kLocales[] = {
    {"en", "GB", {"en", "ENG", "English"}},   {"en", "", {"en", "ENU", "English"}},
    {"de", "", {"de", "DEU", "German"}},      {"fr", "", {"fr", "FRA", "French"}},
    {"es", "", {"es", "ESN", "Spanish"}},     {"it", "", {"it", "ITA", "Italian"}},
    {"nl", "", {"nl", "NLD", "Dutch"}},       {"pt", "BR", {"pt", "PTB", "Portuguese"}},
    {"pt", "", {"pt", "PTG", "Portuguese"}},  {"ru", "", {"ru", "RUS", "Russian"}},
    {"pl", "", {"pl", "PLK", "Polish"}},      {"cs", "", {"cs", "CSY", "Czech"}},
    {"sv", "", {"sv", "SVE", "Swedish"}},     {"da", "", {"da", "DAN", "Danish"}},
    {"fi", "", {"fi", "FIN", "Finnish"}},     {"nb", "", {"nb", "NOR", "Norwegian"}},
    {"tr", "", {"tr", "TRK", "Turkish"}},     {"ja", "", {"ja", "JPN", "Japanese"}},
    {"zh", "TW", {"zh", "CHT", "Chinese"}},   {"zh", "", {"zh", "CHS", "Chinese"}},
    {"ko", "", {"ko", "KOR", "Korean"}},      {"hu", "", {"hu", "HUN", "Hungarian"}},
    {"uk", "", {"uk", "UKR", "Ukrainian"}},   {"el", "", {"el", "ELL", "Greek"}},
};

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Replaces "$HOME" at the start of an XDG user-dirs value.
std::string ExpandHome(const std::string& value, const std::string& home) {
  // Example: "$HOME/Docs" with home "/home/u" gives "/home/u/Docs"; only the start of the value is
  // checked.
  if (value.rfind("$HOME", 0) == 0) return home + value.substr(5);
  return value;
}

// XDG_DOCUMENTS_DIR="..." from user-dirs.dirs; "" when not set there.
std::string UserDirsDocuments(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::string text, failure;
  // The return value and the failure text are not looked at; only what lands in text is searched.
  ReadFileOfKind(config + "/user-dirs.dirs", FileKind::kSettings, &text, &failure);
  std::istringstream file(text);
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(file, line)) {
    // The first line that begins with the key wins; a line commented out with '#' does not begin
    // with it.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    // Quotes are stripped only when both ends carry one: "\"$HOME/Docs\"" becomes $HOME/Docs
    // before the home is put in.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return ExpandHome(value, home);
  }
  return {};
}

}  // namespace

int GetMouseSpeed() { return g_mouseSpeed; }
void SetMouseSpeed(int speed) { g_mouseSpeed = speed; }
// Always false, because no system setting is consulted.
bool MouseButtonsSwapped() { return false; }

bool GetDesktopSize(int& width, int& height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_DisplayMode mode;
  // Only display 0 is asked; a size of zero or below counts as failure, and width and height are
  // then left unchanged.
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

// Example: "pt_BR.UTF-8" is cut to "pt_BR", giving language "pt" and territory "BR"; the pt/BR
// entry comes before the catch-all pt entry, so it matches first, while "de_AT" matches de with
// any territory. An entry with a territory must therefore stay ahead of its language's catch-all.
LocaleInfo LocaleInfoFor(const std::string& locale) {
  // language[_territory][.codeset][@modifier]
  const std::string name = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t sep = name.find('_');
  const std::string language = name.substr(0, sep);
  const std::string territory = sep == std::string::npos ? "" : name.substr(sep + 1);
  for (const KnownLocale& known : kLocales) {
    if (language != known.language) continue;
    if (*known.territory && territory != known.territory) continue;
    return known.info;
  }
  // An unknown or empty locale falls back to the US English names.
  return {"en", "ENU", "English"};
}

LocaleInfo GetUserLocale() {
  // LC_ALL outranks LC_MESSAGES, which outranks LANG; the first non-empty one is used, even "C",
  // which reaches the fallback.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = Env(variable);
    if (!value.empty()) return LocaleInfoFor(value);
  }
  return LocaleInfoFor("");
}

std::string GetDocumentsFolder() {
  const std::string home = Env("HOME");
  // Without HOME no folder is offered, not even a relative one.
  if (home.empty()) return {};
  std::string folder = UserDirsDocuments(home);
  if (folder.empty()) folder = home + "/Documents";
  // Returns "" when MakeFolders reports false.
  return MakeFolders(folder) ? folder : std::string();
}
