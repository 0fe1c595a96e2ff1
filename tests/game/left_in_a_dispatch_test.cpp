// Content that leaves the current screen in the middle of a dispatch (a
// change asked for and the screen deleted, as a listener may): the rest of
// that dispatch, and of the location's walk over its items, finds no current
// screen; and a change asked for later to the screen deleted.
#include <gtest/gtest.h>

#include <string>

#include "game_scripts.h"
#include "gone_screens.h"

namespace {

const char kChangesUpToTheLocation[] =
    "g_splash_screens -> g_main_screen\n"
    "g_main_screen -> g_selector_screen\n"
    "g_selector_screen -> loc_demo\n";

// Appended to loc_demo.lua: the coins' landings and clicks noted
// ("landed coin_1"), heard after the demo's own listeners.
const char kCoinNotes[] = R"(
function Test_OnCoin(event, sender)
  Test_Note((event == "COIN_LANDED" and "landed " or "clicked ") .. sender)
end
for _, event in ipairs({ "COIN_LANDED", "COIN_CLICKED" }) do
  if not hge.is_event_listener_added(event, "Test_OnCoin") then
    hge.add_event_listener(event, "Test_OnCoin")
  end
end
)";

}  // namespace

// A listener heard before the location's own leaves it as a landing coin is
// heard (a change to the selector, the location deleted): the demo's
// listeners after it ask for the current screen, and learn the screen the
// change goes to. With two coins landing in one frame, the location's walk
// over its coins stops after the first: the second lands for no location.
// The selector comes in and takes clicks: its Location button builds the
// location anew and goes there.
TEST(GameLeftInADispatch, TheRestOfADispatchAndOfTheLocationsWalkFindsTheChangesScreen) {
  const struct {
    const char* form;
    const char* location;  // appended before the notes
    const char* clicks;
    const char* notes;
  } cases[] = {
      {"one coin", "", "200 click left 182 588\n", "clicked coin_1\nlanded coin_1\n"},
      // The second coin, slower coins, placed so that both land in one frame
      // (the second, clicked two frames later, walked first).
      {"two coins landing in one frame", R"(
loc_demo.coin_common_data.moving_speed = 100
table.insert(loc_demo.coins,
             { id = "coin_2", enable = true, sprite = "spr_coin", position = {36, 586}, layer = 2 })
)",
       "200 click left 182 588\n202 click left 68 618\n",
       "clicked coin_1\nclicked coin_2\nlanded coin_2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    GameRun game;
    const std::string scripts = game.GameFolder() + "assets/data/scripts/";
    AppendFile(game.FirstScript(), std::string(kScreenLog) + kTestNote);
    AppendFile(scripts + "screen_main.lua", R"(
function Early_OnLanded() hge.fade("g_selector_screen") hge.delete_screen_by_id("loc_demo") end
if not hge.is_event_listener_added("COIN_LANDED", "Early_OnLanded") then
  hge.add_event_listener("COIN_LANDED", "Early_OnLanded")
end
)");
    AppendFile(scripts + "loc_demo.lua", std::string(c.location) + kCoinNotes);
    const PlayedRun played = PlayToSnapshot(
        game, 300, std::string(kToTheLocation) + c.clicks + "260 click left 512 400\n");
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(LoggedError(played.log), "");
    EXPECT_EQ(played.notes, c.notes);
    EXPECT_EQ(played.screens, std::string(kChangesUpToTheLocation) +
                                  "loc_demo -> g_selector_screen\n"
                                  "g_selector_screen -> loc_demo\n");
  }
}

// Content deletes the selector while the player is on the location; Back
// then asks for a change to it. Not taken for a change to the next episode
// (which would end the game), it is dropped, told in the log, and the
// location stays and takes clicks.
TEST(GameLeftInADispatch, AChangeToAScreenDeletedIsDroppedAndThePageStays) {
  GameRun game;
  AppendFile(game.FirstScript(), std::string(kScreenLog) + kTestNote);
  AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", std::string(R"(
local test_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  test_in()
  hge.delete_screen_by_id("g_selector_screen")
end
)") + kCoinNotes);
  const PlayedRun played = PlayToSnapshot(
      game, 260, std::string(kToTheLocation) + "200 click left 160 730\n230 click left 182 588\n");
  EXPECT_EQ(played.status, 0) << played.stderrText;
  EXPECT_EQ(LoggedError(played.log), "");
  EXPECT_EQ(Count(played.log, "screen change to g_selector_screen: the screen was deleted; the "
                              "change is dropped\n"),
            1u);
  EXPECT_EQ(played.screens, std::string(kChangesUpToTheLocation) + "loc_demo -> g_selector_screen\n");
  EXPECT_EQ(played.notes, "clicked coin_1\nlanded coin_1\n");
}
