// The scripts' save data on disk. A save is a Lua chunk that sets globals
// ("g_user_data = { ... }"), but it comes from the user's disk, where anything
// may have been written into it: it runs with nothing around it and within
// limits, and a save that cannot be read is moved aside, so that the game can
// start anew without losing it. The writer writes only what the reader takes
// back, as it was. The scripts reach this as the module "user_data_file":
//
//   local user_data_file = require("user_data_file")
//   user_data_file.read(path)             -> globals the save set, or nil, reason,
//                                            missing (true: no file at path)
//   user_data_file.write(path, globals)   -> true, or nil, reason
//   user_data_file.keep_damaged(path)     -> where it was moved, or nil, reason
//   user_data_file.kept_old_version(path) -> where start-up moved it, or nil
//   user_data_file.report(text)           -> logs the text and shows the error box
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>

struct UserDataFileLimits {
  std::size_t maxBytes = 4u << 20;
  // Lua memory a run (of the save, or of its text written back) may add to
  // what the state already holds.
  std::size_t maxMemory = 64u << 20;
  // Lua instructions, counted in steps of a thousand.
  long maxSteps = 10000000;
  // Tables inside tables: the scripts walk save data recursively.
  int maxDepth = 100;
};

// Runs the chunk at path in an empty environment: no functions, no string
// methods, text only (no precompiled chunk; a UTF-8 byte-order mark is
// skipped). Literals that Lua's hash tables would chain together are refused
// before the parse (ScanSaveLiterals, user_data_scan.h); the run is stopped
// by the limits. What it leaves must be data (CheckUserData,
// user_data_check.h), and data the writer can write back with room for the
// scripts to add to it: its text (UserDataText, user_data_text.h) within
// UserDataReadTextLimit, read again within the limits ("can't be written
// back: ..." otherwise; a text that is the file's own bytes, as every save
// the game wrote, is not read again). On success pushes the table of the
// globals as that text gives them back (the same data, but a -0 comes back
// as 0) and returns true; otherwise pushes nothing and gives the reason,
// which names the file, in *reason. The file is read with a bounded loop:
// one that cannot be opened or read gives "<path>: can't be read: <the
// system's reason>"; only one that is not there sets *missing.
bool ReadUserDataFile(lua_State* L, const std::string& path, std::string* reason,
                      const UserDataFileLimits& limits = UserDataFileLimits(),
                      bool* missing = nullptr);
// The largest text of the data read that the reader takes: maxBytes less a
// 64th (64 KiB of 4 MiB), which the scripts' own fields may add before the
// next save.
std::size_t UserDataReadTextLimit(const UserDataFileLimits& limits);
// The same for the bytes of a save; path only names it in the reason.
bool ReadUserDataText(lua_State* L, std::string bytes, const std::string& path,
                      std::string* reason,
                      const UserDataFileLimits& limits = UserDataFileLimits());

// Writes the globals of the table at index (name -> value) to path as a save,
// replacing the old one whole and on disk (ReplaceFileContents). Data that is
// no save data, or whose save the reader would refuse (the limits, Lua's own
// limits of a chunk) or give back otherwise (SameUserData), is not written:
// false, with the reason naming the path, and the old save stays.
bool WriteUserDataFile(lua_State* L, int index, const std::string& path, std::string* reason,
                       const UserDataFileLimits& limits = UserDataFileLimits());

// Moves the file aside as path + ".damaged"; those kept before move on to
// ".damaged.1" and ".damaged.2", the oldest goes (MoveFileAside). Returns the
// new name, or "" and the reason in *reason.
std::string KeepDamagedUserDataFile(const std::string& path, std::string* reason);

// Start-up moved the save at path aside, to kept, for the config's version
// changed (the saves of another version are not read): the scripts learn it
// from kept_old_version(path) and can tell the player where it is.
void NoteUserDataKeptForNewVersion(const std::string& path, const std::string& kept);

// A failure the player must hear of while the game goes on: the log and the
// error box (which also writes it to stderr).
void ReportUserDataFailure(const std::string& text);

// The script's "SaveUserData" during play: a failure is reported (above)
// and the game goes on; its data stay in memory for the next save. False
// when the save failed.
bool SaveUserDataDuringPlay();

// The module's functions, closed by a pair of nulls.
const luaL_Reg* user_data_file_functions();
// Makes require("user_data_file") return the module's table.
void lua_preload_user_data_file(lua_State* L);
