// Screen changes asked for close together in the real program: the game ends
// where the latest one leads, and the change hook hears only the changes
// that happen.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Appended to screen_main.lua: the first time the menu comes in, a moment
// later one handler opens two of its screens, one after the other.
std::string OpenTwoAtOnce(const std::string& first, const std::string& second) {
  return CallOnTheMenu("Test_OpenTwo") + R"(
function Test_OpenTwo()
  MainScreen_Open(")" + first + R"(")
  MainScreen_Open(")" + second + R"(")
end
)";
}

// Appended to a screen's script: each time the screen is loaded, its id is
// added to the user folder's file "loaded".
std::string NoteLoads(const std::string& fadeIn) {
  return "local test_loaded = " + fadeIn + "\nfunction " + fadeIn + R"((...)
  local file = io.open(hge.get_path_to_user_data() .. "loaded", "ab")
  file:write(hge.get_current_screen_id(), "\n")
  file:close()
  return test_loaded(...)
end
)";
}

// The lines of the change log from the main menu on.
std::string ChangesFromTheMenu(const std::string& screens) {
  const std::string mark = "-> g_main_screen\n";
  const std::size_t at = screens.find(mark);
  return at == std::string::npos ? screens : screens.substr(at + mark.size());
}

}  // namespace

TEST(GameScreenChanges, TwoOpenedInOneHandlerEndOnTheLater) {
  const struct {
    const char* first;
    const char* second;
    const char* changes;
    const char* loaded;
  } cases[] = {
      {"play", "options",
       "g_main_screen -> g_selector_screen\ng_selector_screen -> g_options_screen\n",
       "g_selector_screen\ng_options_screen\n"},
      {"options", "play",
       "g_main_screen -> g_options_screen\ng_options_screen -> g_selector_screen\n",
       "g_options_screen\ng_selector_screen\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    GameRun game;
    const std::string scripts = game.GameFolder() + "assets/data/scripts/";
    AppendFile(game.FirstScript(), kScreenLog);
    AppendFile(scripts + "screen_main.lua", OpenTwoAtOnce(c.first, c.second));
    AppendFile(scripts + "screen_selector.lua", NoteLoads("SelectorScreen_OnFadeIn"));
    AppendFile(scripts + "screen_options.lua", NoteLoads("OptionsScreen_OnFadeIn"));
    ASSERT_EQ(game.Run(200), 0) << game.Stderr();
    EXPECT_EQ(ChangesFromTheMenu(ReadFile(game.UserFolder() + "screens")), c.changes);
    // The last screen loaded is the one the game stays on.
    EXPECT_EQ(ReadFile(game.UserFolder() + "loaded"), c.loaded);
  }
}
