#include "script/script_runtime.h"

#include "core/logger.h"
#include "managers/schedule_event_manager.h"
#include "script/lua_start_up.h"
#include "trophy_sender.h"

ScriptRuntime::ScriptRuntime() = default;

ScriptRuntime::~ScriptRuntime() { Close(); }

void ScriptRuntime::Open() {
  Close();
  ProgramServices& services = GetProgramServices();
  m_saved = services;
  m_lua = OpenScriptState();
  services.lua = m_lua.get();
  lua_run_first_script(m_lua.get());
  // Made once the first script has run: a start it fails has none of them.
  m_logger = std::make_unique<Logger>();
  services.logger = m_logger.get();
  m_trophies = std::make_unique<TrophySender>();
  services.trophies = m_trophies.get();
  m_schedule = std::make_unique<ScheduleEventManager>();
  services.schedule = m_schedule.get();
}

// The script interface lets go of the state before it closes; the trophy
// sender goes before the logger it writes to.
void ScriptRuntime::Close() {
  if (!m_saved) return;
  ResetScriptInterface();
  ProgramServices& services = GetProgramServices();
  services.schedule = m_saved->schedule;
  m_schedule.reset();
  services.trophies = m_saved->trophies;
  m_trophies.reset();
  services.logger = m_saved->logger;
  m_logger.reset();
  services.lua = m_saved->lua;
  m_lua.reset();
  m_saved.reset();
}
