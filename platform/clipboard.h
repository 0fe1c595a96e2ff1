// The system clipboard as UTF-8 text, through SDL (a video subsystem must be
// up; without one copying does nothing and pasting gives "").
#pragma once

#include <string>

void ClipboardSetText(const std::string& text);
std::string ClipboardGetText();
