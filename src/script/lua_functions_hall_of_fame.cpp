/*
 * Lua functions that fill the hall-of-fame record kept in the script interface state, set the
 * server time-out, and start and poll a send through the program's trophy sender. A script clears
 * the record, logs in, adds trophies, then starts the send and polls until the sender reports it
 * done. The send reads the record, the time-out and a scrambling table from the user's ini in one
 * go. Every sender call fails the script when the program has no trophy sender.
 */
#include "script/lua_functions_hall_of_fame.h"

#include <lua.hpp>

#include <hge.h>

#include <string>

#include "core/program_services.h"
#include "hall_of_fame_data.h"
#include "password_digest.h"
#include "script/script_conventions.h"
#include "script/script_interface_state.h"
#include "trophy_sender.h"

namespace {

// Fail gets the caller's line, so a missing sender is reported where the script function asked for
// it.
TrophySender& Sender(int line) {
  TrophySender* sender = GetProgramServices().trophies;
  if (!sender) Fail(line, "trophy sender is not created.");
  return *sender;
}

HallOfFameData& Record() { return ScriptInterfaceState::Get().GetHallOfFameData(); }

}  // namespace

int lua_set_time_out_for_server(lua_State* L) {
  const int seconds = ArgInteger(L, 1);
  // Zero or a negative count is ignored and the earlier time-out stays; 30 sets thirty seconds.
  if (seconds >= 1) ScriptInterfaceState::Get().SetServerTimeOut(seconds);
  return 0;
}

int lua_hall_of_fame_data_clear(lua_State*) {
  Record().Clear();
  return 0;
}

int lua_hall_of_fame_data_init_login(lua_State* L) {
  const char* const name = "hall_of_fame_data_init_login";
  const std::string login = ArgString(L, 1, name, __LINE__);
  const std::string password = ArgString(L, 2, name, __LINE__);
  const std::string game = ArgString(L, 3, name, __LINE__);
  const std::string extra = ArgString(L, 4, name, __LINE__);
  std::string digest;
  // Read as C text: a zero byte ends the password.
  DigestPassword(password.c_str(), digest);
  Record().SetLogin(login, digest, game, extra);
  return 0;
}

int lua_hall_of_fame_data_add_trophy(lua_State* L) {
  const char* const name = "hall_of_fame_data_add_trophy";
  std::string p[6];
  // All six arguments must be strings and reach AddTrophy in the order the script gave them.
  for (int i = 0; i < 6; ++i) p[i] = ArgString(L, i + 1, name, __LINE__);
  Record().AddTrophy(p[0], p[1], p[2], p[3], p[4], p[5]);
  return 0;
}

int lua_async_send_data_to_server(lua_State* L) {
  const char* const name = "async_send_data_to_server";
  const std::string host = ArgString(L, 1, name, __LINE__);
  const std::string path = ArgString(L, 2, name, __LINE__);
  // The arguments are read first, so a bad argument is reported even when no sender exists.
  TrophySender& sender = Sender(__LINE__);
  // The body's scrambling key is a setting of the user's configuration.
  const std::string table = ScriptEngine().Ini_GetString("hall_of_fame", "substitution_table", "");
  const ScriptInterfaceState& state = ScriptInterfaceState::Get();
  // A send that cannot start is done, failed, at once; the poll tells the script.
  const std::string failed =
      sender.Start(state.GetHallOfFameData(), host, path, GetProgramServices().logger,
                   static_cast<float>(state.GetServerTimeOut()), table);
  // Only a non-empty text means the send could not start; nothing is pushed to Lua either way.
  if (!failed.empty()) ScriptEngine().System_Log("hall of fame: %s", failed.c_str());
  return 0;
}

int lua_is_server_respond(lua_State* L) {
  TrophySender& sender = Sender(__LINE__);
  // One snapshot feeds state, code and url, so the three pushed values come from the same moment.
  const TrophySender::Snapshot snapshot = sender.GetSnapshot();
  // A missing libcurl ends every send as a connection that failed; the log
  // tells once what is missing.
  if (snapshot.state == TrophySender::kDone) {
    const std::string problem = sender.TakeProblem();
    if (!problem.empty())
      ScriptEngine().System_Log("hall of fame: nothing can be sent: %s", problem.c_str());
  }
  const char* codeName = TrophySender::ResultCodeName(snapshot.code);
  // A code with no name stops the script instead of pushing a null string.
  if (!codeName) Fail(__LINE__, "Incorrect return code.");
  // Three results: done or not, the code's name, the url; while a send still runs the first is
  // false.
  return PushResults(L, snapshot.state == TrophySender::kDone, codeName, snapshot.url);
}
