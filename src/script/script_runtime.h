// What the game brings up for its scripts: the Lua state with the "hge"
// table after its first script (ini [lua] path_to_first_lua_file), then the
// logger, the trophy sender and the schedule manager, each installed in the
// program services as it is made. Close (or the end of the runtime) puts back
// what those fields held before Open and lets the objects go, the state last.
#pragma once

#include <memory>
#include <optional>

#include "core/program_services.h"
#include "lua/lua_state.h"

class Logger;
class ScheduleEventManager;
class TrophySender;

class ScriptRuntime {
 public:
  ScriptRuntime();
  ~ScriptRuntime();
  ScriptRuntime(const ScriptRuntime&) = delete;
  ScriptRuntime& operator=(const ScriptRuntime&) = delete;

  // Throws as the first script does: the state then stays open and
  // installed, and the rest is not made.
  void Open();
  void Close();

  lua_State* L() const { return m_lua.get(); }
  ScheduleEventManager* Schedule() const { return m_schedule.get(); }

 private:
  std::optional<ProgramServices> m_saved;  // set while open
  LuaStatePtr m_lua;
  std::unique_ptr<Logger> m_logger;
  std::unique_ptr<TrophySender> m_trophies;
  std::unique_ptr<ScheduleEventManager> m_schedule;
};
