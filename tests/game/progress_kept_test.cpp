// A player's progress on the demo location survives leaving, closing the
// window and a crash at awkward moments: each case plays, may end the game at
// a chosen frame (the window's close request, or SIGKILL, with or without a
// save of the test's own just before) and start it again, and checks that
// the location can still be completed. A save mended by hand with a field of
// the wrong shape still lets the player finish.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// ---- Where things are: every demo coordinate and moment the cases use ----

struct Point {
  int x;
  int y;
};

// Frames of 0.1 s. The test's scripts go from the main menu to the location
// at once (see kTestScript); the change to the location starts at about frame
// 77 and the location takes clicks from about frame 95. Steps count from
// kLocationReady.
constexpr int kLocationReady = 110;
// From the start of the change to the location until it takes clicks: about 18.
constexpr int kEntering = 20;
// From Back on the location until it takes clicks again: about 36.
constexpr int kReentry = 50;

// Window points to click: a point inside each picture.
constexpr Point kCupPiece{580, 270};
constexpr Point kKeyPiece{732, 532};
constexpr Point kGemPiece{350, 450};
constexpr Point kBox{350, 440};
constexpr Point kDoor{940, 320};
constexpr Point kCoin{182, 588};
constexpr Point kEmptyField{300, 250};
constexpr Point kBackButton{162, 730};
// The "Well done!" dialog's "Stay here".
constexpr Point kStayHere{602, 400};
// A point on the entry in the top slot of each of the inventory's two columns.
constexpr Point kInventory[] = {{860, 712}, {950, 712}};

// Added to the test's copy only: a second piece of the cup, and three boxes
// that open with three more inventory entries (their pictures at the first
// point, clicked at the second).
constexpr Point kCupSecondPieceAt{600, 250};
constexpr Point kCupSecondPiece{632, 282};
constexpr Point kBoxesAt[] = {{260, 200}, {380, 230}, {760, 300}};
constexpr Point kBoxes[] = {{292, 220}, {412, 250}, {792, 320}};

// ---- The game's side ----

// Added to the first script after kHoldOnF9: straight from the main menu to
// the location (and back to it from the selector); F10 saves first, as an
// autosave would, then holds as F9 does.
const char kTestScript[] = R"(
local folder = hge.get_path_to_user_data()
local function append(name, text)
  local file = io.open(folder .. name, "ab")
  file:write(text, "\n")
  file:close()
end
function Test_Note(text) append("records", text) end
-- Once the main menu or the selector is in, on to the location.
function Test_Onward()
  for _, screen in ipairs({ {"g_selector_screen", "screen_selector.lua", "selector"},
                            {"loc_demo", "loc_demo.lua", "location"} }) do
    if not hge.is_loaded_screen(screen[1]) then
      hge.load_screen("assets/data/scripts/" .. screen[2], screen[1], screen[3])
    end
  end
  hge.fade("loc_demo")
end
local onward = { g_main_screen = true, g_selector_screen = true }
local wrapped = {}
function OnChangeScreenCallback(from_id, to_id)
  append("screens", from_id .. " -> " .. to_id .. " at " .. string.format("%.1f", hge.clock()))
  local screen = _G[to_id]
  if not onward[to_id] or wrapped[to_id] or type(screen) ~= "table" then return end
  wrapped[to_id] = true
  local name = screen.on_fade_in
  if type(name) ~= "string" then return end
  local fade_in = _G[name]
  _G[name] = function(...)
    if fade_in then fade_in(...) end
    hge.schedule(1, "Test_Onward")
  end
end
function f10_button_push()
  SaveUserData()
  Test_HoldUntilGo()
end
)";

// Added to the location's script: what it tells the scripts, and when a
// twin lands in the inventory or the evidence list.
const std::string kProgressLocationRecords = R"(
local function note(text) Test_Note(text) end
)" + std::string(kLocationHandlerNotes) + R"(
function Test_Landed(event, sender) Test_Note("landed " .. sender) end
loc_demo.interactive_items_comon_data.finish_moving_event_name = "TEST_LANDED"
loc_demo.evidence_items_common_data.finish_moving_event_name = "TEST_LANDED"
hge.add_event_listener("TEST_LANDED", "Test_Landed")
)";

