// The Lua bridge: the state, calls into Lua, the table readers and helpers.
#pragma once

#include "lua_call.h"
#include "lua_exception_bridge.h"
#include "lua_function.h"
#include "lua_state.h"
#include "lua_table_readers.h"
#include "string_helpers.h"
