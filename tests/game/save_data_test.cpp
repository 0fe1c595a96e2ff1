// The player's progress on the user's disk, tried against the real program:
// a damaged config keeps the saves, a save that is no data (a loop, a huge
// string) ends quickly with its reason and is kept aside, a save that fails
// while the player plays on is told and made good at the next save, and the
// evidence list is found again after a restart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_run.h"
#include "game_scripts.h"
#include "peak_memory.h"

namespace {

// A save of the intro seen and one long key over many entries.
std::string LongKeySave(std::size_t keyBytes, std::size_t entries, const std::string& item) {
  std::string text =
      "g_user_data = { intro_seen = true, [\"" + std::string(keyBytes, 'K') + "\"] = {";
  for (std::size_t i = 0; i < entries; ++i) text += item;
  return text + "} }\n";
}

// The intro seen and 16,383 numbers that lie apart in a table made for
// them (16,384 places, a number's place its two halves' sum modulo 16,383)
// but all fall in one place of the next size (modulo 32,767: their sums
// differ by multiples of it), which the demo's merge of the save into the
// data it starts with reaches: every later save would walk that one chain.
std::string NumbersThatMeetInTheMerge() {
  std::string text = "g_user_data = { intro_seen = true,\n";
  char numeral[40];
  for (std::uint32_t i = 0; i < 16383; ++i) {
    const std::uint32_t high = 0x3ff00000u + i;
    const std::uint32_t low = 0x52345678u + i * 32767u - high;
    const std::uint64_t bits = (static_cast<std::uint64_t>(high) << 32) | low;
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    std::snprintf(numeral, sizeof numeral, "%.17g", number);
    text += std::string("[") + numeral + "] = true,\n";
  }
  return text + "}\n";
}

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
  const std::string noVersion = "no version in section [game]";
  const std::string noText = "its version is no plain text";
  const struct {
    const char* name;
    std::function<std::string(const GameRun&)> config;
    std::string why;
  } cases[] = {
      {"empty", [](const GameRun&) { return std::string(); }, noVersion},
      {"without [game]",
       [](const GameRun& game) { return WithoutGameSection(ReadFile(game.InitialConfig())); },
       noVersion},
      {"cut just after the version's quote",
       [](const GameRun& game) {
         const std::string config = ReadFile(game.InitialConfig());
         return config.substr(0, config.find("version = \"") + 11);
       },
       noText},
      {"a zero byte in the version",
       [](const GameRun& game) {
         std::string config = ReadFile(game.InitialConfig());
         config.insert(config.find("version = \"1") + 12, 1, '\0');
         return config;
       },
       noText},
      {"a line of two megabytes",
       [](const GameRun& game) {
         return ReadFile(game.InitialConfig()) + "; " + std::string(2 << 20, 'x') + "\n";
       },
       "larger than 1048576 bytes"},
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
    EXPECT_LT(config.size(), 1u << 20);
    const std::string log = ReadFile(folder + "game.log");
    EXPECT_TRUE(HasLine(log, folder + "config.ini is damaged (" + c.why +
                                 "): replaced by the initial one, the saves are kept"))
        << log;
    EXPECT_TRUE(HasLine(log, "Config version: 1")) << log;
    EXPECT_EQ(Count(log, "Config version changed"), 0u) << log;
  }
}

// The sound volume the game started with, written where the test reads it.
const char kNoteVolume[] = R"(
local volume = io.open(hge.get_path_to_user_data() .. "volume", "wb")
volume:write(hge.get_sound_volume())
volume:close()
)";

// A setting too big for the config is refused, not written into a file the
// next start would call damaged: the player's other settings stay.
TEST(SaveData, ASettingTooBigForTheConfigLeavesTheOtherSettings) {
  GameRun game;
  const std::string folder = game.UserFolder();
  AppendFile(game.FirstScript(), std::string(kNoteVolume) + R"(
if hge.ini_get_string("notes", "journal") == "" then
  hge.ini_set_int("settings", "effect_volume", 23)
  hge.ini_set_string("notes", "journal", string.rep("x", 1100000))
  hge.ini_set_string("notes", "journal", "short")
end
)");
  ASSERT_EQ(game.Run(40), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "volume"), "75");
  EXPECT_TRUE(HasLine(ReadFile(folder + "game.log"),
                      "Ini value not written: [notes] journal: the file would be larger than "
                      "1048576 bytes"));
  ASSERT_EQ(game.Run(40), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "volume"), "23");
  const std::string log = ReadFile(folder + "game.log");
  EXPECT_EQ(log.find("is damaged"), std::string::npos) << log;
  const std::string config = ReadFile(folder + "config.ini");
  EXPECT_NE(config.find("\neffect_volume=23\n"), std::string::npos) << config;
  EXPECT_NE(config.find("\njournal=short\n"), std::string::npos) << config;
}

