// The demo's player page, reached from the main menu and run as the real
// program: a name typed (through the field's own hook, since a headless run
// has no keyboard) is saved into the list, the bar and the counter follow it,
// and the snapshot shows the caret and the selected row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

const char kTyping[] = R"(
local player_fade_in = PlayerScreen_OnFadeIn
function PlayerScreen_OnFadeIn()
  player_fade_in()
  hge.schedule(200, "Test_Type")
end
function Test_Type()
  hge.input_set_string("player_name", "Ann")
  PlayerScreen_OnKey("player_name", "Ann", 110)
  PlayerScreen_OnKey("player_name", "Ann", 13)
  hge.schedule(500, "Test_Report")
end
function Test_Report()
  local index, name = hge.list_get_sel_item("saved_names")
  local file = io.open(hge.get_path_to_user_data() .. "player", "wb")
  file:write(hge.input_get_string("player_name"), " ", index, " ", name, " ",
             hge.list_get_item_count("saved_names"), " ",
             string.format("%.4f", hge.progress_get_value("name_fill")), " ",
             tostring(g_user_data.player_name))
  file:close()
end
)";

// How many pixels of column x, between rows y1 and y2, are far from the
// field's own colours (its fill and its frame).
int LitInColumn(const Picture& picture, int x, int y1, int y2) {
  int lit = 0;
  for (int y = y1; y < y2; ++y) {
    const std::uint32_t p = picture.At(x, y) & 0xFFFFFF;
    if (!NearColor(p, 0x46321E, 40) && !NearColor(p, 0xE6B428, 40)) ++lit;
  }
  return lit;
}

}  // namespace

