// What outlives the location whose set it came from: the bag's entries and
// their settings, the usable items' "hand" cursor and an entry held on the
// cursor keep their pictures after that location's group is freed (or the
// set switched) and the location deleted; a later location's own hand is the
// one shown over its items. The sanitizer build runs these too: nothing is
// drawn from freed memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "game_run.h"
#include "game_scripts.h"
#include "played_run.h"

// Named as well: the unity build compiles several test files as one unit.
namespace bag_and_cursor_pictures {
namespace {

// Pictures in the demo location's group, each on a texture of its own (a
// copy of the meadow picture, 48 x 48: a purple sky over green grass), so
// that nothing else keeps it: the demo location's bag as laid out again
// below, and the second location's backdrop, box, hand cursor and bag.
const char kPictures[] = R"(
Texture bag_back_texture { filename = "assets/images/locations/bag_back.png" resgroup = 1 }
Texture bag_key_texture { filename = "assets/images/locations/bag_key.png" resgroup = 1 }
Texture two_scene { filename = "assets/images/locations/scene.png" resgroup = 1 }
Texture two_box_texture { filename = "assets/images/locations/two_box.png" resgroup = 1 }
Texture two_gears_texture { filename = "assets/images/locations/two_gears.png" resgroup = 1 }
Texture two_bag_texture { filename = "assets/images/locations/two_bag.png" resgroup = 1 }
Sprite bag_back { texture = bag_back_texture rect = 0, 0, 48, 48 resgroup = 1 }
Sprite bag_key { texture = bag_key_texture rect = 0, 0, 24, 24 resgroup = 1 }
Sprite two_back { texture = two_scene rect = 0, 0, 1024, 768 resgroup = 1 }
Sprite two_box_lit { texture = two_box_texture rect = 0, 0, 48, 48 resgroup = 1 }
Animation two_box { texture = two_box_texture rect = 0, 0, 48, 48 frames = 1 resgroup = 1 }
Animation two_gears { texture = two_gears_texture rect = 0, 0, 48, 48 frames = 1 resgroup = 1 }
Sprite two_bag { texture = two_bag_texture rect = 0, 0, 48, 48 resgroup = 1 }
)";
const char* const kPictureFiles[] = {"bag_back", "bag_key", "two_box", "two_gears", "two_bag"};

// Appended to loc_demo.lua: its bag laid out as it is built, with the
// pictures above.
const char kDemoBag[] = R"(
hge.load_interactive_items_common({ position_columns_pairs = { {830, 680}, {920, 680} },
                                    back_sprite = "bag_back" })
hge.load_interactive_items({ { id = "key", contur_sprite = "bag_key", founded_sprite = "bag_key",
                               with_mouse_sprite = "bag_key", loc_id = "loc_demo" } })
)";

// The second location's script: it sets its own bag settings (and, with
// `entries`, lays out the bag's entries again), and has one usable item (a
// box at 400, 300) with its own hand cursor. A moment after it comes in it
// goes back to the selector, unless the test keeps it there.
std::string SecondLocation(bool entries) {
  return R"(
hge.load_interactive_items_common({ position_columns_pairs = { {830, 680}, {920, 680} },
                                    back_sprite = "two_bag" })
)" + std::string(entries ? R"(
hge.load_interactive_items({ { id = "key", contur_sprite = "two_bag", founded_sprite = "two_bag",
                               with_mouse_sprite = "two_bag", loc_id = "loc_two" } })
)"
                         : "") +
         R"(
loc_two = {
  background = { sprite = "two_back", position = {0, 0} },
  on_fade_in = "LocTwo_OnFadeIn",
  usable_items_common_data = { gears_for_cursor_anim = "two_gears" },
  usable_items = { { id = "ui_two", interact_on_id = "key", position = {400, 300}, layer = 1,
                     front_anim = "two_box", highlight = "two_box_lit" } },
  controls = { { id = "two_scene", kind = "post_render", rect = {0, 0, 1024, 768} } },
}
function LocTwo_OnFadeIn()
  Test_Note("in loc_two")
  if not test_stay_in_two then hge.schedule(100, "Test_LeaveTwo") end