std::string Position(const Point& at) {
  return "{" + std::to_string(at.x) + ", " + std::to_string(at.y) + "}";
}

// The cup in two pieces.
std::string CupInTwoPieces() {
  return R"(
for _, item in ipairs(loc_demo.search_items) do
  if item.id == "si_cup" then
    table.insert(item.pieces, { id = "p_cup_2", full_sprite = "spr_cup", layer = 3,
                                position = )" +
         Position(kCupSecondPieceAt) + R"( })
  end
end
)";
}

// The names struck out without a burst.
const char kNoStrikeBurst[] = R"(
loc_demo.search_items_common_data.search_item_on_screen_position_caption_mode_strike_particles = nil
)";

// Four inventory entries in the two columns: the key opens the box as ever,
// the others a box each; the gem waits behind the last one.
std::string FourEntries() {
  std::string boxes;
  const char* entries[] = {"e2", "e3", "e4"};
  for (int i = 0; i < 3; ++i)
    boxes += std::string("table.insert(loc_demo.usable_items, { id = \"ui_") + entries[i] +
             "\", interact_on_id = \"" + entries[i] + "\", position = " + Position(kBoxesAt[i]) +
             ", layer = 5, front_anim = \"anim_box_open\", highlight = \"spr_box_hl\" })\n";
  return R"(
local function entry(id, picture)
  return { id = id, contur_sprite = picture, founded_sprite = picture,
           with_mouse_sprite = picture, loc_id = "loc_demo" }
end
hge.load_interactive_items({ entry("key", "spr_key"), entry("e2", "spr_cup"),
                             entry("e3", "spr_coin"), entry("e4", "spr_gem") })
)" + boxes + R"(
for _, item in ipairs(loc_demo.search_items) do
  if item.id == "si_gem" then item.pieces[1].usable_item_id = "ui_e4" end
end
)";
}

// The box's script takes its time: it answers 1 (the box waits, its key
// already used up) and opens the box itself 6 s of location time later.
const char kBoxWaitsForItsScript[] = R"(
for _, item in ipairs(loc_demo.usable_items) do
  if item.id == "ui_box" then item.on_click_handler = "Test_BoxClicked" end
end
function Test_BoxClicked(item_id, screen_id)
  Test_Note("box waits")
  hge.schedule(6000, "Test_OpenBox")
  return 1
end
function Test_OpenBox()
  Test_Note("box opens")
  hge.location_open_usable_item("ui_box")
end
)";

// A second box that takes the key, and a note of every box a click finds
// locked.
const std::string kSecondBoxOnTheKey =
    "table.insert(loc_demo.usable_items, { id = \"ui_box2\", interact_on_id = \"key\", "
    "position = " + Position(kBoxesAt[0]) + ", layer = 5, front_anim = \"anim_box_open\", "
    "highlight = \"spr_box_hl\" })\n" + R"(
function Test_Locked(event, sender) Test_Note("locked " .. sender) end
hge.add_event_listener("LOC_EMPTY_USABLEITEM_CLICK", "Test_Locked")
)";

// The same for the door, which now opens with the key (the box with an empty
// hand). The mini-game behind it is not reached in these runs, and a click on
// the open door is only noted: the player stays to finish the location.
const char kDoorWaitsForItsScript[] = R"(
for _, item in ipairs(loc_demo.usable_items) do
  if item.id == "ui_box" then item.interact_on_id = nil end
end
for _, door in ipairs(loc_demo.door_items) do
  if door.id == "door_exit" then
    door.interact_on_id = "key"
    door.on_click_handler = "Test_DoorClicked"
  end
end
function Test_DoorClicked(item_id, screen_id)
  Test_Note("door waits")
  hge.schedule(6000, "Test_OpenDoor")
  return 1
end
function Test_OpenDoor()
  Test_Note("door opens")
  hge.location_open_waiting_door("door_exit")
end
function Door_IsLocationComplete(location) return false end
function Door_FadeToLocation(location) Test_Note("door leads to " .. location) end
)";

