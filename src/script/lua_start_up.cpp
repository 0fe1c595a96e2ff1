/*
 * Opens the Lua state with the hge table, and resets the interface's shared state.
 */
#include "script/lua_start_up.h"

#include "script/lua_hge_table.h"
#include "script/script_interface_state.h"

LuaStatePtr OpenScriptState() { return lua_open_state(hge_registration_table()); }

void ResetScriptInterface() { ScriptInterfaceState::Get().Reset(); }
