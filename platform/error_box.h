// The Linux form of the program's fatal error box.
#pragma once

#include <cstddef>
#include <string>

// Always writes "caption: text" to stderr; then shows a modal message box when
// a display is there, unless HARROWMERE_NO_ERROR_BOX is set to a non-empty
// value (automated runs): SDL's own box, else an installed dialog program.
// A box over a running game names its SDL window, so that it shows in front
// of it (also in full screen).
// The box's text is wrapped to lines of at most about 80 characters
// (WrapForErrorBox); stderr has it as it was.
void ShowErrorBox(const std::string& caption, const std::string& text,
                  void* sdlParentWindow = nullptr);

// The text with its lines broken so that none is longer than `columns`
// characters (UTF-8 characters, not bytes): at the last blank that fits, else
// after the last '/' (a path), else within the word. Line breaks there stay.
std::string WrapForErrorBox(const std::string& text, std::size_t columns = 80);
