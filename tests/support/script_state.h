// What the game brings up for its scripts, for a test: the Lua state with the
// "hge" table after its first script (ini [lua] path_to_first_lua_file), then
// the logger, the trophy sender and the schedule manager, each installed in
// the program services as the game installs it. Close, or the end of the
// helper's scope, puts back what those fields held before and lets them go.
#pragma once

#include <memory>
#include <optional>

#include "core/logger.h"
#include "core/program_services.h"
#include "lua/lua_state.h"
#include "managers/schedule_event_manager.h"
#include "script/lua_start_up.h"
#include "trophy_sender.h"

class ScriptState {
 public:
  ScriptState() = default;
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;
  ~ScriptState() { Close(); }

  // Throws as the game's start-up does: after a failing first script the
  // state stays open and installed, and the rest is not made.
  void Open() {
    Close();
    ProgramServices& services = GetProgramServices();
    m_saved = services;
    m_lua = OpenScriptState();
    services.lua = m_lua.get();
    lua_run_first_script(m_lua.get());
    m_logger = std::make_unique<Logger>();
    services.logger = m_logger.get();
    m_trophies = std::make_unique<TrophySender>();
    services.trophies = m_trophies.get();
    m_schedule = std::make_unique<ScheduleEventManager>();
    services.schedule = m_schedule.get();
  }

  void Close() {
    if (!m_saved) return;
    ResetScriptInterface();
    ProgramServices& services = GetProgramServices();
    services.schedule = m_saved->schedule;
    services.trophies = m_saved->trophies;
    services.logger = m_saved->logger;
    services.lua = m_saved->lua;
    m_saved.reset();
    m_schedule.reset();
    m_trophies.reset();
    m_logger.reset();
    m_lua.reset();
  }

  lua_State* L() const { return m_lua.get(); }
  ScheduleEventManager* Schedule() const { return m_schedule.get(); }

 private:
  std::optional<ProgramServices> m_saved;  // set while open
  LuaStatePtr m_lua;
  std::unique_ptr<Logger> m_logger;
  std::unique_ptr<TrophySender> m_trophies;
  std::unique_ptr<ScheduleEventManager> m_schedule;
};