end
function Test_LeaveTwo() hge.fade("g_selector_screen") end
)";
}

// Appended to screen_selector.lua: the selector leads by itself to the demo
// location, then to the second one, then (its third entry) runs `gone`
// (what lets the second location go), then `then` (Lua).
std::string SelectorSteps(const std::string& gone, const std::string& then) {
  return R"(
test_selector_entries = 0
local test_selector_in = SelectorScreen_OnFadeIn
function SelectorScreen_OnFadeIn()
  test_selector_in()
  test_selector_entries = test_selector_entries + 1
  if test_selector_entries <= 3 then hge.schedule(100, "Test_Step" .. test_selector_entries) end
end
function Test_Step1() SelectorScreen_OnLocation("selector_location", false) end
function Test_Step2()
  hge.load_screen("assets/data/scripts/loc_two.lua", "loc_two", "location")
  hge.fade("loc_two")
end
function Test_Step3()
  )" + gone + R"(
  Test_Note("loc_two loaded: " .. tostring(hge.is_loaded_screen("loc_two")))
  )" + then + R"(
end
)";
}

// Appended to loc_demo.lua: on its first visit it goes back to the selector a
// moment after it comes in.
const char kDemoLocationLeavesOnce[] = R"(
local test_demo_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  test_demo_in()
  Test_Note("in loc_demo")
  test_demo_visits = (test_demo_visits or 0) + 1
  if test_demo_visits == 1 then hge.schedule(100, "Test_LeaveDemo") end
end
function Test_LeaveDemo() hge.fade("g_selector_screen") end
)";

// The key found, in the bag from the start: its slot shows the back picture.
const char kKeyInTheBag[] =
    "g_user_data = { intro_seen = true, [\"\"] = { interactive_items = { key = \"founded\" } } }\n";

struct Scenario {
  // Appended to loc_demo.lua.
  std::string demo;
  // Whether the second location lays out the bag's entries again.
  bool secondLaysOutEntries = false;
  // Appended to the first script.
  std::string first;
  // On the selector's third entry: what lets the second location go, then
  // what follows.
  std::string gone;
  std::string then;
  // Input after Play (frame 90); the snapshot is of the last frame, 300.
  std::string input;
};

PlayedRun Play(const Scenario& scenario) {
  GameRun game;
  WriteFile(game.UserFolder() + "save.tbl", kKeyInTheBag);
  const std::string assets = game.GameFolder() + "assets/";
  for (const char* file : kPictureFiles)
    std::filesystem::copy_file(assets + "images/locations/meadow.png",
                               assets + "images/locations/" + file + ".png");
  AppendFile(assets + "data/res/dynamic.res", kPictures);
  std::filesystem::copy_file(assets + "data/res/dynamic.res",
                             assets + "data/res/dynamic_copy.res");
  const std::string scripts = assets + "data/scripts/";
  WriteFile(scripts + "loc_two.lua", SecondLocation(scenario.secondLaysOutEntries));
  AppendFile(game.FirstScript(), kTestNote + scenario.first);
  AppendFile(scripts + "screen_selector.lua", SelectorSteps(scenario.gone, scenario.then));
  AppendFile(scripts + "loc_demo.lua", kDemoLocationLeavesOnce + scenario.demo);
  return PlayToSnapshot(game, 300, "90 click left 512 440\n" + scenario.input);
}

struct Box {
  int x1, y1, x2, y2;
};

int Differing(const Picture& a, const Picture& b, const Box& box) {
  return CountDiffering(a, b, box.x1, box.y1, box.x2, box.y2);
}

// The meadow picture's grass, then its sky at the top.
int MeadowPixels(const Picture& picture, const Box& box) {
  return CountNear(picture, box.x1, box.y1, box.x2, box.y2, 0x2E5A2A, 24) +
         CountNear(picture, box.x1, box.y1, box.x2, box.y2, 0x2C2058, 24);
}

