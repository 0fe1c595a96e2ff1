#include "script/lua_start_up.h"

#include "core/program_services.h"
#include "lua/lua_state.h"
#include "managers/schedule_event_manager.h"
#include "script/lua_hge_table.h"
#include "script/script_interface_state.h"

void lua_init() {
  lua_open_state(hge_registration_table());
  if (!GetProgramServices().schedule) GetProgramServices().schedule = new ScheduleEventManager();
}

void lua_shutdown() {
  ScriptInterfaceState::Get().Reset();
  lua_close_state();
}
