// The program's Lua state: opening it with the "hge" table, its first script,
// the panic function and the check that the stack comes back each frame.
// Game owns the state and installs it in the program services.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

struct LuaStateCloser {
  void operator()(lua_State* L) const;
};
using LuaStatePtr = std::unique_ptr<lua_State, LuaStateCloser>;

// Opens a state with the standard libraries (their script file loaders
// opening files as the game does: lua_script_loaders.h), the panic
// function, the user data file module and hgeFunctions (kept, not copied) as
// the table "hge". One state at a time: a second while one is open throws
// "second initialize of Lua.".
LuaStatePtr lua_open_state(const luaL_Reg* hgeFunctions);
// The first script when the ini names none, from the game folder.
const char* lua_default_first_script();
// Runs the first script (ini [lua] path_to_first_lua_file) from the game
// folder. What it returns stays on the stack: the baseline the stack checks
// compare with.
void lua_run_first_script(lua_State* L);
// Installed with lua_atpanic: throws crush_exception "lua panic function: ..."
// ("Nil value occure" for an error value that is no text).
int PanicFunction(lua_State* L);
// Every "hge." + name that contains text, in registration order; none while
// no state is open.
std::vector<std::string> lua_get_registered_names(const std::string& text);

// The name content calls a native function of the program by: "hge." + its
// name in the open state's table, "user_data_file." + its name in that
// module, or the name of content's script loaders ("dofile"); "" for any
// other.
std::string lua_registered_name(lua_CFunction function);

// True when the stack top of L is where the first script left it.
bool lua_stack_at_baseline(lua_State* L);
// Once per frame, in every build: throws when the stack top of L is not back
// where the first script left it (a caller forgot to pop its results). Left
// alone, such a leak grows by a frame's worth each frame until pushes run past
// the stack's room.
void lua_check_stack_baseline(lua_State* L);