// A config whose lines end in CR alone (as some editors write) is the
// player's config, not a damaged one: its settings stay in force.
TEST(SaveData, AConfigWithLinesEndingInCarriageReturnsKeepsItsSettings) {
  GameRun game;
  const std::string folder = game.UserFolder();
  AppendFile(game.FirstScript(), kNoteVolume);
  std::string config = ReadFile(game.InitialConfig());
  config.replace(config.find("effect_volume = 75"), 18, "effect_volume = 23");
  std::replace(config.begin(), config.end(), '\n', '\r');
  WriteFile(folder + "config.ini", config);
  ASSERT_EQ(game.Run(40), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "volume"), "23");
  const std::string log = ReadFile(folder + "game.log");
  EXPECT_EQ(log.find("is damaged"), std::string::npos) << log;
  EXPECT_TRUE(HasLine(log, "Config version: 1")) << log;
  EXPECT_EQ(WithoutScreenAfterSplash(ReadFile(folder + "config.ini")),
            WithoutScreenAfterSplash(config));
}

// A save that is code (a loop, a huge string built), is too big to be a save,
// holds numbers that the game's own data would keep in one chain, or holds
// what the game could not write back ends its read at once: the
// game starts as for a new player, the reason is logged, and the save is
// moved aside as it was.
TEST(SaveData, ASaveThatIsNoDataEndsQuicklyWithItsReasonAndIsKeptAside) {
  const struct {
    const char* name;
    std::string save;
    std::function<std::string(const std::string&)> reason;
  } cases[] = {
      {"a loop", "g_user_data = { intro_seen = true }\nwhile true do end\n",
       [](const std::string& path) { return path + ": not save data: `while` at line 2"; }},
      {"a string repeated", "g_user_data = { intro_seen = true, s = (\"x\"):rep(2^30) }\n",
       [](const std::string& path) { return path + ": not save data: `(` at line 1"; }},
      {"a string doubled",
       "local s = \"x\"\nfor i = 1, 40 do s = s .. s end\ng_user_data = { intro_seen = true, s = s }\n",
       [](const std::string& path) { return path + ": not save data: `local` at line 1"; }},
      {"a file too big for a save",
       "g_user_data = { intro_seen = true }\n--" + std::string(5 << 20, 'x') + "\n",
       [](const std::string& path) { return path + ": larger than 4194304 bytes"; }},
      {"numbers that fall together once merged into the game's data",
       NumbersThatMeetInTheMerge(),
       [](const std::string& path) {
         return path + ": its numbers fall together in Lua's hash table, no save data";
       }},
      {"a key of 2 MiB over a million numbers, too big to write back",
       LongKeySave(2 << 20, ((4 << 20) - (2 << 20) - 200) / 2, "1,"),
       [](const std::string& path) {
         return path + ": can't be written back with room to add to it: larger than 4128768 "
                       "bytes";
       }},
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
    EXPECT_FALSE(Exists(folder + "save.tbl.damaged.1"));
    // A new player's start, told first where the save was kept.
    EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_save_notice_screen\n");
  }
}

