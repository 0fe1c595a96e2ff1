#include "lua/lua_state.h"

#include <hge.h>

#include <unistd.h>

#include "core/debug.h"
#include "executable_path.h"
#include "core/logger.h"
#include "lua/lua_exception_bridge.h"
#include "lua/user_data_file.h"
#include "trophy_sender.h"

lua_State* g_lua_state = nullptr;
net::ILogger* g_logger = nullptr;
TrophySender* g_trophy_sender = nullptr;
std::string g_schedule_callback_name;

namespace {

const char* const kFile = "src\\lua_support.cpp";
const char* const kDefaultFirstScript = "assets/data/scripts/system/g_user_data.lua";

// Stack top that opening leaves (values returned by the first chunk stay).
int g_stack_baseline = 0;
// The functions of the "hge" table, in registration order.
const luaL_Reg* g_hge_functions = nullptr;

std::string FirstScriptPath() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return kDefaultFirstScript;
  std::string path = hge->Ini_GetString("lua", "path_to_first_lua_file", kDefaultFirstScript);
  hge->Release();
  return path;
}

}  // namespace

void lua_open_state(const luaL_Reg* hgeFunctions) {
  if (g_lua_state) throw crush_exception(kFile, __LINE__, "second initialize of Lua.");

  g_lua_state = luaL_newstate();
  lua_State* L = g_lua_state;
  luaL_openlibs(L);
  lua_atpanic(L, PanicFunction);
  g_hge_functions = hgeFunctions;
  luaL_register(L, "hge", hgeFunctions);
  lua_pop(L, 1);
  lua_preload_user_data_file(L);

  const std::string path = FirstScriptPath();
  // Scripts name their files from the game folder; where it cannot be
  // entered, the first script's error names the folder it was looked for in.
  const std::string folder = ExecutableDirectory();
  const bool entered = !folder.empty() && chdir(folder.c_str()) == 0;
  static_cast<void>(entered);
  if (luaL_loadfile(L, path.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
    std::string error;
    const std::string message =
        lua_error_text(L, -1, &error)
            ? "can't find file: '" + path + "'.\n lua error: " + error +
                  " current workind dir: " + ExecutableDirectory()
            : std::string("Nil value occure");
    lua_pop(L, 1);
    throw crush_exception(kFile, __LINE__, message);
  }
  g_stack_baseline = lua_gettop(L);

  if (!g_logger) g_logger = new Logger();
  if (!g_trophy_sender) g_trophy_sender = new TrophySender();
}

void lua_close_state() {
  delete g_trophy_sender;
  g_trophy_sender = nullptr;
  delete g_logger;
  g_logger = nullptr;
  if (g_lua_state) lua_close(g_lua_state);
  g_lua_state = nullptr;
  g_stack_baseline = 0;
  g_hge_functions = nullptr;
}

std::string ScheduleCallbackSuffix(const std::string& name) {
  return ". in schedule event manager with callback = " + name;
}

int PanicFunction(lua_State* L) {
  std::string message;
  std::string text = lua_error_text(L, -1, &message) ? "lua panic function: " + message
                                                     : std::string("Nil value occure");
  if (!g_schedule_callback_name.empty())
    text += ScheduleCallbackSuffix(g_schedule_callback_name);
  throw crush_exception(kFile, __LINE__, text);
}

std::vector<std::string> lua_get_registered_names(const std::string& text) {
  std::vector<std::string> names;
  if (!g_hge_functions) return names;
  for (const luaL_Reg* entry = g_hge_functions; entry->name; ++entry) {
    std::string name = std::string("hge.") + entry->name;
    if (name.find(text) != std::string::npos) names.push_back(std::move(name));
  }
  return names;
}

bool lua_stack_at_baseline() {
  return !g_lua_state || lua_gettop(g_lua_state) == g_stack_baseline;
}

void lua_check_stack_baseline() {
  if (!lua_stack_at_baseline())
    throw crush_exception(kFile, __LINE__,
                          "Lua stack not balanced: top " + std::to_string(lua_gettop(g_lua_state)) +
                              ", expected " + std::to_string(g_stack_baseline));
}
