// The script functions of the mini-games, called from Lua.
#include <gtest/gtest.h>

#include "minigame/mini_game_fixture.h"
#include "support/crush_text.h"

namespace {

// Adds a helper that runs a Lua snippet under pcall and reads back its error.
class MiniGameFunctionsTest : public MiniGameTest {
 protected:
  // The error text of a protected call of `code`, "" when it succeeded.
  std::string ErrorOf(const std::string& code) {
    // The result goes through the global last_error because Run returns no value; success leaves
    // ''.
    Run("local ok, err = pcall(function() " + code + " end) last_error = ok and '' or err");
    lua_getglobal(L, "last_error");
    // The text is copied before the pop, because lua_tostring's pointer is only valid while the
    // value stays on the stack.
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

TEST_F(MiniGameFunctionsTest, TheFunctionsDriveTheCurrentMiniGameScreen) {
  // No mini-game screen is current yet, so every function must raise the same error.
  for (const char* call :
       {"hge.start_current_subgame()", "hge.start_current_subgame_appeare()",
        "hge.reload_mini_game_part()", "hge.set_current_game_part_index(1)",
        "hge.complete_mini_game_part()", "hge.mini_game_set_property('timeleft', 1)",
        "hge.mini_game_get_property('timeleft')"})
    EXPECT_NE(ErrorOf(call).find("Current screen is not MiniGame Screen."), std::string::npos)
        << call;

  LoadEvidence("{ " + Entry("note") + " }");
  // Part 1 is the search and part 2 the gun, with 1-based indices, so 0 and 3 are out of range.
  BuildWith(std::string(kSearchEntry) + ", " + kFireEntry);
  screen->Load(0.0f);
  Reports();
  EXPECT_NE(ErrorOf("hge.set_current_game_part_index(0)").find("Incorrect subgame minigame index"),
            std::string::npos);
  EXPECT_NE(ErrorOf("hge.set_current_game_part_index(3)").find("Incorrect subgame minigame index"),
            std::string::npos);
  // Far out of range either way: refused the same, with no overflow on the way.
  for (const char* index : {"-1e10", "-2147483648", "-1", "1e10", "2147483648"})
    EXPECT_EQ(WithoutLineNumbers(ErrorOf(std::string("hge.set_current_game_part_index(") +
                                         index + ")")),
              "src\\screens\\mini_game_screen(N):Incorrect subgame minigame index\n")
        << index;
  // Refused indices leave no sub-game current.
  EXPECT_EQ(screen->GetCurrentSubGame(), nullptr);
  EXPECT_NE(ErrorOf("hge.mini_game_get_property()").find("Nil value occure"), std::string::npos);
  // A timeleft of 4.5 reads back as 4.5 but is reported as 5. The first time report, 10, is the
  // search entry's round_time.
  Run(R"(
    hge.set_current_game_part_index(1)
    hge.start_current_subgame_appeare()
    hge.mini_game_set_property("appeared", 1)
    hge.start_current_subgame()
    hge.mini_game_set_property("timeleft", 4.5)
    left = hge.mini_game_get_property("timeleft")
    hge.complete_mini_game_part()
  )");
  EXPECT_DOUBLE_EQ(Number("left"), 4.5);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"change|1|search|0|", "started|1|search",
                                                 "appeared|1|search", "time|10", "time|5"}));
  // Five 0.1 s frames after completion let the safe finish opening.
  for (int i = 0; i < 5; ++i) Frame(0.1f);  // the safe opens
  EXPECT_TRUE(screen->GetCurrentSubGame()->IsFinished());
  Run(R"(
    hge.set_current_game_part_index(2)
    hge.mini_game_set_property("gun_pistols", 4)
    pistols = hge.mini_game_get_property("gun_pistols")
  )");
  // The pistol count is set and read on the gun part, index 2.
  EXPECT_DOUBLE_EQ(Number("pistols"), 4.0);
}

// A property's number becomes an int in the game (the seconds left it
// reports, the pistols it counts): beyond the int range it gives the range's
// nearest end, NaN gives 0.
TEST_F(MiniGameFunctionsTest, PropertiesBeyondTheIntRangeGiveItsEnds) {
  LoadEvidence("{ " + Entry("note") + " }");
  BuildWith(std::string(kSearchEntry) + ", " + kFireEntry);
  screen->Load(0.0f);
  Run(R"(
    hge.set_current_game_part_index(1)
    hge.start_current_subgame_appeare()
    hge.mini_game_set_property("appeared", 1)
    hge.start_current_subgame()
  )");
  const struct {
    const char* value;
    const char* whole;  // the int the game makes of it
  } cases[] = {
      {"2147483648", "2147483647"}, {"1e300", "2147483647"}, {"-2147483649", "-2147483648"},
      {"-1/0", "-2147483648"},      {"0/0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // timeleft is reset to 5 and the reports are drained, so each case is compared on its own
    // single report.
    Run("hge.set_current_game_part_index(1) hge.mini_game_set_property('timeleft', 5)");
    Reports();
    EXPECT_EQ(ErrorOf(std::string("hge.mini_game_set_property('timeleft', ") + c.value + ")"), "");
    EXPECT_EQ(Reports(), std::vector<std::string>{std::string("time|") + c.whole});
    // The same value is then tried as the pistol count on the gun part.
    Run("hge.set_current_game_part_index(2)");
    Reports();
    EXPECT_EQ(ErrorOf(std::string("hge.mini_game_set_property('gun_pistols', ") + c.value + ")"),
              "");
    EXPECT_EQ(Reports(), std::vector<std::string>{std::string("pistols|") + c.whole});
  }
}

TEST_F(MiniGameFunctionsTest, LoadScreenBuildsAMiniGameScreen) {
  const std::string path = folder.Write("mg2.lua", "mg2 = { sub_games = { } }\n");
  // Loading with the 'minigame' type must register the screen under its table name.
  Run("hge.load_screen('" + path + "', 'mg2', 'minigame') loaded = hge.is_loaded_screen('mg2')");
  lua_getglobal(L, "loaded");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
}

}  // namespace