namespace {

// Appended to a first script: at the menu, the number of entries under the
// save's one long key (or in its list `big`) and the peak memory so far are
// noted, then the window is closed as the player closes it (which saves).
const char kNoteTheSaveAtTheMenu[] = R"(
function Test_AtTheMenu()
  local entries = 0
  for key, value in pairs(g_user_data) do
    if type(value) == "table" and (#key > 1000 or key == "big") then entries = #value end
  end
  Test_Note("entries " .. entries .. " peak " .. Test_PeakKiB())
  CommonInterface_OnGameWindowClose()
end
)";

struct MenuRun {
  int status = -1;
  std::string notes;
  long peakKiB = 0;
  std::string log;
  std::string save;
};

// A returning player with the save, who closes the window at the menu after
// the save is noted there.
void NoteTheSaveAtTheMenu(const GameRun& game, const std::string& save) {
  WriteFile(game.UserFolder() + "save.tbl", save);
  AppendFile(game.FirstScript(), std::string(kTestNote) + kPeakMemory + kNoteTheSaveAtTheMenu);
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
             CallOnTheMenu("Test_AtTheMenu"));
}

MenuRun ToTheMenuAndClose(const std::string& save) {
  GameRun game;
  const std::string folder = game.UserFolder();
  NoteTheSaveAtTheMenu(game, save);
  MenuRun run;
  run.status = game.Run(200, {{"ASAN_OPTIONS", ShortQuarantineAsanOptions()}});
  run.notes = ReadFile(folder + "notes");
  const std::size_t peak = run.notes.find(" peak ");
  if (peak != std::string::npos) run.peakKiB = std::atol(run.notes.c_str() + peak + 6);
  run.log = ReadFile(folder + "game.log");
  run.save = ReadFile(folder + "save.tbl");
  return run;
}

}  // namespace

// A save whose one key is as long as a save may hold, over thousands of
// tables, is read at the start within the read's memory limit beyond a
// start's memory (a path made for each entry took gigabytes, and a minute
// before the menu): the returning player reaches the menu with the save
// read, and the close saves it whole again.
TEST(SaveData, ASaveWithAVeryLongKeyIsReadWithinTheMemoryOfAStart) {
  const MenuRun start = ToTheMenuAndClose(GameRun::kReturningSave);
  ASSERT_EQ(start.status, 0) << start.log;
  ASSERT_GT(start.peakKiB, 0) << start.notes;
  const struct {
    const char* name;
    std::size_t keyBytes;
    int entries;
  } cases[] = {
      {"a key of 100 KB over 20,000 tables", 100000, 20000},
      {"a key of 1 MB over 5,000 tables", 1000000, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MenuRun run = ToTheMenuAndClose(LongKeySave(c.keyBytes, c.entries, "{},"));
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.notes.substr(0, run.notes.find(" peak ")),
              "entries " + std::to_string(c.entries));
    EXPECT_EQ(run.log.find("can't load user data"), std::string::npos) << run.log;
    // Within the read's memory limit, 64 MiB.
    EXPECT_LT(run.peakKiB - start.peakKiB, 64 * 1024) << start.notes << run.notes;
    EXPECT_NE(run.save.find("[\"" + std::string(c.keyBytes, 'K') + "\"] = {\n    {},\n"),
              std::string::npos);
  }
}

// A save the game reads is one it can write back: half a million numbers in
// a list (1 MB; 8.9 MB with a key written for each, beyond the limit, so
// that every save failed and the close ended with an error) are saved at the
// close and read again at the next start.
TEST(SaveData, ASaveWithALongListIsSavedAtTheCloseAndReadAgain) {
  std::string save = "g_user_data = { intro_seen = true, progress_mark = 5, big = {";
  for (int i = 0; i < 500000; ++i) save += "1,";
  save += "} }";
  GameRun game;
  const std::string folder = game.UserFolder();
  NoteTheSaveAtTheMenu(game, save);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_EQ(game.Run(200), 0) << game.Stderr();
    const std::string written = ReadFile(folder + "save.tbl");
    EXPECT_NE(written, save);
    EXPECT_NE(written.find("[\"progress_mark\"] = 5"), std::string::npos);
  }
  const std::string notes = ReadFile(folder + "notes");
  EXPECT_EQ(Count(notes, "entries 500000 peak "), 2u) << notes;
  const std::string log = ReadFile(folder + "game.log");
  EXPECT_EQ(log.find("can't load user data"), std::string::npos) << log;
}

