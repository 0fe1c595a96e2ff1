// What the Lua bridge needs of the current screen: its id (scheduled calls
// belong to a screen) and its controls by text id (control lookup). The
// screens install both at start-up; without them there is no current screen.
#pragma once

#include <string>

class hgeGUIObject;

struct CurrentScreenLookup {
  // The current screen's id, "" when there is none.
  std::string (*screenId)() = nullptr;
  // The current screen's control with that text id, null when absent.
  hgeGUIObject* (*control)(const std::string& id) = nullptr;
};

void SetCurrentScreenLookup(const CurrentScreenLookup& lookup);
std::string CurrentScreenId();
hgeGUIObject* CurrentScreenControl(const std::string& id);
