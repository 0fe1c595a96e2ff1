// The control of the current screen with a text id, checked against a control
// class. Only for native functions called from Lua: a failed lookup raises a
// Lua error, so the caller never sees null.
#pragma once

#include <lua.hpp>

#include <string>
#include <typeinfo>

#include "lua/current_screen_lookup.h"
#include "lua/lua_state.h"

// Raises "can't find control with id:'..." naming the class and the current
// screen.
[[noreturn]] void raise_control_not_found(lua_State* L, const std::string& id,
                                          const std::type_info& type);
// The readable name of a class.
std::string demangled_type_name(const std::type_info& type);

// T is one of the control classes: EntityHolder, AControl, Controls::Button,
// Image, Label, InteractiveArea, List, Video, InteractiveItemsPanel.
template <class T>
T* find_control(const std::string& id) {
  T* control = dynamic_cast<T*>(CurrentScreenControl(id));
  if (!control) raise_control_not_found(g_lua_state, id, typeid(T));
  return control;
}
