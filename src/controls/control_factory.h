// The control factory: turns a Lua array of control tables into controls of
// a GUI, by the kind word of each table. Each control kind registers itself
// in the kind table (control_kinds.cpp); a kind the program knows but has
// not built is refused by name.
#pragma once

#include <lua.hpp>

#include <functional>
#include <string>

class AControl;
class AScreen;
class hgeGUI;

struct ControlFactoryEntry {
  // Builds the control. It may add companions to the GUI that must come
  // before it (a dialog's special button); the factory then adds the control.
  std::function<AControl*(hgeGUI& gui)> create;
  // Runs after loading, before attaching (dialogs and hint_ex hide here).
  std::function<void(AControl& control)> afterLoad;
  // The control becomes its parent's hint instead of a plain child.
  bool attachAsHint = false;
  // Runs after registration, also without a screen.
  std::function<void(AControl& control, AScreen* screen)> afterRegister;
};

// Adds or replaces a kind.
void RegisterControlKind(const std::string& kind, const ControlFactoryEntry& entry);

// The array table is on top of L's stack and stays there. Each control is
// added to gui, loaded, attached to parent (may be null) and, with a screen,
// registered under its text id. Failures of one element are wrapped as
// "problem loading control "<id>" kind "<kind>" course: <cause>". Lists of
// controls nest at most 32 deep: a deeper one fails with "controls nested
// deeper than 32 levels, in control "<id>" on screen: <screen>.", wrapped
// once, by the outermost list.
void LoadControlsFromLuaTable(lua_State* L, hgeGUI* gui, AControl* parent,
                              const std::string& screenId, AScreen* screen);

// Makes screens build their "controls" through this factory.
void InstallControlFactory();
