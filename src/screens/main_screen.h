// The main menu and the episode selector: screens that only read their table;
// their script actions come from control handlers.
#pragma once

#include "framework/ascreen.h"

class MainScreen : public AScreen {
 public:
  MainScreen(HGE* engine, const std::string& scriptFile, const std::string& id);
  bool OnControlActivated(int id) override;
};

class SelectorScreen : public AScreen {
 public:
  SelectorScreen(HGE* engine, const std::string& scriptFile, const std::string& id);
  bool OnControlActivated(int id) override;
};
