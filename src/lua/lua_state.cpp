/*
 * Opens one process-wide Lua state, runs its first script and checks that the stack returns to
 * where that script left it. Two file-scope globals carry state between calls: the registered
 * "hge" function list, which also marks a state as open, and the stack baseline. lua_open_state
 * comes first, then lua_run_first_script sets the baseline that lua_check_stack_baseline compares
 * with. Closing the state through LuaStateCloser resets both globals so a new state may be opened.
 */
#include "lua/lua_state.h"

#include <hge.h>

#include <unistd.h>

#include "core/debug.h"
#include "executable_path.h"
#include "lua/lua_exception_bridge.h"
#include "lua/lua_script_file.h"
#include "lua/lua_script_loaders.h"
#include "lua/lua_support_file.h"
#include "lua/user_data_file.h"

namespace {

const char* const kDefaultFirstScript = "assets/data/scripts/system/g_user_data.lua";

// Stack top that the first script leaves (the values it returns stay).
int g_stack_baseline = 0;
// The functions of the "hge" table of the open state, in registration order.
const luaL_Reg* g_hge_functions = nullptr;

std::string FirstScriptPath() {
  HGE* hge = hgeCreate(HGE_VERSION);
  // Without an HGE interface the ini cannot be read, so the default path is used.
  if (!hge) return kDefaultFirstScript;
  std::string path = hge->Ini_GetString("lua", "path_to_first_lua_file", kDefaultFirstScript);
  // Pairs with the hgeCreate above; the path is already held in its own std::string.
  hge->Release();
  return path;
}

}  // namespace

const char* lua_default_first_script() { return kDefaultFirstScript; }

void LuaStateCloser::operator()(lua_State* L) const {
  // The finalizers lua_close runs find the program's functions closed,
  // however the state is closed.
  const bool wasClosed = lua_interface_is_closed();
  // The previous flag is put back afterwards rather than cleared, so an interface that was already
  // closed stays closed.
  lua_set_interface_closed(true);
  lua_close(L);
  lua_set_interface_closed(wasClosed);
  // Resetting these lets lua_open_state run again and makes the name lookups find nothing.
  g_stack_baseline = 0;
  g_hge_functions = nullptr;
}

LuaStatePtr lua_open_state(const luaL_Reg* hgeFunctions) {
  // A non-null function list is the sign that a state is already open.
  if (g_hge_functions) throw crush_exception(kLuaSupportCppFile, __LINE__, "second initialize of Lua.");

  LuaStatePtr state(luaL_newstate());
  lua_State* L = state.get();
  luaL_openlibs(L);
  lua_open_script_loaders(L);
  lua_atpanic(L, PanicFunction);
  g_hge_functions = hgeFunctions;
  luaL_register(L, "hge", hgeFunctions);
  // luaL_register leaves the "hge" table on the stack; popping it keeps that table out of the
  // baseline.
  lua_pop(L, 1);
  lua_preload_user_data_file(L);
  return state;
}

void lua_run_first_script(lua_State* L) {
  const std::string path = FirstScriptPath();
  // Scripts name their files from the game folder; where it cannot be
  // entered, the first script's error names the folder it was looked for in.
  const std::string folder = ExecutableDirectory();
  const bool entered = !folder.empty() && chdir(folder.c_str()) == 0;
  static_cast<void>(entered);
  if (LoadScriptFile(L, path) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
    std::string error;
    const std::string message =
        lua_error_text(L, -1, &error)
            ? "can't find file: '" + path + "'.\n lua error: " + error +
                  " current workind dir: " + ExecutableDirectory()
            : std::string("Nil value occure");
    // The error value is popped before throwing, so it is not left on the stack.
    lua_pop(L, 1);
    throw crush_exception(kLuaSupportCppFile, __LINE__, message);
  }
  // With LUA_MULTRET every returned value stays, so a script returning two values onto a stack of
  // top 0 sets the baseline to 2.
  g_stack_baseline = lua_gettop(L);
}

int PanicFunction(lua_State* L) {
  std::string message;
  std::string text = lua_error_text(L, -1, &message) ? "lua panic function: " + message
                                                     : std::string("Nil value occure");
  throw crush_exception(kLuaSupportCppFile, __LINE__, text);
}

std::vector<std::string> lua_get_registered_names(const std::string& text) {
  std::vector<std::string> names;
  if (!g_hge_functions) return names;
  // The list ends at its first entry whose name is null.
  for (const luaL_Reg* entry = g_hge_functions; entry->name; ++entry) {
    std::string name = std::string("hge.") + entry->name;
    if (name.find(text) != std::string::npos) names.push_back(std::move(name));
  }
  return names;
}

std::string lua_registered_name(lua_CFunction function) {
  // The null check lets this run while no state is open and go straight on to the user data file
  // functions.
  for (const luaL_Reg* entry = g_hge_functions; entry && entry->name; ++entry)
    if (entry->func == function) return std::string("hge.") + entry->name;
  for (const luaL_Reg* entry = user_data_file_functions(); entry->name; ++entry)
    if (entry->func == function) return std::string("user_data_file.") + entry->name;
  return lua_script_loader_name(function);
}

// A null state counts as balanced, so the check never throws for it.
bool lua_stack_at_baseline(lua_State* L) { return !L || lua_gettop(L) == g_stack_baseline; }

void lua_check_stack_baseline(lua_State* L) {
  if (!lua_stack_at_baseline(L))
    throw crush_exception(kLuaSupportCppFile, __LINE__,
                          "Lua stack not balanced: top " + std::to_string(lua_gettop(L)) +
                              ", expected " + std::to_string(g_stack_baseline));
}
