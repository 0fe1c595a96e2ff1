// What the game brings up for its scripts: the Lua state with the "hge"
// table after its first script (ini [lua] path_to_first_lua_file), then the
// logger, the trophy sender and the schedule manager, each installed in the
// program services as it is made. Close (or the end of the runtime) puts back
// what those fields held before Open and lets the objects go, the state last.
// From the start of Close every function the scripts call refuses (see
// lua_set_interface_closed), so a finalizer that the state's close runs does
// nothing; FinalizeGarbage, before the game lets its services go, runs the
// finalizers of what the scripts no longer reach while all is still there.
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
  // A full collection of the state's garbage, its finalizers run as content
  // runs anywhere. A finalizer that fails is logged and the collection goes
  // on (after at most kFinalizerErrors failures, the rest are left to the
  // close). Nothing while the state is not open.
  void FinalizeGarbage();
  static constexpr int kFinalizerErrors = 16;

  lua_State* L() const { return m_lua.get(); }
  ScheduleEventManager* Schedule() const { return m_schedule.get(); }

 private:
  std::optional<ProgramServices> m_saved;  // set while open
  LuaStatePtr m_lua;
  std::unique_ptr<Logger> m_logger;
  std::unique_ptr<TrophySender> m_trophies;
  std::unique_ptr<ScheduleEventManager> m_schedule;
};