// The four entries in the inventory, the cup and the key found before.
const char kFourEntriesSave[] = R"(g_user_data = { intro_seen = true,
  [""] = { interactive_items = { key = "founded", e2 = "founded", e3 = "founded",
                                 e4 = "founded" } },
  loc_demo = { founded_search_items = { si_cup = "", si_key = "" },
               interactive_items_on_location = { ii_key_loc = "" },
               evidence_items_on_location = { ev_note_loc = "" } } }
)";

// ---- The cases ----

struct Step {
  int frame;  // from kLocationReady
  std::string action;
};

Step Click(int frame, const Point& at) {
  return {frame, "click left " + std::to_string(at.x) + " " + std::to_string(at.y)};
}
// The end of a first run: the window's close request, or a kill (just after
// a save of the test's own, or with none: what the game saved itself), in
// the frame after the last step.
enum class ProgressRunEnd { kRunsOut, kClose, kKillAfterSave, kKill };

struct ProgressCase {
  const char* name;
  std::string copyChanges;
  const char* save;  // the save the first run starts with; null: a returning player's
  std::vector<Step> first;
  ProgressRunEnd end;
  std::vector<Step> second;  // after the restart
  // Records of the last run that must come in this order.
  std::vector<std::string> expected;
  // Where the first run must have got before it ended: records in this order,
  // one record it must not have reached, and a screen change it made.
  std::vector<std::string> firstExpected = {};
  const char* firstAbsent = nullptr;
  const char* firstScreens = nullptr;
  // Texts the save holds after the first run.
  std::vector<std::string> saved = {};
  // Lines in the log of the last run.
  std::vector<std::string> logged = {};
};

// Test names say which case it is; no need to print the whole case.
void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

std::string Field(bool found, const Point& at, const char* kind = "") {
  return std::string("field ") + (found ? "true " : "false ") + std::to_string(at.x) + " " +
         std::to_string(at.y) + " " + kind;
}

// What completes the location once the key is in the inventory.
std::vector<Step> KeyToBoxThenGem(int from) {
  return {Click(from, kInventory[0]), Click(from + 5, kBox), Click(from + 25, kGemPiece)};
}
std::vector<std::string> KeyToBoxThenGemRecords() {
  return {"inventory true", Field(true, kBox), Field(true, kGemPiece, "piece"),
          "all found search_item"};
}

