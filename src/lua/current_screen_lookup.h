// What the Lua bridge needs of the current screen: its id and the screen
// itself (scheduled calls belong to a screen, and go with it when it is
// deleted), and its controls by text id (control lookup). The screen
// framework installs its answer once a screen exists; a replacement installed
// with SetCurrentScreenLookup goes first (tests).
#pragma once

#include <memory>
#include <string>

class hgeGUIObject;

struct CurrentScreenLookup {
  // The current screen's id, "" when there is none.
  std::string (*screenId)() = nullptr;
  // The current screen's control with that text id, null when absent.
  hgeGUIObject* (*control)(const std::string& id) = nullptr;
  // The current screen as an object of its own, empty when there is none:
  // a screen built anew under an old id is another screen.
  std::shared_ptr<const void> (*screen)() = nullptr;
  // Whether that screen is in the registry (not deleted).
  bool (*registered)(const void* screen) = nullptr;
  // While no screen is current: whether a running change goes to one; its
  // id, and the screen where it is known already.
  bool (*incoming)(std::string* id, std::shared_ptr<const void>* screen) = nullptr;
};

// The screen framework's own answer.
void InstallScreenFrameworkLookup(const CurrentScreenLookup& lookup);
// Fields left null keep the screen framework's answer.
void SetCurrentScreenLookup(const CurrentScreenLookup& lookup);
std::string CurrentScreenId();
hgeGUIObject* CurrentScreenControl(const std::string& id);
std::shared_ptr<const void> CurrentScreenObject();
// True where nothing answers: without a registry no screen is deleted.
bool IsScreenRegistered(const void* screen);
// The screen a running change goes to while none is current: false when no
// change runs; where nothing answers, true with the empty id (work then
// belongs to the id "", as to the current one's).
bool IncomingScreen(std::string* id, std::shared_ptr<const void>* screen);
