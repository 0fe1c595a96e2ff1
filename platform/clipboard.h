// The system clipboard as UTF-8 text, through SDL; without a system clipboard
// (no video subsystem up) the text is kept in the process.
#pragma once

#include <string>

void ClipboardSetText(const std::string& text);
std::string ClipboardGetText();