// The damaged save is moved aside at once and a new player's save takes its
// place; the newest three damaged saves are kept. The player reads where it
// was kept, sees the intro, and the next start goes to the menu.
TEST(SaveData, ADamagedSaveIsKeptAsideBeforeTheNextSave) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  const std::string folder = game.UserFolder();
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, "100 click left 512 540\n");
  const std::string damaged[] = {"g_user_data = { intro_seen = tr", "g_user_data = 7\n"};
  for (const std::string& save : damaged) {
    std::remove((folder + "screens").c_str());
    WriteFile(folder + "save.tbl", save);
    ASSERT_EQ(game.Run(320, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "screens"),
              "g_splash_screens -> g_save_notice_screen\ng_save_notice_screen -> g_intro_screen\n"
              "g_intro_screen -> g_main_screen\n");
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

// The save notice's text, each time the page comes in, to "notice" in the
// user folder.
void RecordSaveNotices(const GameRun& game) {
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_save_notice.lua", R"(
g_save_notice_screen.on_fade_in = "Test_NoticeIn"
function Test_NoticeIn()
  local file = io.open(hge.get_path_to_user_data() .. "notice", "ab")
  file:write(hge.label_get_string("save_notice_text"), "\n--\n")
  file:close()
end
)");
}

// The notices recorded, each with the path it names joined again: the page
// breaks a path into lines that fit it, after the words that end in "in\n".
std::vector<std::string> SaveNotices(const std::string& folder) {
  std::vector<std::string> notices;
  std::string recorded = ReadFile(folder + "notice");
  for (std::size_t end; (end = recorded.find("\n--\n")) != std::string::npos;) {
    std::string text = recorded.substr(0, end);
    recorded.erase(0, end + 4);
    const std::size_t path = text.find(" in\n");
    if (path != std::string::npos)
      text.erase(std::remove(text.begin() + static_cast<std::ptrdiff_t>(path) + 4, text.end(),
                             '\n'),
                 text.end());
    notices.push_back(text);
  }
  EXPECT_EQ(recorded, "");
  return notices;
}

}  // namespace