void ExpectClean(const PlayedRun& played) {
  EXPECT_EQ(played.status, 0) << played.stderrText;
  EXPECT_EQ(played.stderrText.find("AddressSanitizer"), std::string::npos) << played.stderrText;
  EXPECT_EQ(played.log.find("unknown texture"), std::string::npos) << played.log;
}

const char kFreeGroup[] = "hge.free_res_group(1)";
const char kSwitch[] = R"(hge.switch_resources("assets/data/res/dynamic_copy.res"))";
const char kDelete[] = R"(hge.delete_screen_by_id("loc_two"))";

struct Case {
  const char* name;
  Scenario scenario;
  // Where the picture that must stay is drawn.
  Box box;
};

// The demo location's key held on the cursor from its first visit on.
const char kDemoHoldsTheKey[] = R"(
local test_attach_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  test_attach_in()
  if test_demo_visits == 1 then hge.cursor_attach_interactive_item("key") end
end
)";

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class GameBagAndCursorPictures : public testing::TestWithParam<Case> {};

TEST_P(GameBagAndCursorPictures, WhatALocationGaveTheBagAndTheCursorOutlivesIt) {
  const Case& c = GetParam();
  // The same with the second location kept, and its set with it.
  const PlayedRun kept = Play(c.scenario);
  ExpectClean(kept);
  ASSERT_EQ(kept.picture.width, 1024);
  ASSERT_NE(kept.notes.find("loc_two loaded: true"), std::string::npos) << kept.notes;
  EXPECT_GT(MeadowPixels(kept.picture, c.box), 400);
  for (const char* drop : {kFreeGroup, kSwitch}) {
    SCOPED_TRACE(drop);
    Scenario scenario = c.scenario;
    scenario.gone = std::string(drop) + "\n  " + kDelete;
    const PlayedRun played = Play(scenario);
    ExpectClean(played);
    EXPECT_NE(played.notes.find("loc_two loaded: false"), std::string::npos) << played.notes;
    EXPECT_EQ(played.picture.width, 1024);
    if (played.picture.width != 1024) continue;
    EXPECT_EQ(Differing(played.picture, kept.picture, c.box), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GameBagAndCursorPictures,
    testing::Values(
        // The demo location's bag, laid out as it is built; the second
        // location sets the bag's settings anew. Back in the demo location
        // (kept loaded), the key's slot shows its back picture around the key.
        Case{"Bag",
             {kDemoBag, false, "", "", R"(SelectorScreen_OnLocation("selector_location", false))",
              ""},
             {812, 680, 1024, 768}},
        // The second location's hand cursor, chosen on the selector, the
        // mouse away from its controls.
        Case{"HandCursor",
             {"", false, "", "", R"(hge.cursor_select("hand"))", "250 move 700 620\n"},
             {640, 560, 760, 680}},
        // The demo location's key held on the cursor; the second location
        // lays the bag out again.
        Case{"HeldEntry",
             {std::string(kDemoBag) + kDemoHoldsTheKey, true, "", "", "", "250 move 700 620\n"},
             {640, 560, 760, 680}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Over the second location's box its own hand shows, whatever hand the demo
// location had.
TEST(GameLaterHandCursor, ALaterLocationsOwnHandCursorIsShownOverItsItems) {
  Scenario scenario;
  scenario.first = "test_stay_in_two = true\n";
  scenario.input = "250 move 424 324\n";
  const Box cursor = {360, 260, 500, 400};
  const PlayedRun own = Play(scenario);
  ExpectClean(own);
  ASSERT_EQ(own.picture.width, 1024);
  // The hand, 48 x 48 from the mouse, beyond the box's right edge.
  EXPECT_GT(MeadowPixels(own.picture, {448, 324, 472, 372}), 300);
  scenario.demo = R"(loc_demo.usable_items_common_data.gears_for_cursor_anim = "coin_spin")";
  const PlayedRun after = Play(scenario);
  ExpectClean(after);
  ASSERT_EQ(after.picture.width, 1024);
  EXPECT_NE(after.notes.find("in loc_two"), std::string::npos) << after.notes;
  EXPECT_EQ(Differing(after.picture, own.picture, cursor), 0);
}

}  // namespace
}  // namespace bag_and_cursor_pictures
