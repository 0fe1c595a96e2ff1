// The control of the current screen with a text id, checked against a control
// class. Only for native functions called from Lua behind lua_guarded: a failed
// lookup throws lua_script_error, which the guard raises as a Lua error on the
// calling state (a coroutine's own, inside one), so the caller never sees null.
#pragma once

#include <string>
#include <typeinfo>

#include "lua/current_screen_lookup.h"

// Throws lua_script_error "can't find control with id:'..." naming the class
// and the current screen, then the hge function that looked (CalledFrom).
[[noreturn]] void raise_control_not_found(const std::string& id, const std::type_info& type,
                                          const char* function);
// The readable name of a class.
std::string demangled_type_name(const std::type_info& type);

// T is one of the control classes: EntityHolder, AControl, Controls::Button,
// Image, Label, InteractiveArea, List, Video, InteractiveItemsPanel.
// `function` is the hge function that looks, for the error's text.
template <class T>
T* find_control(const std::string& id, const char* function) {
  T* control = dynamic_cast<T*>(CurrentScreenControl(id));
  if (!control) raise_control_not_found(id, typeid(T), function);
  return control;
}
