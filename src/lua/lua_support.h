// The Lua bridge: the state, calls into Lua, the table readers and helpers.
#pragma once

#include "lua/lua_call.h"
#include "lua/lua_exception_bridge.h"
#include "lua/lua_function.h"
#include "lua/lua_state.h"
#include "lua/lua_table_readers.h"
#include "core/string_helpers.h"
