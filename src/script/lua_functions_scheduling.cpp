/*
 * Lua functions that schedule, cancel and clear delayed script calls through the program's
 * schedule event manager. Schedule builds an event from a delay, a function name, the call's
 * origin and any extra arguments, and returns the manager's id for it. Cancel takes that id or the
 * function's name. Each call throws when the program has no schedule manager.
 */
#include "script/lua_functions_scheduling.h"

#include <lua.hpp>

#include "core/debug.h"
#include "core/program_services.h"
#include "lua/current_screen_lookup.h"
#include "lua/lua_arguments.h"
#include "managers/schedule_event_manager.h"
#include "script/script_conventions.h"

namespace {

ScheduleEventManager& Manager() {
  ScheduleEventManager* manager = GetProgramServices().schedule;
  if (!manager) throw crush_exception(script_errors::kLuaSupportFile, __LINE__, "no schedule event manager");
  return *manager;
}

}  // namespace

int lua_schedule(lua_State* L) {
  // The delay is in milliseconds: 250 gives 0.25 seconds; a value lua_tonumber cannot convert
  // reads as 0.
  const float delay = Finite(static_cast<float>(lua_tonumber(L, 1)), "time") / 1000.0f;
  const std::string function = lua_arg_string(L, 2, "schedule", __LINE__);
  ScheduleEvent event(delay, function);
  event.origin = CallOrigin(L, "schedule");
  // With no screen current the call waits for the screen a running change
  // goes to; with no change either, nothing would ever fire it.
  if (!CurrentScreenObject()) {
    std::string id;
    std::shared_ptr<const void> screen;
    if (!IncomingScreen(&id, &screen))
      Fail(__LINE__, "can't schedule with no current screen and no change to one: " + function);
    event.SetOwner(id, screen);
  }
  const int count = lua_gettop(L);
  // Extra arguments from 3 on become parameters; a numeric string such as "5" passes lua_isnumber
  // and is kept as the number 5, and nil or a table throws.
  for (int i = 3; i <= count; ++i) {
    if (lua_isboolean(L, i))
      event.params.emplace_back(lua_toboolean(L, i) != 0);
    else if (lua_isnumber(L, i))
      event.params.emplace_back(static_cast<float>(lua_tonumber(L, i)));
    else if (lua_type(L, i) == LUA_TSTRING)
      event.params.emplace_back(lua_arg_string(L, i, "schedule", __LINE__));
    else
      throw crush_exception(script_errors::kLuaSupportFile, __LINE__,
                            "params for schedule function '" + function +
                                "'  got unknown type param...");
  }
  // The manager's id is returned so the script can cancel this event later.
  lua_pushinteger(L, Manager().Schedule(event));
  return 1;
}

int lua_cancel(lua_State* L) {
  // A string cancels by function name; anything else is read as an id, truncated to an integer.
  if (lua_type(L, 1) == LUA_TSTRING)
    Manager().CancelByFunction(lua_arg_string(L, 1, "lua_cancel", __LINE__));
  else
    Manager().Cancel(lua_arg_truncated_int(L, 1));
  return 0;
}

int lua_cancel_all(lua_State*) {
  Manager().CancelAll();
  return 0;
}