// The player is told once, in the game, that the save could not be read (and
// why), or was made by another version (whose saves start-up moved aside),
// and where it is kept: a page after the splash, shown again after a crash until the
// player has read it (OK, or Escape), then never again; the player goes on
// as a new one.
TEST(SaveData, ASaveKeptAsideIsToldInTheGameUntilThePlayerHasReadIt) {
  const std::string damagedSave = "g_user_data = { intro_seen = true, loc_demo = {\n";
  const std::string progress = "g_user_data = { intro_seen = true, money = 150 }\n";
  const struct {
    const char* name;
    std::string save;
    std::string config;  // "" for the initial one
    std::string read;    // the input that reads the page
    std::string kept;    // where the save is kept
    std::string said;
    std::string logged;  // by the first script, with the path, at the first start
  } cases[] = {
      {"damaged", damagedSave, "", "100 key Escape\n", "save.tbl.damaged",
       "Your saved game could not be read, so the game starts anew.\n\n"
       "(not save data: the end of the text at line 2)",
       "the damaged save is kept as "},
      {"another version", progress, "[game]\nversion = \"0\"\n", "100 click left 512 540\n",
       "save.tbl.old",
       "Your saved game was made by another version of the game, so the game starts anew.",
       "the save of another version is kept as "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.FirstScript(), kScreenLog);
    RecordSaveNotices(game);
    const std::string folder = game.UserFolder();
    WriteFile(folder + "save.tbl", c.save);
    if (!c.config.empty()) WriteFile(folder + "config.ini", c.config);
    const std::string told =
        c.said + "\n\nThe old save is kept, as it was, in\n" + folder + c.kept;

    // Killed while it shows: shown again at the next start.
    const pid_t pid = game.Start(100000);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(game.WaitForText(folder + "notice", "--"));
    kill(pid, SIGKILL);
    game.Wait(pid);
    const std::string log = ReadFile(folder + "game.log");
    // The script's log lines end with a blank.
    EXPECT_TRUE(HasLine(log, c.logged + folder + c.kept + " ")) << log;
    const std::string input = game.Home() + "/input.txt";
    WriteFile(input, c.read);
    ASSERT_EQ(game.Run(140, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    EXPECT_EQ(SaveNotices(folder), std::vector<std::string>(2, told));
    EXPECT_EQ(ReadFile(folder + "screens"),
              "g_splash_screens -> g_save_notice_screen\ng_splash_screens -> "
              "g_save_notice_screen\ng_save_notice_screen -> g_intro_screen\n");

    // Read: the next start goes on as for a new player who has not seen the intro.
    std::remove((folder + "screens").c_str());
    ASSERT_EQ(game.Run(83), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_intro_screen\n");
    EXPECT_EQ(SaveNotices(folder), std::vector<std::string>(2, told));
    EXPECT_EQ(ReadFile(folder + c.kept), c.save);
    EXPECT_FALSE(Exists(folder + c.kept + ".1"));
  }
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
140 click left 172 279
150 click left 155 745
185 click left 512 400
225 click left 155 745
)";

}  // namespace

// A save that fails while the player plays on (the user folder cannot be
// written, or is gone) does not end the game: the player is told, with the
// path and the reason, plays on, and the next save writes everything (the
// player's settings too, when the folder went); after a restart the mark
// found before the failed save stays found.
TEST(SaveData, ASaveThatFailsDuringPlayIsToldAndTheNextSaveKeepsTheProgress) {
  const struct {
    const char* name;
    bool unwritable;    // save.tbl.tmp is a folder until after the first save
    const char* hooks;  // Lua run around the first save
    const char* saves;  // how the first two saves went (the later ones all save)
    const char* screens;  // the last changes the user folder saw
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
       // The folder went with the first save's record.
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
    const std::string settings = ReadFile(game.InitialConfig()) + "\n[mine]\nkey = 1\n";
    WriteFile(folder + "config.ini", settings);

    ASSERT_EQ(game.Run(250, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    const std::string saves = ReadFile(folder + "saves");
    EXPECT_EQ(saves.substr(0, std::string(c.saves).size()), c.saves) << saves;
    EXPECT_EQ(saves.find("false", std::string(c.saves).size()), std::string::npos) << saves;
    const std::string told =
        "can't save user data: " + folder + "save.tbl.tmp: Is a directory";
    const std::string err = game.Stderr();
    EXPECT_EQ(Count(err, "Error: " + told + "\n"), c.unwritable ? 1u : 0u) << err;
    if (c.unwritable) {
      const std::string log = ReadFile(folder + "game.log");
      EXPECT_TRUE(HasLine(log, told)) << log;
    }
    const std::string screens = ReadFile(folder + "screens");
    EXPECT_EQ(screens.substr(screens.size() - std::min(screens.size(), std::string(c.screens).size())),
              c.screens);
    // The settings are whole again, as the game kept them: the next start
    // finds no damaged config.
    const std::string config = ReadFile(folder + "config.ini");
    EXPECT_NE(config.find("version = \"1\""), std::string::npos) << config;
    EXPECT_NE(config.find("[mine]\nkey = 1"), std::string::npos) << config;
    const std::string save = ReadFile(folder + "save.tbl");
    EXPECT_NE(save.find("[\"mark_1\"] = \"\""), std::string::npos) << save;

    // After a restart the mark cannot be found again: it is in its slot.
    std::remove((folder + "field").c_str());
    WriteFile(input, "90 click left 512 440\n120 click left 512 400\n140 click left 172 279\n");
    ASSERT_EQ(game.Run(145, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(folder + "field"), "false 172 279\n");
    EXPECT_EQ(ReadFile(folder + "game.log").find("is damaged"), std::string::npos);
    EXPECT_NE(ReadFile(folder + "config.ini").find("[mine]\nkey = 1"), std::string::npos);
  }
}

namespace {

// The main menu's Play, then the selector's Mini-game, each a moment after
// its screen came in; every mini-game report is noted. Closing the window
// after the search part is the player's, when asked for.
void ToTheMiniGame(const GameRun& game) {
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  AppendFile(scripts + "screen_main.lua", ClickOnTheMenu("play"));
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
const int kSafe[] = {800, 490};
const std::uint32_t kNoteColour = 0xF5EBC8;
// The open safe's dark inside.
const int kSafeInside[] = {762, 454};
const std::uint32_t kSafeInsideColour = 0x18161A;

}  // namespace

// The evidence list's records are found again whatever screen id they were
// written with: the note used on the safe stays used and the safe stays
// open (and in view) after a restart, so the search part, when it comes, is done at once
// (one won before is not offered again: the gallery comes first). A save
// written before keeps them under the mini-game's id; they are found too.
// Killed a few seconds after the search part, with no save of the test's
// own, the game has kept it all the same.
TEST(SaveData, TheUsedNoteStaysUsedAndTheSafeOpenAfterARestart) {
  const struct {
    const char* name;
    const char* save;   // "": played to it in a first run
    bool killed;        // the first run ends with SIGKILL, not the window's close
    const char* first;  // the first report after the restart
  } cases[] = {
      {"played", "", false, "started fire\n"},
      {"played and killed", "", true, "started fire\n"},
      {"an older save",
       "g_user_data = { intro_seen = true, g_minigame_screen = { evidence_items = "
       "{ note = \"deleted\" }, founded_usable_items = { mg_safe = \"\" } } }\n",
       false, "started search\nfinish search\n"},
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
      // the safe, then the window closed (the close saves), or the game
      // killed three seconds later while it holds in a frame (F9).
      WriteFile(folder + "save.tbl",
                "g_user_data = { intro_seen = true, [\"\"] = { evidence_items = { note = "
                "\"founded\" } } }\n");
      const std::string input = game.Home() + "/input.txt";
      WriteFile(input, "130 click left " + std::to_string(kNoteSlot[0]) + " " +
                           std::to_string(kNoteSlot[1]) + "\n135 click left " +
                           std::to_string(kSafe[0]) + " " + std::to_string(kSafe[1]) +
                           "\n170 key F9\n");
      if (c.killed) {
        AppendFile(game.FirstScript(), kHoldOnF9);
        const pid_t pid = game.Start(100000, {{"HARROWMERE_INPUT", input}});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(game.WaitForFile(folder + "holding")) << game.Stderr();
        kill(pid, SIGKILL);
        game.Wait(pid);
        AppendFile(game.FirstScript(), "\nfunction f9_button_push() end\n");
      } else {
        AppendFile(minigame, "\nTest_CloseAfterSearch = true\n");
        ASSERT_EQ(game.Run(250, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
        AppendFile(minigame, "\nTest_CloseAfterSearch = false\n");
      }
      // Killed, the next part may have started.
      const std::string played = ReadFile(folder + "minigame");
      ASSERT_EQ(played.rfind("started search\nfinish search\n", 0), 0u) << played;
      std::remove((folder + "minigame").c_str());
    }

    const std::string shot = game.Home() + "/again.png";
    ASSERT_EQ(game.Run(140, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
    // Nothing left to do in the search part: it is over as it starts, told
    // once.
    const std::string notes = ReadFile(folder + "minigame");
    EXPECT_EQ(notes.rfind(c.first, 0), 0u) << notes;
    EXPECT_LE(Count(notes, "finish search"), 1u) << notes;
    if (!*c.save) {
      const std::string save = ReadFile(folder + "save.tbl");
      EXPECT_NE(save.find("[\"note\"] = \"deleted\""), std::string::npos) << save;
      EXPECT_NE(save.find("[\"mg_safe\"] = \"\""), std::string::npos) << save;
    }
    const Picture picture = LoadPicture(shot);
    ASSERT_EQ(picture.width, 1024);
    EXPECT_FALSE(NearColor(picture.At(kNoteSlot[0], kNoteSlot[1]), kNoteColour, 40))
        << Pixel(picture, kNoteSlot[0], kNoteSlot[1]);
    // The safe stands open in its place: its dark inside.
    EXPECT_TRUE(NearColor(picture.At(kSafeInside[0], kSafeInside[1]), kSafeInsideColour))
        << Pixel(picture, kSafeInside[0], kSafeInside[1]);
  }
}

// A disk that takes no more bytes (a file size limit stands in for a full
// disk: the writes fail the same way, "File too large" for "No space left on
// device"): the returning player still goes from the splash to the menu,
// which the first script chooses through a config write the disk does not
// take, and a save that fails names the file.
TEST(SaveData, OnAFullDiskTheReturningPlayerGoesToTheMenuAndAFailedSaveNamesTheFile) {
  GameRun game;
  const std::string folder = game.UserFolder();
  AppendFile(game.FirstScript(), kScreenLog);
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
             SaveOnTheMenu("string.rep('x', 4096)"));
  // The config as a new start left it: it names the intro, so the menu needs
  // the config write that fails.
  WriteFile(folder + "config.ini", ReadFile(game.InitialConfig()));
  ASSERT_GT(ReadFile(game.InitialConfig()).size(), 1900u);

  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limited = before;
  limited.rlim_cur = 1900;
  void (*disposition)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const pid_t pid = game.Start(100);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, disposition);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(game.Wait(pid), 0) << game.Stderr();

  EXPECT_EQ(ReadFile(folder + "screens"), "g_splash_screens -> g_main_screen\n");
  const std::string err = game.Stderr();
  EXPECT_EQ(Count(err, "Error: can't save user data: " + folder + "save.tbl.tmp: File too large\n"),
            1u)
      << err;
  EXPECT_EQ(ReadFile(folder + "save.tbl"), GameRun::kReturningSave);
  EXPECT_EQ(ReadFile(folder + "config.ini"), ReadFile(game.InitialConfig()));
}

// Numbers that no numeral gives (a ratio over zero finds, a best time never
// set) are written so that the next start reads them back as they were;
// before, one such number cost the player the whole save.
TEST(SaveData, NumbersWithoutANumeralComeBackAfterARestart) {
  GameRun game;
  const std::string folder = game.UserFolder();
  AppendFile(game.FirstScript(), R"(
function Test_OnTheMenu()
  if g_user_data.ratio == nil then
    g_user_data.ratio = 0 / 0
    g_user_data.best = { [1 / 0] = "never", worst = -1 / 0, big = 2^53 + 2 }
    SaveUserData()
    return
  end
  local best = g_user_data.best
  local file = io.open(hge.get_path_to_user_data() .. "numbers", "wb")
  file:write(tostring(g_user_data.ratio ~= g_user_data.ratio), " ", best[1 / 0], " ",
             tostring(best.worst), " ", string.format("%.17g", best.big))
  file:close()
end
)");
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
             "\nlocal fade_in = MainScreen_OnFadeIn\n"
             "function MainScreen_OnFadeIn() fade_in() Test_OnTheMenu() end\n");
  ASSERT_EQ(game.Run(90), 0) << game.Stderr();
  ASSERT_EQ(game.Run(90), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(folder + "numbers"), "true never -inf 9007199254740994");
  const std::string log = ReadFile(folder + "game.log");
  EXPECT_EQ(log.find("can't load user data"), std::string::npos) << log;
}

// A burst of finds is written once, about a second after its first record:
// the mark and the coin found a fifth of a second apart.
TEST(SaveData, ABurstOfFindsIsWrittenOnceASecondAfterItsFirstRecord) {
  GameRun game;
  const std::string folder = game.UserFolder();
  AppendFile(game.FirstScript(), R"(
local function note(text)
  local file = io.open(hge.get_path_to_user_data() .. "notes", "ab")
  file:write(text, string.format(" %.1f", hge.clock()), "\n")
  file:close()
end
local record, save = SaveDataToUserData, SaveUserData
function SaveDataToUserData(...) note("record") return record(...) end
function SaveUserData() note("save") return save() end
)");
  const std::string input = game.Home() + "/input.txt";
  // Play, the selector's Location, then the mark and the coin.
  WriteFile(input, "90 click left 512 440\n120 click left 512 400\n140 click left 172 279\n"
                   "142 click left 182 588\n");
  ASSERT_EQ(game.Run(175, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  // From the first record on (the menu's title may have been kept before).
  const std::string all = ReadFile(folder + "notes");
  ASSERT_NE(all.find("record "), std::string::npos) << all;
  const std::string notes = all.substr(all.find("record "));
  EXPECT_GE(Count(notes, "record "), 2u) << notes;
  ASSERT_EQ(Count(notes, "save "), 1u) << notes;
  const double first = std::stod(notes.substr(notes.find("record ") + 7));
  const double saved = std::stod(notes.substr(notes.find("save ") + 5));
  EXPECT_GE(saved - first, 0.95) << notes;
  EXPECT_LE(saved - first, 1.25) << notes;
  EXPECT_GT(notes.find("save "), notes.rfind("record ")) << notes;
}
