// What the Lua bridge needs of the current screen: its id (scheduled calls
// belong to a screen) and its controls by text id (control lookup). The screen
// framework installs its answer once a screen exists; a replacement installed
// with SetCurrentScreenLookup goes first (tests).
#pragma once

#include <string>

class hgeGUIObject;

struct CurrentScreenLookup {
  // The current screen's id, "" when there is none.
  std::string (*screenId)() = nullptr;
  // The current screen's control with that text id, null when absent.
  hgeGUIObject* (*control)(const std::string& id) = nullptr;
};

// The screen framework's own answer.
void InstallScreenFrameworkLookup(const CurrentScreenLookup& lookup);
// Fields left null keep the screen framework's answer.
void SetCurrentScreenLookup(const CurrentScreenLookup& lookup);
std::string CurrentScreenId();
hgeGUIObject* CurrentScreenControl(const std::string& id);