template <class T>
std::vector<T> Join(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A save of a returning player with the given fields beside intro_seen,
// played from the start of the location to its end.
ProgressCase ShapeCase(const char* name, const std::string& fields,
                       std::vector<std::string> logged) {
  static std::deque<std::string> saves;  // the cases keep pointers into them
  saves.push_back("g_user_data = { intro_seen = true, " + fields + " }\n");
  ProgressCase c{name,
                 "",
                 saves.back().c_str(),
                 Join<Step>({Click(0, kCupPiece), Click(5, kKeyPiece)}, KeyToBoxThenGem(60)),
                 ProgressRunEnd::kRunsOut,
                 {},
                 Join<std::string>({Field(true, kCupPiece, "piece"), Field(true, kKeyPiece, "piece")},
                                   KeyToBoxThenGemRecords())};
  c.logged = std::move(logged);
  return c;
}

std::vector<ProgressCase> Cases() {
  const std::vector<Step> findCupAndKey = {Click(0, kCupPiece), Click(5, kKeyPiece)};
  return {
      {"HalfFoundCupLeftAndEnteredAgain",
       CupInTwoPieces(),
       nullptr,
       Join<Step>({Click(0, kCupPiece), Click(20, kBackButton),
                   Click(20 + kReentry, kCupSecondPiece), Click(25 + kReentry, kKeyPiece)},
                  KeyToBoxThenGem(70 + kReentry)),
       ProgressRunEnd::kRunsOut,
       {},
       Join<std::string>({Field(true, kCupPiece, "piece"), Field(true, kCupSecondPiece, "piece"),
                          "landed ev_note_loc", "landed ii_key_loc"},
                         KeyToBoxThenGemRecords())},
      {"HalfFoundCupClosedAndStartedAgain",
       CupInTwoPieces(),
       nullptr,
       {Click(0, kCupPiece), {25, "key F9"}},
       ProgressRunEnd::kClose,
       Join<Step>({Click(0, kCupSecondPiece), Click(5, kKeyPiece)}, KeyToBoxThenGem(50)),
       Join<std::string>({Field(true, kCupSecondPiece, "piece"), "landed ev_note_loc",
                          "landed ii_key_loc"},
                         KeyToBoxThenGemRecords())},
      {"ClosedHalfASecondAfterFindingTheKey",
       "",
       nullptr,
       {Click(0, kKeyPiece), {5, "key F9"}},
       ProgressRunEnd::kClose,
       Join<Step>({Click(0, kCupPiece)}, KeyToBoxThenGem(5)),
       Join<std::string>({Field(true, kCupPiece, "piece")}, KeyToBoxThenGemRecords())},
      {"KilledHalfASecondAfterFindingTheKeyAndASave",
       "",
       nullptr,
       {Click(0, kKeyPiece), {5, "key F10"}},
       ProgressRunEnd::kKillAfterSave,
       Join<Step>({Click(0, kCupPiece)}, KeyToBoxThenGem(5)),
       Join<std::string>({Field(true, kCupPiece, "piece")}, KeyToBoxThenGemRecords())},
      {"ClosedWhileTheKeyFliesToTheInventory",
       "",
       nullptr,
       {Click(0, kKeyPiece), {20, "key F9"}},
       ProgressRunEnd::kClose,
       Join<Step>({Click(0, kCupPiece)}, KeyToBoxThenGem(5)),
       Join<std::string>({Field(true, kCupPiece, "piece")}, KeyToBoxThenGemRecords())},
      {"ClosedWhileTheKeyFliesBackToItsSlot",
       "",
       nullptr,
       Join<Step>(findCupAndKey,
                  {Click(60, kInventory[0]), Click(65, kEmptyField), {66, "key F9"}}),
       ProgressRunEnd::kClose,
       KeyToBoxThenGem(0),
       KeyToBoxThenGemRecords()},
      {"KilledWhileTheKeyFliesBackToItsSlotAfterASave",
       "",
       nullptr,
       Join<Step>(findCupAndKey,
                  {Click(60, kInventory[0]), Click(65, kEmptyField), {66, "key F10"}}),
       ProgressRunEnd::kKillAfterSave,
       KeyToBoxThenGem(0),
       KeyToBoxThenGemRecords()},
      {"ClosedWhileCarryingTheKey",
       "",
       nullptr,
       Join<Step>(findCupAndKey, {Click(60, kInventory[0]), {65, "key F9"}}),
       ProgressRunEnd::kClose,
       Join<Step>({Click(0, kCoin), Click(5, kBox)}, KeyToBoxThenGem(10)),
       Join<std::string>({Field(true, kCoin), Field(false, kBox)}, KeyToBoxThenGemRecords())},
      {"LeftWhileTheCupAndTheKeyFly",
       "",
       nullptr,
       Join<Step>({Click(0, kCupPiece), Click(1, kKeyPiece), Click(3, kBackButton)},
                  KeyToBoxThenGem(3 + kReentry)),
       ProgressRunEnd::kRunsOut,
       {},
       // Leaving strikes out both names at once: both twins fly, the bag's
       // first.
       Join<std::string>({"landed ii_key_loc", "landed ev_note_loc"}, KeyToBoxThenGemRecords())},
      {"InventoryUsedInTheOrderOneThreeTwo",
       FourEntries(),
       kFourEntriesSave,
       {Click(0, kInventory[0]), Click(5, kBox), Click(20, kInventory[0]), Click(25, kBoxes[1]),
        Click(40, kInventory[1]), Click(45, kBoxes[0]), Click(60, kInventory[1]),
        Click(65, kBoxes[2]), Click(85, kGemPiece)},
       ProgressRunEnd::kRunsOut,
       {},
       {"inventory true", Field(true, kBox), "inventory true", Field(true, kBoxes[1]),
        "inventory true", Field(true, kBoxes[0]), "inventory true", Field(true, kBoxes[2]),
        Field(true, kGemPiece, "piece"), "all found search_item"}},
      // The key used on a box or door whose script opens it later; the game
      // ends during that wait, closed, or killed after leaving the location
      // (which saves). Started again, the box or door is open.
      {"BoxWaitingForItsScriptClosed",
       kBoxWaitsForItsScript,
       nullptr,
       {Click(0, kKeyPiece), Click(60, kInventory[0]), Click(65, kBox), {70, "key F9"}},
       ProgressRunEnd::kClose,
       {Click(0, kCupPiece), Click(5, kGemPiece)},
       {Field(true, kCupPiece, "piece"), Field(true, kGemPiece, "piece"), "all found search_item"},
       {"inventory true", "box waits", Field(true, kBox)},
       "box opens"},
      {"BoxWaitingForItsScriptLeftAndKilled",
       kBoxWaitsForItsScript,
       nullptr,
       {Click(0, kKeyPiece), Click(60, kInventory[0]), Click(65, kBox), Click(70, kBackButton),
        {100, "key F9"}},
       ProgressRunEnd::kKill,
       {Click(0, kCupPiece), Click(5, kGemPiece)},
       {Field(true, kCupPiece, "piece"), Field(true, kGemPiece, "piece"), "all found search_item"},
       {"inventory true", "box waits", Field(true, kBox)},
       "box opens",
       "loc_demo -> g_selector_screen"},
      // The same with a second box on the key: started again, the box the
      // key was used on is open, the other still locked.
      {"SecondBoxOnTheKeyStaysLocked",
       kBoxWaitsForItsScript + kSecondBoxOnTheKey,
       nullptr,
       {Click(0, kKeyPiece), Click(60, kInventory[0]), Click(65, kBox), {70, "key F9"}},
       ProgressRunEnd::kClose,
       {Click(0, kBoxes[0]), Click(5, kCupPiece), Click(10, kGemPiece)},
       {"locked ui_box2", Field(true, kCupPiece, "piece"), Field(true, kGemPiece, "piece"),
        "all found search_item"},
       {"inventory true", "box waits", Field(true, kBox)},
       "box opens"},
      {"DoorWaitingForItsScriptClosed",
       kDoorWaitsForItsScript,
       nullptr,
       {Click(0, kKeyPiece), Click(60, kInventory[0]), Click(65, kDoor), {70, "key F9"}},
       ProgressRunEnd::kClose,
       {Click(0, kDoor), Click(5, kCupPiece), Click(10, kBox), Click(30, kGemPiece)},
       {"door leads to g_minigame_screen", Field(true, kDoor), Field(true, kCupPiece, "piece"),
        Field(true, kBox), Field(true, kGemPiece, "piece"), "all found search_item"},
       {"inventory true", "door waits", Field(true, kDoor)},
       "door opens"},
      {"DoorWaitingForItsScriptLeftAndKilled",
       kDoorWaitsForItsScript,
       nullptr,
       {Click(0, kKeyPiece), Click(60, kInventory[0]), Click(65, kDoor), Click(70, kBackButton),
        {100, "key F9"}},
       ProgressRunEnd::kKill,
       {Click(0, kDoor), Click(5, kCupPiece), Click(10, kBox), Click(30, kGemPiece)},
       {"door leads to g_minigame_screen", Field(true, kDoor), Field(true, kCupPiece, "piece"),
        Field(true, kBox), Field(true, kGemPiece, "piece"), "all found search_item"},
       {"inventory true", "door waits", Field(true, kDoor)},
       "door opens",
       "loc_demo -> g_selector_screen"},
      // No save of the test's own: the game writes its save within about a
      // second of a find.
      {"KilledThreeSecondsAfterTheKeyLanded",
       "",
       nullptr,
       Join<Step>(findCupAndKey, {{70, "key F9"}}),
       ProgressRunEnd::kKill,
       KeyToBoxThenGem(0),
       KeyToBoxThenGemRecords()},
      {"KilledThreeSecondsAfterTheLocationWasComplete",
       "",
       nullptr,
       Join<Step>(Join<Step>(findCupAndKey, KeyToBoxThenGem(60)), {{125, "key F9"}}),
       ProgressRunEnd::kKill,
       // The "Well done!" dialog, should it show again, is answered first.
       {Click(20, kStayHere), Click(30, kCupPiece), Click(35, kGemPiece)},
       {Field(false, kCupPiece), Field(false, kGemPiece)},
       {},
       nullptr,
       nullptr,
       {"[\"loc_demo_done\"] = true", "[\"si_gem\"] = \"\""}},
      {"NamesWithoutAStrikeBurst",
       kNoStrikeBurst,
       nullptr,
       Join<Step>(findCupAndKey, KeyToBoxThenGem(60)),
       ProgressRunEnd::kRunsOut,
       {},
       Join<std::string>({Field(true, kCupPiece, "piece"), Field(true, kKeyPiece, "piece")},
                         KeyToBoxThenGemRecords())},
      // Saves mended by hand, one field of the wrong shape in each: the field
      // is dropped with a line naming the file and the field, and the
      // location plays to its end.
      ShapeCase("ScreenRecordsAsText", "loc_demo = \"x\"",
                {"save.tbl: g_user_data[\"loc_demo\"] is a string, not a table of records: dropped"}),
      ShapeCase("PanelRecordsAsANumber", "[\"\"] = 5",
                {"save.tbl: g_user_data[\"\"] is a number, not a table of records: dropped"}),
      ShapeCase("ACategoryAsTextAndARecordAsATable",
                "loc_demo = { founded_search_items = \"x\", founded_coins = { coin_1 = {} } }",
                {"save.tbl: g_user_data[\"loc_demo\"].founded_search_items is a string, not a "
                 "table of records: dropped"}),
      ShapeCase("CountersAsText",
                "coins_founded = \"many\", marks_founded = {}, money = \"rich\", money_total = {}",
                {"save.tbl: g_user_data.coins_founded is a string, not a number: dropped",
                 "save.tbl: g_user_data.marks_founded is a table, not a number: dropped",
                 "save.tbl: g_user_data.money is a string, not a number: dropped",
                 "save.tbl: g_user_data.money_total is a table, not a number: dropped"}),
      ShapeCase("NamesOfTheWrongKind",
                "game_mode = {}, mouse_selection_type = 5, mouse_selection_id = {}",
                {"save.tbl: g_user_data.game_mode is a table, not a string: dropped",
                 "save.tbl: g_user_data.mouse_selection_type is a number, not a string: dropped",
                 "save.tbl: g_user_data.mouse_selection_id is a table, not a string: dropped"}),
      ShapeCase("RadiiOfTheWrongKind", "min_radius = \"near\", max_radius = {}",
                {"save.tbl: g_user_data.min_radius is a string, not a number: dropped",
                 "save.tbl: g_user_data.max_radius is a table, not a number: dropped"}),
      ShapeCase("ScriptTablesOfTheWrongKind",
                "screen_animations = \"x\", player_names = { 1, \"Ann\" }, "
                "minigame_parts_done = \"x\"",
                {"save.tbl: g_user_data.screen_animations is a string, not a table: dropped",
                 "save.tbl: g_user_data.player_names[\"1\"] is a number, not a string: dropped",
                 "save.tbl: g_user_data.minigame_parts_done is a string, not a table: dropped"}),
      {"ASaveWithAByteOrderMark",
       "",
       "\xEF\xBB\xBFg_user_data = { intro_seen = true, loc_demo = { founded_search_items = "
       "{ si_cup = \"\" }, evidence_items_on_location = { ev_note_loc = \"\" } } }\n",
       Join<Step>({Click(0, kCupPiece), Click(5, kKeyPiece)}, KeyToBoxThenGem(60)),
       ProgressRunEnd::kRunsOut,
       {},
       Join<std::string>({Field(false, kCupPiece), Field(true, kKeyPiece, "piece")},
                         KeyToBoxThenGemRecords())},
  };
}

// Frames a run goes on after its last step: enough for the last flights and
// the completion.
constexpr int kSettle = 120;

std::string InputFile(const std::vector<Step>& steps) {
  std::string text;
  for (const Step& step : steps)
    text += std::to_string(kLocationReady + step.frame) + " " + step.action + "\n";
  return text;
}

int LastFrame(const std::vector<Step>& steps) {
  int last = 0;
  for (const Step& step : steps) last = std::max(last, step.frame);
  return kLocationReady + last + kSettle;
}

// Whether the lines come in the records in this order (others may come between).
bool InOrder(const std::string& records, const std::vector<std::string>& lines,
             std::string* missing) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = records.find(line + "\n", at);
    if (found == std::string::npos) {
      *missing = line;
      return false;
    }
    at = found + line.size() + 1;
  }
  return true;
}

