// The demo's mini-game, run as the real program: the selector's button opens
// it, the shooting gallery runs out of time (a headless run has no mouse),
// the script completes it and the screen goes back to the selector. The
// score's post to the hall of fame finds nobody listening: that is logged and
// the game goes on. In the item search the safe stays in sight under the
// mouse, with the note carried onto it, and while it opens.
#include <gtest/gtest.h>

#include <cstdint>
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

// Where the item search's things are, in window points (the demo's safe is a
// 128 x 144 picture at (736, 424); the note's slot is at (860, 700)), and the
// colours of their pictures (demo/tools/make_minigame_pictures.py).
struct Point {
  int x, y;
  std::string Text() const { return std::to_string(x) + " " + std::to_string(y); }
};
struct SearchPlaces {
  Point overSafe{800, 490};   // the mouse over the safe
  Point slot{876, 716};       // the note in the panel
  Point carry{790, 480};      // the note carried onto the safe
  Point away{150, 600};       // the mouse off the safe
  Point body{758, 450};       // the safe's door, up-left of every mouse point
  Point rim{800, 437};        // the band along the safe's top, open or closed
  Point note{780, 490};       // the carried note, over the safe's door
  Point inside{762, 454};     // the open safe's dark inside
  std::uint32_t bodyColour = 0x686C78, rimColour = 0x969CAA, noteColour = 0xF5EBC8,
                insideColour = 0x18161A;
  // Frames of 0.1 s: over the safe, the note taken, carried, used on the safe
  // (the mouse leaves a frame later; the open picture shows from 0.4 s on).
  int hoverFrame = 40, takeFrame = 45, carryFrame = 48, useFrame = 56;
};
const SearchPlaces kSearch;

// The splash is left out, so the menu comes at once; its fade-in leads to the
// mini-game, whose item search has appeared at about frame 35 (0.1 s frames)
// and started a frame later.
void OpenTheMiniGameFromTheMenu(GameRun& game) {
  std::string config = ReadFile(game.InitialConfig());
  const std::string splash = "lua_file = \"assets/data/scripts/splash.lua\"";
  ASSERT_NE(config.find(splash), std::string::npos);
  config.replace(config.find(splash), splash.size(), "lua_file = \"\"");
  WriteFile(game.InitialConfig(), config);
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  AppendFile(scripts + "screen_main.lua", R"(
local test_menu_in = g_main_screen.on_fade_in
g_main_screen.on_fade_in = "Test_MenuIn"
function Test_MenuIn()
  if test_menu_in and _G[test_menu_in] then _G[test_menu_in]() end
  hge.schedule(100, "Test_ToMiniGame")
end
function Test_ToMiniGame()
  if not hge.is_loaded_screen("g_minigame_screen") then
    hge.load_screen("assets/data/scripts/screen_minigame.lua", "g_minigame_screen", "minigame")
  end
  hge.fade("g_minigame_screen")
end
)");
  AppendFile(scripts + "screen_minigame.lua", R"(
local test_appeared = g_minigame_screen.on_subgame_appeared
g_minigame_screen.on_subgame_appeared = "Test_Appeared"
function Test_Appeared(n, name)
  local file = io.open(hge.get_path_to_user_data() .. "minigame", "ab")
  file:write(name, " appeared at ", string.format("%.1f", hge.clock()), " s\n")
  file:close()
  if test_appeared and _G[test_appeared] then _G[test_appeared](n, name) end
end
)");
}

TEST(DemoMiniGame, TheSafeStaysInSightUnderTheMouseWithTheNoteOnItAndWhileItOpens) {
  GameRun game;
  OpenTheMiniGameFromTheMenu(game);
  const SearchPlaces& at = kSearch;
  const std::string input = game.Home() + "/input.txt";
  const auto step = [](int frame, const char* action, Point point) {
    return std::to_string(frame) + " " + action + " " + point.Text() + "\n";
  };
  WriteFile(input, step(at.hoverFrame, "move", at.overSafe) +
                       step(at.takeFrame, "click left", at.slot) +
                       step(at.carryFrame, "move", at.carry) +
                       step(at.useFrame, "click left", at.carry) +
                       step(at.useFrame + 1, "move", at.away));
  // The last frame of each run: the mouse over the safe; the note carried onto
  // it; the safe opening (its open picture shows from 0.4 s after the click).
  const auto snapshot = [&](int frames) {
    const std::string shot = game.Home() + "/frame" + std::to_string(frames) + ".png";
    EXPECT_EQ(game.Run(frames, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
    return LoadPicture(shot);
  };
  const auto expect = [](const Picture& picture, Point point, std::uint32_t rgb, const char* what) {
    EXPECT_TRUE(NearColor(picture.At(point.x, point.y), rgb))
        << what << " " << Pixel(picture, point.x, point.y);
  };

  const Picture hover = snapshot(at.hoverFrame + 3);
  ASSERT_EQ(hover.width, 1024) << ReadFile(game.UserFolder() + "minigame");
  expect(hover, at.body, at.bodyColour, "safe under the mouse");
  expect(hover, at.rim, at.rimColour, "safe under the mouse");

  const Picture carry = snapshot(at.useFrame - 1);
  expect(carry, at.body, at.bodyColour, "safe under the note");
  expect(carry, at.note, at.noteColour, "note over the safe");

  const Picture opening = snapshot(at.useFrame + 5);
  expect(opening, at.rim, at.rimColour, "opening safe");
  expect(opening, at.inside, at.insideColour, "opening safe");
  EXPECT_NE(ReadFile(game.UserFolder() + "minigame").find("search appeared"), std::string::npos);
}

}  // namespace
