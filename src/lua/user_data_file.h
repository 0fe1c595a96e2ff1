// The scripts' save data on disk. A save is a Lua chunk that sets globals
// ("g_user_data = { ... }"), but it comes from the user's disk, where anything
// may have been written into it: it runs with nothing around it and within
// limits, and a save that cannot be read is kept aside before the next save
// replaces it. The scripts reach this as the module "user_data_file":
//
//   local user_data_file = require("user_data_file")
//   user_data_file.read(path)          -> globals the save set, or nil, reason
//   user_data_file.keep_damaged(path)  -> the copy's path, or nil, reason
//   user_data_file.report(text)        -> logs the text and shows the error box
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>

struct UserDataFileLimits {
  std::size_t maxBytes = 4u << 20;
  // Lua memory the run may add to what the state already holds.
  std::size_t maxMemory = 64u << 20;
  // Lua instructions, counted in steps of a thousand.
  long maxSteps = 10000000;
  // Tables inside tables: the scripts walk save data recursively.
  int maxDepth = 100;
};

// Runs the chunk at path in an empty environment: no functions, no string
// methods, text only (no precompiled chunk). The run is stopped by the limits.
// What it leaves must be data: booleans, numbers, strings and tables of them
// (keys too, but tables), each table in one place. On success pushes the table
// of the globals the chunk set and returns true; otherwise pushes nothing and
// gives the reason, which names the file, in *reason.
bool ReadUserDataFile(lua_State* L, const std::string& path, std::string* reason,
                      const UserDataFileLimits& limits = UserDataFileLimits());

// Copies the file beside itself as path + ".damaged"; the copies kept before
// move on to ".damaged.1" and ".damaged.2", the oldest goes. The same bytes as
// the newest copy are not kept twice. Returns the copy's path, or "" and the
// reason in *reason.
std::string KeepDamagedUserDataFile(const std::string& path, std::string* reason);

// A failure the player must hear of while the game goes on: the log and the
// error box (which also writes it to stderr).
void ReportUserDataFailure(const std::string& text);

// The script's "SaveUserData" during play: a failure is reported (above)
// and the game goes on; its data stay in memory for the next save. False
// when the save failed.
bool SaveUserDataDuringPlay();

// Makes require("user_data_file") return the module's table.
void lua_preload_user_data_file(lua_State* L);
