// The whole demo episode in one run, played as a new player would
// (HARROWMERE_INPUT): the intro clicked through, a name on the Player page
// (the hall of fame takes scores under a name), Play, the selector, the
// location to its end and the way back, the location again and its door, both
// parts of the mini-game, and the selector marking both as finished; the
// score reaches a hall of fame listening on the loopback. A second start of
// the same player finds all of it kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "game_scripts.h"
#include "support/local_http_server.h"
#include "support/substitution_test_table.h"

namespace {

// What the location, the mini-game and the selector tell their scripts.
const char kNote[] = R"(
function Test_Note(text)
  local file = io.open(hge.get_path_to_user_data() .. "records", "ab")
  file:write(text, "\n")
  file:close()
end
)";

const char kEpisodeLocationRecords[] = R"(
local all_found = Loc_OnAllFound
function Loc_OnAllFound(kind)
  Test_Note("location all found " .. kind)
  if not all_found_shot_taken then
    all_found_shot_taken = true
    hge.screenshot(hge.get_path_to_user_data() .. "all_found.png")
  end
  all_found(kind)
end
)";

// The shooting gallery made predictable; clicks on its bandit every half
// second shoot five.
const std::string kMiniGameRecords = std::string(kPredictableGallery) + R"(
local finish = Mg_OnFinish
function Mg_OnFinish(n, name)
  Test_Note("mini-game finish " .. name)
  finish(n, name)
end
)";

const char kSelectorRecords[] = R"(
local selector_fade_in = SelectorScreen_OnFadeIn
function SelectorScreen_OnFadeIn()
  selector_fade_in()
  Test_Note("selector marks '" .. hge.image_get_sprite("selector_location_done") .. "' '" ..
            hge.image_get_sprite("selector_minigame_done") .. "'")
end
)";

// Frames of 0.1 s. The intro comes at frame 60 and the clicks skip it: the
// menu comes at 123 and takes clicks once its title has greeted the player:
// the Player page, where the player's name is typed and kept, and the menu
// again by 200; the selector at 212, the location at 242 (the clicks there
// are those of the location's own test, 120 frames later). All found, it
// bursts and its well-done dialog is in by 375: Stay here, Back; Location
// again, then the door: the mini-game at about 451. The note found in the
// location opens the safe; the gallery follows, its five bandits are shot
// and the selector is back well before the run ends.
const std::string kEpisodeInput = R"(# The intro.
86 click left 512 400
89 click left 512 400
92 click left 512 400
95 click left 512 400
98 click left 512 400
101 click left 512 400
104 click left 512 400
107 click left 512 400
110 click left 512 400
# Player: a name typed and kept (Enter), Escape back to the menu.
155 click left 512 380
175 type Ann\n
185 key Escape
# Play, then the selector's Location.
210 click left 512 440
240 click left 512 400
# Mark, coin, the cup's and the key's pieces, vase, bonus star, the bandit.
260 click left 172 279
265 click left 182 588
270 click left 580 270
275 click left 732 532
280 click left 795 362
285 click left 82 167
295 click left 364 270
# The key from the inventory to the chest; once open, the gem's piece in it.
310 click left 860 705
315 click left 350 440
335 click left 350 450
# All found: Stay here, Back to the selector; Location again, then the door.
380 click left 602 400
392 click left 162 730
415 click left 512 400
445 click left 940 320
# The mini-game's search: the note found in the location onto the safe.
480 click left 876 716
485 click left 800 490
# The gallery: five bandits shot.
)" + ShootingTheGalleryBandit(515, 615);
constexpr int kEpisodeFrames = 655;

// A returning start: Play, then Location (the selector at 92, the location
// at 122).
const char kAgainInput[] = "90 click left 512 440\n120 click left 512 400\n";
constexpr int kAgainFrames = 145;

// The selector's check marks (the tick's dark green) beside its buttons.
constexpr unsigned kTick = 0x1E6E28;
bool LocationMarked(const Picture& picture) { return NearColor(picture.At(610, 404), kTick, 30); }
bool MiniGameMarked(const Picture& picture) { return NearColor(picture.At(610, 464), kTick, 30); }

class DemoEpisodeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string scripts = game.GameFolder() + "assets/data/scripts/";
    AppendFile(game.FirstScript(), kScreenLog);
    AppendFile(game.FirstScript(), kNote);
    AppendFile(scripts + "loc_demo.lua", kEpisodeLocationRecords);
    AppendFile(scripts + "screen_minigame.lua", kMiniGameRecords);
    AppendFile(scripts + "screen_selector.lua", kSelectorRecords);
    // The hall of fame is the test's, and scrambles with a table it can undo.
    std::string config = ReadFile(game.InitialConfig());
    Replace(config, "host = \"http://127.0.0.1:8086\"", "host = \"http://" + server.Host() + "\"");
    const std::string table = "substitution_table = ";
    const std::size_t at = config.find(table);
    ASSERT_NE(at, std::string::npos);
    config.replace(at + table.size(), 192, TestTableHex());
    WriteFile(game.InitialConfig(), config);
    server.Reply(200, "hall of fame\nCODE=0&URL=http://127.0.0.1/top\n");
  }

  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }

  void Play(const std::string& input, int frames, const std::string& shot) {
    for (const char* name : {"screens", "records"}) std::remove((game.UserFolder() + name).c_str());
    WriteFile(input_file, input);
    ASSERT_EQ(game.Run(frames, {{"HARROWMERE_INPUT", input_file}, {"HARROWMERE_SNAPSHOT", shot}}),
              0)
        << game.Stderr();
  }

  LocalHttpServer server;
  GameRun game{GameRun::User::kNew};
  const std::string input_file = game.Home() + "/input.txt";
};

TEST_F(DemoEpisodeGame, ANewPlayerPlaysTheWholeEpisodeAndASecondStartKeepsIt) {
  const std::string folder = game.UserFolder();
  const std::string end_shot = game.Home() + "/end.png";
  Play(kEpisodeInput, kEpisodeFrames, end_shot);

  EXPECT_EQ(ReadFile(folder + "screens"),
            "g_splash_screens -> g_intro_screen\n"
            "g_intro_screen -> g_main_screen\n"
            "g_main_screen -> g_player_screen\n"
            "g_player_screen -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\n"
            "loc_demo -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\n"
            "loc_demo -> g_minigame_screen\n"
            "g_minigame_screen -> g_selector_screen\n");
  EXPECT_EQ(ReadFile(folder + "records"),
            "selector marks '' ''\n"
            "location all found search_item\n"
            "selector marks 'check_mark' ''\n"
            "mini-game finish search\n"
            "mini-game finish fire\n"
            "selector marks 'check_mark' 'check_mark'\n");

  const std::string save = ReadFile(folder + "save.tbl");
  for (const char* record :
       {"[\"intro_seen\"] = true", "[\"loc_demo_done\"] = true", "[\"si_cup\"] = \"\"",
        "[\"si_key\"] = \"\"", "[\"si_gem\"] = \"\"", "[\"note\"] = \"deleted\"",
        "[\"search\"] = true", "[\"fire\"] = true", "[\"minigame_done\"] = true"})
    EXPECT_NE(save.find(record), std::string::npos) << record << "\n" << save;

  // The score went out once: the location, both parts and five bandits.
  const std::vector<LocalHttpServer::Request> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "POST /hall_of_fame/post HTTP/1.1");
  const std::string body = Unscramble(requests[0].body);
  EXPECT_NE(body.find("<GAME id=\"harrowmere_demo\"/><USER login=\"Ann\""), std::string::npos)
      << body;
  EXPECT_NE(body.find("<TROPHY param0=\"episode\" param1=\"demo\" param4=\"550\"/>"),
            std::string::npos)
      << body;
  const std::string log = ReadFile(folder + "game.log");
  EXPECT_NE(log.find("hall of fame: SUCCESS"), std::string::npos) << log;

  // Taken by the script when the location was complete: every name of the
  // list struck out (the strike's red across the middle of each line).
  Picture picture = LoadPicture(folder + "all_found.png");
  ASSERT_EQ(picture.width, 1024);
  for (const int line : {678, 700, 722})
    EXPECT_TRUE(NearColor(picture.At(250, line + 10), 0xE64632)) << Pixel(picture, 250, line + 10);

  picture = LoadPicture(end_shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(LocationMarked(picture)) << Pixel(picture, 610, 404);
  EXPECT_TRUE(MiniGameMarked(picture)) << Pixel(picture, 610, 464);

  // Started again: straight to the menu, the selector marks both, and the
  // location shows its finds gone, the chest open and the mark on its counter.
  const std::string again_shot = game.Home() + "/again.png";
  Play(kAgainInput, kAgainFrames, again_shot);
  EXPECT_EQ(ReadFile(folder + "screens"),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\n");
  EXPECT_EQ(ReadFile(folder + "records"),
            "selector marks 'check_mark' 'check_mark'\n"
            "location all found search_item\n");
  picture = LoadPicture(again_shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_FALSE(NearColor(picture.At(580, 270), 0xDCDCEB, 40)) << Pixel(picture, 580, 270);
  EXPECT_FALSE(NearColor(picture.At(795, 362), 0x3C64C8, 60)) << Pixel(picture, 795, 362);
  EXPECT_FALSE(NearColor(picture.At(82, 167), 0xFFE650, 60)) << Pixel(picture, 82, 167);
  EXPECT_TRUE(NearColor(picture.At(32, 692), 0xF0503C, 40)) << Pixel(picture, 32, 692);
  EXPECT_TRUE(NearColor(picture.At(330, 418), 0x78182C, 30)) << Pixel(picture, 330, 418);
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
