/*
 * Brings the script runtime up and down. Open closes any earlier run, saves the program services,
 * opens the state and runs the first script, then makes and installs the logger, trophy sender and
 * schedule manager. Close undoes this in reverse, restoring each saved service field before its
 * object is let go. FinalizeGarbage runs a protected full collection and logs each failing
 * finalizer.
 */
#include "script/script_runtime.h"

#include <hge.h>

#include "core/logger.h"
#include "lua/lua_exception_bridge.h"
#include "managers/schedule_event_manager.h"
#include "script/lua_start_up.h"
#include "trophy_sender.h"

ScriptRuntime::ScriptRuntime() = default;

ScriptRuntime::~ScriptRuntime() { Close(); }

namespace {

// Run under lua_cpcall, so an error raised by a finalizer comes back as a status with its message
// on the stack instead of unwinding through C++.
int CollectFully(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}

void LogFinalizerError(const std::string& text) {
  if (HGE* hge = hgeCreate(HGE_VERSION)) {
    hge->System_Log("a finalizer failed at the close: %s", text.c_str());
    hge->Release();
  }
}

}  // namespace

void ScriptRuntime::Open() {
  // Starting from a closed runtime means m_saved holds the services as they were before any run.
  Close();
  lua_set_interface_closed(false);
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
  // Nothing to undo unless Open got as far as saving the services; this also makes a second Close,
  // such as the destructor's, do nothing.
  if (!m_saved) return;
  lua_set_interface_closed(true);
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
  lua_set_interface_closed(false);
}

void ScriptRuntime::FinalizeGarbage() {
  lua_State* L = m_lua.get();
  if (!L || lua_interface_is_closed()) return;
  // A failing finalizer ends that collection with an error, so the loop starts another one, at
  // most kFinalizerErrors times; a status of 0 means a collection went through.
  for (int errors = 0; errors < kFinalizerErrors; ++errors) {
    if (lua_cpcall(L, &CollectFully, nullptr) == 0) return;
    std::string text;
    // An error object that is not text still gets a log line.
    if (!lua_error_text(L, -1, &text)) text = "an error that is no text";
    lua_pop(L, 1);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    LogFinalizerError(text);
  }
}
