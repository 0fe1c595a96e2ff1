// The source file the Lua call errors name.
#pragma once

inline constexpr const char* kLuaSupportCppFile = "src\\lua_support.cpp";
