// The Linux forms of the Windows desktop queries the scripts use: mouse
// speed, swapped buttons, desktop size, the user's locale and documents folder.
#pragma once

#include <string>

// The mouse speed (1..20) is kept in the process: Linux has no portable
// system-wide setting, and the game must not change the desktop's. Starts at 10.
int GetMouseSpeed();
void SetMouseSpeed(int speed);
// Whether the primary button is the right one; not known here: false.
bool MouseButtonsSwapped();

// The primary display's size in pixels; false when no display is known.
bool GetDesktopSize(int& width, int& height);

struct LocaleInfo {
  std::string iso639;       // "en"
  std::string abbreviated;  // the Windows three-letter name, "ENU"
  std::string english;      // "English"
};
// From LC_ALL, LC_MESSAGES or LANG (the first set); unknown or "C": English.
LocaleInfo GetUserLocale();
// The same for a locale name such as "de_DE.UTF-8".
LocaleInfo LocaleInfoFor(const std::string& locale);

// XDG_DOCUMENTS_DIR of user-dirs.dirs, else $HOME/Documents; created when
// missing. "" when there is no home folder or it cannot be created.
std::string GetDocumentsFolder();
