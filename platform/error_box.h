// The Linux form of the program's fatal error box.
#pragma once

#include <string>

// Always writes "caption: text" to stderr; then shows a modal message box when
// a display is there, unless HARROWMERE_NO_ERROR_BOX is set to a non-empty
// value (automated runs): SDL's own box, else an installed dialog program.
// A box over a running game names its SDL window, so that it shows in front
// of it (also in full screen).
void ShowErrorBox(const std::string& caption, const std::string& text,
                  void* sdlParentWindow = nullptr);
