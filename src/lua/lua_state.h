// The program's one Lua state and its companions.
#pragma once

#include <lua.hpp>

#include <string>
#include <vector>

class TrophySender;
namespace net {
class ILogger;
}

extern lua_State* g_lua_state;
extern net::ILogger* g_logger;
extern TrophySender* g_trophy_sender;
// The Lua function a scheduled event is calling right now; empty otherwise.
extern std::string g_schedule_callback_name;
// What an error of a scheduled callback ends with: ". in schedule event
// manager with callback = " + name.
std::string ScheduleCallbackSuffix(const std::string& name);

// Opens the state with the standard libraries and hgeFunctions (kept, not
// copied) as the table "hge", runs the first script (ini [lua]
// path_to_first_lua_file) from the game folder, then creates the logger and
// the trophy sender still missing. The program opens it through lua_init.
void lua_open_state(const luaL_Reg* hgeFunctions);
// Deletes the trophy sender and the logger and closes the state.
void lua_close_state();
// Installed with lua_atpanic: throws crush_exception "lua panic function: ..."
// ("Nil value occure" for an error value that is no text), followed, while a
// scheduled callback runs, by ScheduleCallbackSuffix of its name.
int PanicFunction(lua_State* L);
// Every "hge." + name that contains text, in registration order; none while
// the state is closed.
std::vector<std::string> lua_get_registered_names(const std::string& text);

// True when the stack top of g_lua_state is where opening left it.
bool lua_stack_at_baseline();
// Once per frame, in every build: throws when the stack top of g_lua_state
// is not back where opening left it (a caller forgot to pop its results).
// Left alone, such a leak grows by a frame's worth each frame until pushes
// run past the stack's room.
void lua_check_stack_baseline();
