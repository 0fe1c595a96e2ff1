#include "lua/lua_state.h"

#include <hge.h>

#include "core/debug.h"
#include "executable_path.h"
#include "core/logger.h"
#include "lua/user_data_file.h"
#include "script/lua_functions_files.h"
#include "script/lua_hge_table.h"
#include "script/script_interface_state.h"
#include "managers/schedule_event_manager.h"
#include "trophy_sender.h"

lua_State* g_lua_state = nullptr;
ScheduleEventManager* g_schedule_event_manager = nullptr;
net::ILogger* g_logger = nullptr;
TrophySender* g_trophy_sender = nullptr;
std::string g_schedule_callback_name;

namespace {

const char* const kFile = "src\\lua_support.cpp";
const char* const kDefaultFirstScript = "assets/data/scripts/system/g_user_data.lua";

// Stack top that lua_init leaves (values returned by the first chunk stay).
int g_stack_baseline = 0;

std::string FirstScriptPath() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return kDefaultFirstScript;
  std::string path = hge->Ini_GetString("lua", "path_to_first_lua_file", kDefaultFirstScript);
  hge->Release();
  return path;
}

}  // namespace

void lua_init() {
  if (g_lua_state) throw crush_exception(kFile, __LINE__, "second initialize of Lua.");

  g_lua_state = luaL_newstate();
  lua_State* L = g_lua_state;
  luaL_openlibs(L);
  lua_atpanic(L, PanicFunction);
  luaL_register(L, "hge", hge_registration_table());
  lua_pop(L, 1);
  lua_preload_user_data_file(L);

  const std::string path = FirstScriptPath();
  set_cur_dir_to_game_folder(L);
  if (luaL_loadfile(L, path.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
    const char* error = lua_tostring(L, -1);
    const std::string message =
        error ? "can't find file: '" + path + "'.\n lua error: " + error +
                    " current workind dir: " + ExecutableDirectory()
              : std::string("Nil value occure");
    lua_pop(L, 1);
    throw crush_exception(kFile, __LINE__, message);
  }
  g_stack_baseline = lua_gettop(L);

  if (!g_schedule_event_manager) g_schedule_event_manager = new ScheduleEventManager();
  if (!g_logger) g_logger = new Logger();
  if (!g_trophy_sender) g_trophy_sender = new TrophySender();
}

void lua_shutdown() {
  // Script listeners call into this state; the Player that holds them stays.
  ScriptInterfaceState::Get().Reset();
  delete g_trophy_sender;
  g_trophy_sender = nullptr;
  delete g_logger;
  g_logger = nullptr;
  if (g_lua_state) lua_close(g_lua_state);
  g_lua_state = nullptr;
  g_stack_baseline = 0;
}

std::string ScheduleCallbackSuffix(const std::string& name) {
  return ". in schedule event manager with callback = " + name;
}

int PanicFunction(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  if (!message) throw crush_exception(kFile, __LINE__, "Nil value occure");
  std::string text = std::string("lua panic function: ") + message;
  if (!g_schedule_callback_name.empty())
    text += ScheduleCallbackSuffix(g_schedule_callback_name);
  throw crush_exception(kFile, __LINE__, text);
}

std::vector<std::string> lua_get_registered_names(const std::string& text) {
  std::vector<std::string> names;
  for (const luaL_Reg* entry = hge_registration_table(); entry->name; ++entry) {
    std::string name = std::string("hge.") + entry->name;
    if (name.find(text) != std::string::npos) names.push_back(std::move(name));
  }
  return names;
}

bool lua_stack_at_baseline() {
  return !g_lua_state || lua_gettop(g_lua_state) == g_stack_baseline;
}

void lua_check_stack_baseline() {
#ifndef NDEBUG
  if (!lua_stack_at_baseline())
    throw crush_exception(kFile, __LINE__,
                          "Lua stack not balanced: top " + std::to_string(lua_gettop(g_lua_state)) +
                              ", expected " + std::to_string(g_stack_baseline));
#endif
}
