// The demo's mini-game, run as the real program: the selector's button opens
// it, the shooting gallery runs out of time (a headless run has no mouse),
// the script completes it and the screen goes back to the selector. The
// score's post to the hall of fame finds nobody listening: that is logged and
// the game goes on.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "support/local_http_server.h"

namespace {

TEST(DemoMiniGame, TheSelectorsButtonLeadsToTheMiniGameAndBack) {
  GameRun game;
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  const std::string address = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort());
  std::string config = ReadFile(game.InitialConfig());
  const std::string host = "host = \"http://127.0.0.1:8086\"";
  ASSERT_NE(config.find(host), std::string::npos);
  config.replace(config.find(host), host.size(), "host = \"" + address + "\"");
  WriteFile(game.InitialConfig(), config);
  AppendFile(game.FirstScript(), R"(
function OnChangeScreenCallback(from_id, to_id)
  local file = io.open(hge.get_path_to_user_data() .. "screens", "ab")
  file:write(to_id, " ")
  file:close()
end
)");
  AppendFile(scripts + "screen_main.lua", kMainMenuPlays);
  AppendFile(scripts + "screen_selector.lua", kSelectorOpensTheMiniGame);
  // Short rounds; every report is noted.
  AppendFile(scripts + "screen_minigame.lua", R"(
for _, part in ipairs(g_minigame_screen.sub_games) do part.round_time = 2 end
local function note(text)
  local file = io.open(hge.get_path_to_user_data() .. "minigame", "ab")
  file:write(text, " ")
  file:close()
end
local appeared, finish, time_end = Mg_OnAppeared, Mg_OnFinish, Mg_OnTimeEnd
function Mg_OnAppeared(n, name) note("appeared:" .. name) appeared(n, name) end
function Mg_OnTimeEnd(n, name) note("time_end:" .. name) time_end(n, name) end
function Mg_OnFinish(n, name) note("finish:" .. name) finish(n, name) end
)");
  ASSERT_EQ(game.Run(360), 0) << game.Stderr();
  const std::string notes = ReadFile(game.UserFolder() + "minigame");
  EXPECT_NE(notes.find("appeared:fire time_end:fire finish:fire "), std::string::npos) << notes;
  const std::string screens = ReadFile(game.UserFolder() + "screens");
  EXPECT_NE(screens.find("g_selector_screen g_minigame_screen g_selector_screen"),
            std::string::npos)
      << screens;
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  const std::size_t posting =
      log.find("hall of fame: posting score 200 to " + address + "/hall_of_fame/post");
  EXPECT_NE(posting, std::string::npos) << log;
  EXPECT_NE(log.find("hall of fame: NOCONNECTION", posting), std::string::npos) << log;
}

}  // namespace
