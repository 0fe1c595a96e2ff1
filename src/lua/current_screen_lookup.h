// What the Lua bridge needs of the current screen: its id (scheduled calls
// belong to a screen) and its controls by text id (control lookup). Both go to
// AGameWindow's current screen unless a replacement is installed (tests).
#pragma once

#include <string>

class hgeGUIObject;

struct CurrentScreenLookup {
  // The current screen's id, "" when there is none.
  std::string (*screenId)() = nullptr;
  // The current screen's control with that text id, null when absent.
  hgeGUIObject* (*control)(const std::string& id) = nullptr;
};

// Fields left null keep the current screen's own answer.
void SetCurrentScreenLookup(const CurrentScreenLookup& lookup);
std::string CurrentScreenId();
hgeGUIObject* CurrentScreenControl(const std::string& id);