class ProgressKept : public ::testing::TestWithParam<ProgressCase> {
 protected:
  ProgressKept() {
    AppendFile(game.FirstScript(), kHoldOnF9);
    AppendFile(game.FirstScript(), kTestScript);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua",
               kProgressLocationRecords + GetParam().copyChanges);
    if (GetParam().save) WriteFile(game.UserFolder() + "save.tbl", GetParam().save);
  }

  // Every start reaches the location in time for the first step.
  void ExpectLocationReadyInTime() {
    const std::string screens = ReadFile(game.UserFolder() + "screens");
    const std::string mark = "-> loc_demo at ";
    const std::size_t at = screens.find(mark);
    ASSERT_NE(at, std::string::npos) << screens;
    const double seconds = std::stod(screens.substr(at + mark.size()));
    EXPECT_LE(seconds * 10.0 + kEntering, kLocationReady)
        << "the location comes later now: raise kLocationReady\n" << screens;
  }

  // The first run reached the moment the case ends it at.
  void ExpectFirstRunGotThere() {
    const ProgressCase& c = GetParam();
    const std::string records = ReadFile(game.UserFolder() + "records");
    std::string missing;
    EXPECT_TRUE(InOrder(records, c.firstExpected, &missing))
        << "first run, missing: " << missing << "\n" << records;
    if (c.firstAbsent) {
      EXPECT_EQ(records.find(std::string(c.firstAbsent) + "\n"), std::string::npos)
          << "first run went on too far\n" << records;
    }
    if (c.firstScreens) {
      const std::string screens = ReadFile(game.UserFolder() + "screens");
      EXPECT_NE(screens.find(c.firstScreens), std::string::npos) << screens;
    }
  }

  void ExpectSaved() {
    const std::string save = ReadFile(game.UserFolder() + "save.tbl");
    for (const std::string& part : GetParam().saved)
      EXPECT_NE(save.find(part), std::string::npos) << part << "\n" << save;
  }


  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

