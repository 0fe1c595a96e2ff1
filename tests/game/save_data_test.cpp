// The player's progress on the user's disk, tried against the real program:
// a damaged config keeps the saves, a save that is no data (a loop, a huge
// string) ends quickly with its reason and is kept aside, a save that fails
// while the player plays on is told and made good at the next save, and the
// evidence list is found again after a restart.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game_run.h"

namespace {

bool HasLine(const std::string& text, const std::string& line) {
  return text == line || text.rfind(line + "\n", 0) == 0 ||
         text.find("\n" + line + "\n") != std::string::npos;
}

std::string WithoutGameSection(std::string config) {
  const std::size_t at = config.find("[game]");
  config.replace(at, 6, "[gone]");
  return config;
}

}  // namespace

// A config whose version cannot be read is damaged, not old: it is replaced
// and the saves stay, even when the game is killed at once; the returning
// player goes on to the main menu, not the intro.
TEST(SaveData, ADamagedConfigIsReplacedAndTheSavesStay) {
  const struct {
    const char* name;
    std::function<std::string(const GameRun&)> config;
  } cases[] = {
      {"empty", [](const GameRun&) { return std::string(); }},
      {"without [game]",
       [](const GameRun& game) { return WithoutGameSection(ReadFile(game.InitialConfig())); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.FirstScript(), kScreenLog);
    const std::string folder = game.UserFolder();
    const std::string damaged = c.config(game);

    WriteFile(folder + "config.ini", damaged);
    const pid_t pid = game.Start(100000);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(game.WaitForEngine());
    kill(pid, SIGKILL);
    game.Wait(pid);
    EXPECT_EQ(ReadFile(folder + "save.tbl"), GameRun::kReturningSave);

    WriteFile(folder + "config.ini", damaged);
    ASSERT_EQ(game.Run(83), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
    EXPECT_EQ(ReadFile(folder + "save.tbl"), GameRun::kReturningSave);
    const std::string config = ReadFile(folder + "config.ini");
    EXPECT_NE(config.find("version = \"1\""), std::string::npos) << config;
    const std::string log = ReadFile(folder + "game.log");
    EXPECT_TRUE(HasLine(log, folder +
                                 "config.ini is damaged (no version in section [game]): replaced "
                                 "by the initial one, the saves are kept"))
        << log;
    EXPECT_TRUE(HasLine(log, "Config version: 1")) << log;
    EXPECT_EQ(Count(log, "Config version changed"), 0u) << log;
  }
}

// A save that runs for ever, builds a huge string or is too big to be a save
// ends its read at once: the game starts as for a new player, the reason is
// logged, and the save's bytes are kept aside.
TEST(SaveData, ASaveThatIsNoDataEndsQuicklyWithItsReasonAndIsKeptAside) {
  const struct {
    const char* name;
    std::string save;
    std::function<std::string(const std::string&)> reason;
  } cases[] = {
      {"a loop", "g_user_data = { intro_seen = true }\nwhile true do end\n",
       [](const std::string& path) { return path + ": still running after 10000000 steps"; }},
      {"a string repeated", "g_user_data = { intro_seen = true, s = (\"x\"):rep(2^30) }\n",
       [](const std::string& path) {
         return path + ":1: attempt to call method 'rep' (a nil value)";
       }},
      {"a string doubled",
       "local s = \"x\"\nfor i = 1, 40 do s = s .. s end\ng_user_data = { intro_seen = true, s = s }\n",
       [](const std::string& path) {
         return path + ": needs more than 67108864 bytes of memory";
       }},
      {"a file too big for a save",
       "g_user_data = { intro_seen = true }\n--" + std::string(5 << 20, 'x') + "\n",
       [](const std::string& path) { return path + ": larger than 4194304 bytes"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.FirstScript(), kScreenLog);
    const std::string folder = game.UserFolder();
    WriteFile(folder + "save.tbl", c.save);
    const pid_t pid = game.Start(70);
    ASSERT_GT(pid, 0);
    // Generous for a loaded machine; without its limits the read never ends.
    ASSERT_EQ(game.WaitAtMost(pid, 120.0), 0) << game.Stderr();
    const std::string log = ReadFile(folder + "game.log");
    // The script's log lines end with a blank.
    EXPECT_TRUE(HasLine(log, "can't load user data: " + c.reason(folder + "save.tbl") + " "))
        << log;
    EXPECT_TRUE(HasLine(log, "the damaged save is kept as " + folder + "save.tbl.damaged "))
        << log;
    EXPECT_EQ(ReadFile(folder + "save.tbl.damaged"), c.save);
    // A new player's start: the intro follows the splash.
    EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_intro_screen\n");
  }
}

// The damaged save is kept before the first new save replaces it (the end
// of the intro, which a new player sees); the newest three are kept. The new
// save is whole, and with it the next start goes to the menu.
TEST(SaveData, ADamagedSaveIsKeptAsideBeforeTheNextSave) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  const std::string damaged[] = {"g_user_data = { intro_seen = tr", "g_user_data = 7\n"};
  for (const std::string& save : damaged) {
    std::remove((folder + "screens").c_str());
    WriteFile(folder + "save.tbl", save);
    ASSERT_EQ(game.Run(200), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "screens"),
              "g_splash_screens -> g_intro_screen\ng_intro_screen -> g_main_screen\n");
    EXPECT_NE(ReadFile(folder + "save.tbl").find("[\"intro_seen\"] = true"), std::string::npos);
  }
  EXPECT_EQ(ReadFile(folder + "save.tbl.damaged"), damaged[1]);
  EXPECT_EQ(ReadFile(folder + "save.tbl.damaged.1"), damaged[0]);

  std::remove((folder + "screens").c_str());
  ASSERT_EQ(game.Run(83), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
  const std::string log = ReadFile(folder + "game.log");
  EXPECT_EQ(log.find("can't load user data"), std::string::npos) << log;
}

namespace {

// The first script counts the saves and notes how each went; the test's
// damage is done (and mended) by the hooks around the first save, as a
// player or the system would do it between two saves.
const char kSaveHooks[] = R"(
local function test_note(name, text)
  local file = io.open(hge.get_path_to_user_data() .. name, "ab")
  file:write(text, "\n")
  file:close()
end
local save, saves = SaveUserData, 0
function SaveUserData()
  saves = saves + 1
  if saves == 1 and Test_BeforeFirstSave then Test_BeforeFirstSave() end
  local saved = save()
  test_note("saves", tostring(saved))
  if saves == 1 and Test_AfterFirstSave then Test_AfterFirstSave() end
  return saved
end
)";

// The location's field clicks, as "found x y".
const char kFieldClicks[] = R"(
local field = Loc_OnFieldClick
function Loc_OnFieldClick(screen_id, found, x, y, kind)
  local file = io.open(hge.get_path_to_user_data() .. "field", "ab")
  file:write(tostring(found), " ", x, " ", y, "\n")
  file:close()
  field(screen_id, found, x, y, kind)
end
)";

// Play, the selector's Location, the mark, Back (the first save); Location
// again and Back (the second save).
const char kMarkAndTwoLeaves[] = R"(90 click left 512 440
120 click left 512 400
140 click left 150 230
150 click left 155 745
185 click left 512 400
225 click left 155 745
)";

}  // namespace

