/*
 * Script functions that fire program-wide events and keep track of which global Lua functions
 * listen to which event names, stored in the shared ScriptInterfaceState.
 */
#include "script/lua_functions_events.h"

#include "core/player.h"
#include "script/script_conventions.h"
#include "script/script_interface_state.h"

int lua_fire_event(lua_State* L) {
  const std::string name = ArgString(L, 1, "fire_event", __LINE__);
  const std::string sender = ArgString(L, 2, "fire_event", __LINE__);
  DispatchProgramEvent(Event(name, sender, 0));
  return 0;
}

int lua_add_event_listener(lua_State* L) {
  const std::string event = ArgString(L, 1, "add_event_listener", __LINE__);
  const std::string function = ArgString(L, 2, "add_event_listener", __LINE__);
  // The listener record pairs the function name with the CallOrigin of this call; __LINE__ goes
  // along for error reports.
  ScriptInterfaceState::Get().AddListener(event, {function, CallOrigin(L, "add_event_listener")},
                                          __LINE__);
  return 0;
}

int lua_remove_event_listener(lua_State* L) {
  const std::string event = ArgString(L, 1, "remove_event_listener", __LINE__);
  const std::string function = ArgString(L, 2, "remove_event_listener", __LINE__);
  // Removal and the check below go by event and function name alone; the origin plays no part.
  ScriptInterfaceState::Get().RemoveListener(event, function, __LINE__);
  return 0;
}

int lua_is_event_listener_added(lua_State* L) {
  const std::string event = ArgString(L, 1, "is_event_listener_added", __LINE__);
  const std::string function = ArgString(L, 2, "is_event_listener_added", __LINE__);
  return PushResults(L, ScriptInterfaceState::Get().HasListener(event, function));
}
