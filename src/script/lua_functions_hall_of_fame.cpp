#include "script/lua_functions_hall_of_fame.h"

#include <hge.h>

#include <cmath>
#include <string>

#include "core/debug.h"
#include "hall_of_fame_data.h"
#include "lua/lua_arguments.h"
#include "lua/lua_state.h"
#include "password_digest.h"
#include "trophy_sender.h"

namespace {

const char* const kFile = "src\\lua_support";

HallOfFameData g_hall_of_fame_data;
int g_server_time_out = 5;

TrophySender& Sender() {
  if (!g_trophy_sender) throw crush_exception(kFile, __LINE__, "trophy sender is not created.");
  return *g_trophy_sender;
}

// The number rounded to the nearest integer; what is not a number in the
// int range reads 0.
int IntegerArgument(lua_State* L, int position) {
  const lua_Number v = lua_tonumber(L, position);
  if (!(v > -2147483648.5 && v < 2147483647.5)) return 0;
  return static_cast<int>(std::nearbyint(v));
}

// The scrambling key of the trophy body, from the user's configuration.
std::string SubstitutionTableSetting() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return std::string();
  std::string table = hge->Ini_GetString("hall_of_fame", "substitution_table", "");
  hge->Release();
  return table;
}

}  // namespace

HallOfFameData& GetHallOfFameData() { return g_hall_of_fame_data; }

int GetServerTimeOut() { return g_server_time_out; }

int set_time_out_for_server(lua_State* L) {
  const int seconds = IntegerArgument(L, 1);
  if (seconds >= 1) g_server_time_out = seconds;
  return 0;
}

int hall_of_fame_data_clear(lua_State*) {
  g_hall_of_fame_data.Clear();
  return 0;
}

int hall_of_fame_data_init_login(lua_State* L) {
  const char* const name = "hall_of_fame_data_init_login";
  const std::string login = lua_arg_string(L, 1, name, __LINE__);
  const std::string password = lua_arg_string(L, 2, name, __LINE__);
  const std::string game = lua_arg_string(L, 3, name, __LINE__);
  const std::string extra = lua_arg_string(L, 4, name, __LINE__);
  lua_pop(L, 4);
  std::string digest;
  // Read as C text: a zero byte ends the password.
  DigestPassword(password.c_str(), digest);
  g_hall_of_fame_data.SetLogin(login, digest, game, extra);
  return 0;
}

int hall_of_fame_data_add_trophy(lua_State* L) {
  const char* const name = "hall_of_fame_data_add_trophy";
  std::string p[6];
  for (int i = 0; i < 6; ++i) p[i] = lua_arg_string(L, i + 1, name, __LINE__);
  lua_pop(L, 6);
  g_hall_of_fame_data.AddTrophy(p[0], p[1], p[2], p[3], p[4], p[5]);
  return 0;
}

int async_send_data_to_server(lua_State* L) {
  const char* const name = "async_send_data_to_server";
  const std::string host = lua_arg_string(L, 1, name, __LINE__);
  const std::string path = lua_arg_string(L, 2, name, __LINE__);
  lua_pop(L, 2);
  Sender().Start(g_hall_of_fame_data, host, path, g_logger,
                 static_cast<float>(g_server_time_out), SubstitutionTableSetting());
  return 0;
}

int is_server_respond(lua_State* L) {
  const TrophySender::Snapshot snapshot = Sender().GetSnapshot();
  const char* codeName = TrophySender::ResultCodeName(snapshot.code);
  if (!codeName) throw crush_exception(kFile, __LINE__, "Incorrect return code.");
  lua_pushboolean(L, snapshot.state == TrophySender::kDone);
  lua_pushstring(L, codeName);
  lua_pushstring(L, snapshot.url.c_str());
  return 3;
}
