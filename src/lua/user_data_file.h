// The scripts' save data on disk. A save is text that sets globals to data
// ("g_user_data = { ... }"), but it comes from the user's disk, where anything
// may have been written into it: it is read by its grammar and never run,
// within limits, and a save that cannot be read is moved aside, so that the
// game can start anew without losing it. The writer writes only what the
// reader takes back, as it was. The scripts reach this as the module
// "user_data_file":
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
  // Lua memory that the data of a save may take.
  std::size_t maxMemory = 64u << 20;
  // Tables inside tables: the scripts walk save data recursively.
  int maxDepth = 100;
};

// Reads the file at path as save data (ReadSaveData, user_data_read.h: text
// only, never run; a UTF-8 byte-order mark is skipped; what would cost
// Lua's hash tables more than a plain save of its size is refused). What it
// holds must be data the writer can write back with room for the scripts to
// add to it: its text (UserDataText, user_data_text.h) within
// UserDataReadTextLimit ("can't be written back with room to add to it: ..."
// otherwise). On success pushes the table of the globals (a -0 comes back as
// 0) and returns true; otherwise pushes nothing and gives the reason, which
// names the file, in *reason. The file is read with a bounded loop: one that
// cannot be opened or read gives "<path>: can't be read: <the system's
// reason>", and so does a link that leads where no file is; only a path
// where nothing is sets *missing.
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
// replacing the old one whole and on disk (ReplaceFileContents); a path that
// is a link is written where the link leads, into the file a read of the
// path opens (LinkedFile). The collector is held over the whole write, as
// over the whole read, so that no finalizer changes the data between the
// text and its compare with the text read back. Data that is no save data
// (CheckUserData, which also refuses tables whose keys fall together in
// Lua's hash), or whose save the reader would refuse or give back otherwise
// (SameUserData), is not written: false, with the reason naming the path,
// and the old save stays.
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
