// A location without marks, entered after one whose marks shift its field:
// its cup's piece is where its table puts it, in the running game.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Added to the demo location's script: the demo location shifts its field by
// its marks' offset; loc_plain is the same location without marks (and so
// without a marks table). A moment after the demo location first comes in,
// loc_plain comes in in its place. The field clicks are noted with the
// screen they were made on.
const std::string kPlainAfterShifted = R"(
local function note(text)
  local file = io.open(hge.get_path_to_user_data() .. "location", "ab")
  file:write(hge.get_current_screen_id(), " ", text, "\n")
  file:close()
end
)" + std::string(kLocationHandlerNotes) + R"(
loc_demo.mark_common_data.field_offset = {40, 0}
loc_plain = {}
for key, value in pairs(loc_demo) do loc_plain[key] = value end
loc_plain.mark_common_data, loc_plain.marks = nil, nil
local fade_in = Loc_OnFadeIn
function Loc_OnFadeIn(...)
  fade_in(...)
  if hge.get_current_screen_id() == "loc_demo" and not test_to_plain then
    test_to_plain = true
    hge.schedule(300, "Test_ToPlain")
  end
end
function Test_ToPlain()
  hge.load_screen("assets/data/scripts/loc_demo.lua", "loc_plain", "location")
  hge.fade("loc_plain")
end
)";

// Frames of 0.1 s: Play, then the selector's Location (in at about 125);
// loc_plain is in at about 150. Then a click on the cup's piece, 32 px inside
// its table spot (548, 248): 8 px left of it, were it shifted as the demo
// location's field is.
const char kPlainAfterShiftedInput[] =
    "90 click left 512 440\n"
    "120 click left 512 400\n"
    "190 click left 580 270\n";

TEST(LocationStartValuesGame, APlainLocationAfterAShiftedOneHasItsPieceAtItsSpot) {
  GameRun game;
  AppendFile(game.FirstScript(), kScreenLog);
  AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", kPlainAfterShifted);
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, kPlainAfterShiftedInput);
  ASSERT_EQ(game.Run(200, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
            "g_splash_screens -> g_main_screen\ng_main_screen -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\nloc_demo -> loc_plain\n");
  EXPECT_EQ(ReadFile(game.UserFolder() + "location"), "loc_plain field true 580 270 piece\n");
}

}  // namespace