TEST_P(ProgressKept, TheLocationCanStillBeCompleted) {
  const ProgressCase& c = GetParam();
  const std::string folder = game.UserFolder();
  WriteFile(input, InputFile(c.first));
  if (c.end == ProgressRunEnd::kRunsOut) {
    ASSERT_EQ(game.Run(LastFrame(c.first), {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  } else {
    const pid_t pid = game.Start(100000, {{"HARROWMERE_INPUT", input}});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(game.WaitForHold(pid)) << game.Stderr();
    EXPECT_EQ(game.EndHeld(pid, c.end == ProgressRunEnd::kClose ? SIGTERM : SIGKILL),
              c.end == ProgressRunEnd::kClose ? 0 : 128 + SIGKILL)
        << game.Stderr();
    ExpectLocationReadyInTime();
    ExpectFirstRunGotThere();
    ExpectSaved();
    std::remove((folder + "records").c_str());
    std::remove((folder + "screens").c_str());
    WriteFile(input, InputFile(c.second));
    ASSERT_EQ(game.Run(LastFrame(c.second), {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  }
  ExpectLocationReadyInTime();
  if (c.end == ProgressRunEnd::kRunsOut) ExpectSaved();
  const std::string records = ReadFile(folder + "records");
  std::string missing;
  EXPECT_TRUE(InOrder(records, c.expected, &missing)) << "missing: " << missing << "\n"
                                                      << records;
  const std::string log = ReadFile(folder + "game.log");
  for (const std::string& line : c.logged)
    EXPECT_NE(log.find(folder + line), std::string::npos) << line << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(DemoLocation, ProgressKept, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
