// Keeps a file the program may not use aside, under a numbered name, instead
// of deleting or overwriting it: a player (or a helper) can still take it
// back by hand. The file is moved, not copied, whatever its size.
#pragma once

#include <string>

// Moves path to path + suffix. The files kept before move on first
// (suffix -> suffix.1 -> ... -> suffix.<kept - 1>), the oldest beyond `kept`
// goes. A file with the same bytes as the newest one kept only takes its
// place. Returns the new name, or "" with "<file>: <reason>" in *reason; a
// failure leaves path where it was.
std::string MoveFileAside(const std::string& path, const std::string& suffix, int kept,
                          std::string* reason);