// A save that fails while the player plays on (the user folder cannot be
// written, or is gone) does not end the game: the player is told, with the
// path and the reason, plays on, and the next save writes everything; after
// a restart the mark found before the failed save stays found.
TEST(SaveData, ASaveThatFailsDuringPlayIsToldAndTheNextSaveKeepsTheProgress) {
  const struct {
    const char* name;
    bool unwritable;    // save.tbl.tmp is a folder until after the first save
    const char* hooks;  // Lua run around the first save
    const char* saves;  // how the two saves went
    const char* screens;  // the changes the user folder saw
  } cases[] = {
      {"the save cannot be written", true,
       "function Test_AfterFirstSave()\n"
       "  os.remove(hge.get_path_to_user_data() .. 'save.tbl.tmp')\n"
       "end\n",
       "false\ntrue\n",
       "g_splash_screens -> g_main_screen\ng_main_screen -> g_selector_screen\n"
       "g_selector_screen -> loc_demo\nloc_demo -> g_selector_screen\n"
       "g_selector_screen -> loc_demo\nloc_demo -> g_selector_screen\n"},
      {"the user folder is deleted", false,
       "function Test_BeforeFirstSave()\n"
       "  os.execute(\"rm -rf '\" .. hge.get_path_to_user_data() .. \"'\")\n"
       "end\n",
       "true\ntrue\n",
       // The folder went with the first leave's record.
       "g_selector_screen -> loc_demo\nloc_demo -> g_selector_screen\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    const std::string folder = game.UserFolder();
    const std::string input = game.Home() + "/input.txt";
    AppendFile(game.FirstScript(), std::string(kScreenLog) + kSaveHooks + c.hooks);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", kFieldClicks);
    WriteFile(input, kMarkAndTwoLeaves);
    if (c.unwritable) std::filesystem::create_directories(folder + "save.tbl.tmp");

    ASSERT_EQ(game.Run(250, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "saves"), c.saves);
    const std::string told =
        "can't save user data: " + folder + "save.tbl.tmp: Is a directory";
    const std::string err = game.Stderr();
    EXPECT_EQ(Count(err, "Error: " + told + "\n"), c.unwritable ? 1u : 0u) << err;
    if (c.unwritable) {
      const std::string log = ReadFile(folder + "game.log");
      EXPECT_TRUE(HasLine(log, told)) << log;
    }
    EXPECT_EQ(ReadFile(folder + "screens"), c.screens);
    const std::string save = ReadFile(folder + "save.tbl");
    EXPECT_NE(save.find("[\"mark_1\"] = \"\""), std::string::npos) << save;

    // After a restart the mark cannot be found again: it is in its slot.
    std::remove((folder + "field").c_str());
    WriteFile(input, "90 click left 512 440\n120 click left 512 400\n140 click left 150 230\n");
    ASSERT_EQ(game.Run(145, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "field"), "false 150 230\n");
  }
}

namespace {

// The main menu's Play, then the selector's Mini-game, each a moment after
// its screen came in; every mini-game report is noted. Closing the window
// after the search part is the player's, when asked for.
void ToTheMiniGame(const GameRun& game) {
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  AppendFile(scripts + "screen_main.lua", kMainMenuPlays);
  AppendFile(scripts + "screen_selector.lua", kSelectorOpensTheMiniGame);
  AppendFile(scripts + "screen_minigame.lua", R"(
local function note(text)
  local file = io.open(hge.get_path_to_user_data() .. "minigame", "ab")
  file:write(text, "\n")
  file:close()
end
local started, finish = Mg_OnStarted, Mg_OnFinish
function Mg_OnStarted(n, name) note("started " .. name) started(n, name) end
function Mg_OnFinish(n, name)
  note("finish " .. name)
  finish(n, name)
  if name == "search" and Test_CloseAfterSearch then CommonInterface_OnGameWindowClose() end
end
)");
}

// The note in the evidence list and the safe it opens in the mini-game's
// search part: the note's slot and the safe's dial.
const int kNoteSlot[] = {876, 716};
const int kSafe[] = {482, 282};
const std::uint32_t kNoteColour = 0xF5EBC8;

}  // namespace

// The evidence list's records are found again whatever screen id they were
// written with: the note used on the safe stays used and the safe stays
// open after a restart, so the search part, when it comes, is done at once
// (one won before is not offered again: the gallery comes first). A save
// written before keeps them under the mini-game's id; they are found too.
TEST(SaveData, TheUsedNoteStaysUsedAndTheSafeOpenAfterARestart) {
  const struct {
    const char* name;
    const char* save;   // "": played to it in a first run
    const char* first;  // the first report after the restart
  } cases[] = {
      {"played", "", "started fire\n"},
      {"an older save",
       "g_user_data = { intro_seen = true, g_minigame_screen = { evidence_items = "
       "{ note = \"deleted\" }, founded_usable_items = { mg_safe = \"\" } } }\n",
       "finish search\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    const std::string folder = game.UserFolder();
    const std::string minigame = game.GameFolder() + "assets/data/scripts/screen_minigame.lua";
    ToTheMiniGame(game);
    if (*c.save) {
      WriteFile(folder + "save.tbl", c.save);
    } else {
      // The note found in the location, picked from the panel and used on
      // the safe, then the window closed: the close saves.
      WriteFile(folder + "save.tbl",
                "g_user_data = { intro_seen = true, [\"\"] = { evidence_items = { note = "
                "\"founded\" } } }\n");
      const std::string input = game.Home() + "/input.txt";
      WriteFile(input, "130 click left " + std::to_string(kNoteSlot[0]) + " " +
                           std::to_string(kNoteSlot[1]) + "\n135 click left " +
                           std::to_string(kSafe[0]) + " " + std::to_string(kSafe[1]) + "\n");
      AppendFile(minigame, "\nTest_CloseAfterSearch = true\n");
      ASSERT_EQ(game.Run(250, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
      ASSERT_EQ(ReadFile(folder + "minigame"), "started search\nfinish search\n");
      AppendFile(minigame, "\nTest_CloseAfterSearch = false\n");
      std::remove((folder + "minigame").c_str());
    }

    const std::string shot = game.Home() + "/again.png";
    ASSERT_EQ(game.Run(140, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
    // Nothing left to do in the search part: it is over as it starts.
    const std::string notes = ReadFile(folder + "minigame");
    EXPECT_EQ(notes.rfind(c.first, 0), 0u) << notes;
    if (!*c.save) {
      const std::string save = ReadFile(folder + "save.tbl");
      EXPECT_NE(save.find("[\"note\"] = \"deleted\""), std::string::npos) << save;
      EXPECT_NE(save.find("[\"mg_safe\"] = \"\""), std::string::npos) << save;
    }
    const Picture picture = LoadPicture(shot);
    ASSERT_EQ(picture.width, 1024);
    EXPECT_FALSE(NearColor(picture.At(kNoteSlot[0], kNoteSlot[1]), kNoteColour, 40))
        << Pixel(picture, kNoteSlot[0], kNoteSlot[1]);
  }
}