TEST(DemoPlayer, NameIsSavedIntoTheListAndTheFieldShowsTheCaret) {
  GameRun game;
  const std::string shot = game.Home() + "/player.png";
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", ClickOnTheMenu("player"));
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_player.lua", kTyping);
  ASSERT_EQ(game.Run(107, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(ReadFile(game.UserFolder() + "player"), "Ann 4 Ann 4 0.1875 Ann") << log;
  EXPECT_EQ(log.find("not handled"), std::string::npos) << log;

  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The name field: its gold frame; the name starts well inside it, over a
  // dark shadow (not doubled in white).
  EXPECT_TRUE(NearColor(picture.At(400, 220), 0xE6B428, 30)) << std::hex << picture.At(400, 220);
  int first = 0;
  for (int x = 394; x < 630 && first == 0; ++x)
    if (LitInColumn(picture, x, 222, 246) > 0) first = x;
  EXPECT_GE(first, 402);
  EXPECT_GT(CountNear(picture, 400, 222, 460, 248, 0x140C06, 16), 10);
  // The caret: after "Ann", the last drawn column of the field is a tall bar.
  int last = 0;
  for (int x = 394; x < 630; ++x)
    if (LitInColumn(picture, x, 222, 246) > 0) last = x;
  ASSERT_GT(last, 420);
  int tallest = 0;
  for (int x = last - 3; x <= last; ++x) tallest = std::max(tallest, LitInColumn(picture, x, 222, 246));
  EXPECT_GE(tallest, 16) << "column " << last;
  // The selected fourth row ("Ann") in the selected colour, rows 22 high.
  bool gold = false;
  for (int y = 376; y < 398 && !gold; ++y)
    for (int x = 394; x < 440 && !gold; ++x) gold = NearColor(picture.At(x, y), 0xE6B428, 40);
  EXPECT_TRUE(gold);
  // The list's scroll mark (two columns from x 392: the column of 392 is
  // the mark's whichever way the lines fall) spans the four names shown, all
  // of them: the list's height and no further, not into the bar.
  int mark = 0, pastList = 0;
  for (int y = 312; y < 419; ++y) mark += NearColor(picture.At(392, y), 0xE6B428, 40);
  for (int y = 421; y < 436; ++y) pastList += NearColor(picture.At(392, y), 0xE6B428, 40);
  EXPECT_GT(mark, 100);
  EXPECT_EQ(pastList, 0);
  // The bar's green fill at its left end, its back past the fill.
  EXPECT_TRUE(NearColor(picture.At(400, 446), 0x208C28, 40)) << std::hex << picture.At(400, 446);
  EXPECT_TRUE(NearColor(picture.At(600, 446), 0x1E1E1E, 20)) << std::hex << picture.At(600, 446);
}

// A name picked from the list is the player's at once: Back keeps it.
TEST(DemoPlayer, ANamePickedFromTheListIsKeptByBack) {
  GameRun game;
  const std::string input = game.Home() + "/input.txt";
  // The Player button, Mila (the list's second row), Back.
  WriteFile(input, "90 click left 512 380\n115 click left 420 345\n125 click left 577 500\n");
  ASSERT_EQ(game.Run(160, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  EXPECT_NE(save.find("[\"player_name\"] = \"Mila\""), std::string::npos) << save;
}

// A press on a name picks it only when the button is let go on it: let go
// below the list or beside it, nothing is picked, though the row at the
// pointer's height holds a name the list does not draw there (Fina below,
// Dirk beside). A press and release on a name still picks it.
TEST(DemoPlayer, ANameIsPickedOnlyWhereThePlayerLetsGoOnIt) {
  GameRun game;
  WriteFile(game.UserFolder() + "save.tbl",
            "g_user_data = { intro_seen = true, player_name = \"Anna\", player_names = {"
            " \"Anna\", \"Bert\", \"Cora\", \"Dirk\", \"Emil\", \"Fina\", \"Gust\" } }\n");
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_player.lua", R"(
local test_on_select = PlayerScreen_OnSelect
function PlayerScreen_OnSelect(old_index, new_index, old_name, new_name)
  local file = io.open(hge.get_path_to_user_data() .. "picked", "ab")
  file:write(new_name, "\n")
  file:close()
  test_on_select(old_index, new_index, old_name, new_name)
end
)");
  // The Player button; the list is x 392 to 740, y 310 to 420, rows 22 high.
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input,
            "90 click left 512 380\n"
            "112 move 500 320\n114 press left 500 320\n116 move 500 430\n"
            "118 release left 500 430\n"  // Anna, let go 10 px below the list
            "121 move 500 342\n123 press left 500 342\n125 move 760 386\n"
            "127 release left 760 386\n"  // Bert, let go beside the list
            "130 click left 500 364\n");  // Cora
  ASSERT_EQ(game.Run(140, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "picked"), "Cora\n");
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  EXPECT_NE(save.find("[\"player_name\"] = \"Cora\""), std::string::npos) << save;
}

// The page tells when the hall of fame cannot take the name (letters beyond
// A to Z), and says nothing for a plain one.
TEST(DemoPlayer, ANameTheHallOfFameCannotTakeIsToldOnThePage) {
  GameRun game;
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", ClickOnTheMenu("player"));
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_player.lua", R"(
local player_fade_in = PlayerScreen_OnFadeIn
function PlayerScreen_OnFadeIn()
  player_fade_in()
  hge.schedule(200, "Test_Type")
end
function Test_Type()
  local file = io.open(hge.get_path_to_user_data() .. "note", "wb")
  for _, name in ipairs({ "Zo\195\171", "Ann" }) do
    hge.input_set_string("player_name", name)
    PlayerScreen_OnKey("player_name", name, 110)
    file:write(name, ": ", hge.label_get_string("player_name_note"), "\n")
  end
  file:close()
end
)");
  ASSERT_EQ(game.Run(107), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "note"),
            "Zo\xC3\xAB: The hall of fame takes names in plain letters (A to Z) only:\n"
            "it cannot take scores under this name.\n"
            "Ann: \n");
}

// A returning player with seven saved names, the sixth the player's: the
// page opens with that name selected and scrolled into the list's five rows,
// the seventh not drawn below the list over the Letters bar, the names clear
// of the list's left edge and the letter count clear of its "of 16".
TEST(DemoPlayer, SevenSavedNamesStayInsideTheListWithThePlayersShown) {
  GameRun game;
  const std::string shot = game.Home() + "/seven.png";
  WriteFile(game.UserFolder() + "save.tbl",
            "g_user_data = { intro_seen = true, player_name = \"Wilhelmina\", player_names = {"
            " \"Davor\", \"Mila\", \"Oskar\", \"Ann\", \"Bert\", \"Wilhelmina\", \"Zeno\" } }\n");
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", ClickOnTheMenu("player"));
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_player.lua", R"(
local player_fade_in = PlayerScreen_OnFadeIn
function PlayerScreen_OnFadeIn()
  player_fade_in()
  local index, name = hge.list_get_sel_item("saved_names")
  local file = io.open(hge.get_path_to_user_data() .. "player", "wb")
  file:write(index, " ", name, " ", hge.list_get_top("saved_names"), " ",
             hge.list_get_row_count("saved_names"))
  file:close()
end
)");
  // Time for the count to reach 10 after the page comes in.
  ASSERT_EQ(game.Run(130, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "player"), "6 Wilhelmina 2 5");

  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The list's box is x 392 to 740, y 310 to 420, rows 22 high; the bar's
  // gold frame starts at y 436. Names are drawn in 0xE0D0B0, the selected
  // one in 0xE6B428.
  const auto names = [&](int x1, int y1, int x2, int y2) {
    return CountNear(picture, x1, y1, x2, y2, 0xE0D0B0, 30) +
           CountNear(picture, x1, y1, x2, y2, 0xE6B428, 30);
  };
  EXPECT_EQ(names(394, 421, 632, 436), 0) << "a row below the list";
  EXPECT_EQ(CountNear(picture, 394, 436, 632, 458, 0xE0D0B0, 30), 0) << "a name over the bar";
  // Bert in the fourth row, Wilhelmina selected in the fifth.
  EXPECT_GT(CountNear(picture, 394, 376, 632, 398, 0xE0D0B0, 30), 20);
  EXPECT_GT(CountNear(picture, 394, 398, 632, 420, 0xE6B428, 30), 40);
  // The names start clear of the edge line and the scroll mark (x 392, 393).
  EXPECT_EQ(names(394, 312, 397, 418), 0);
  EXPECT_GT(names(397, 312, 404, 418), 0);
  // The count "10", right-aligned at x 666, and its "of 16" from x 674: the
  // columns between them show the page alone.
  const auto lit = [&](int x) {
    int count = 0;
    for (int y = 434; y < 458; ++y) count += !NearColor(picture.At(x, y), picture.At(x, 433), 24);
    return count;
  };
  EXPECT_GT(lit(661), 0);  // the "0"
  for (int x = 667; x < 673; ++x) EXPECT_EQ(lit(x), 0) << "column " << x;
  int of = 0;
  for (int x = 673; x < 690 && of == 0; ++x) of = lit(x) > 0 ? x : 0;
  EXPECT_GE(of, 673);
}

// A name typed and not saved is the player's when the window is closed on
// the page, as when Back or Escape leaves it: kept in the save, and in the
// list of names.
TEST(DemoPlayer, ANameTypedIsKeptWhenTheWindowIsClosedOnThePage) {
  GameRun game;
  const std::string input = game.Home() + "/input.txt";
  // The Player button; the page is in by 110.
  WriteFile(input, "90 click left 512 380\n112 type Ann\n120 window close\n");
  ASSERT_EQ(game.Run(200, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  EXPECT_NE(save.find("[\"player_name\"] = \"Ann\""), std::string::npos) << save;
  EXPECT_NE(save.find("\"Oskar\",\n    \"Ann\",\n  },"), std::string::npos) << save;
}
