// The real program on content that pushes more onto the Lua stack than the
// room Lua keeps free: a scheduled call with thousands of params, a screen
// whose controls nest thousands deep. Both used to write past the end of the
// stack (a heap abort, SIGBUS or SIGSEGV, later or at once); the first now
// arrives whole, the second ends the game with one clear error.
#include <gtest/gtest.h>

#include <regex>

#include "game_run.h"

namespace {

// Once the menu is in, a call with 7,000 params (made in a coroutine, whose
// own stack takes them) is scheduled; it notes how many arrived and the last.
const char* const kManyParams = R"(
local many_params_fade_in = MainScreen_OnFadeIn
function MainScreen_OnFadeIn()
  many_params_fade_in()
  if many_params_sent then return end
  many_params_sent = true
  local params = {}
  for i = 1, 7000 do params[i] = i end
  coroutine.wrap(function() hge.schedule(0, "ManyParams_Arrived", unpack(params)) end)()
end
function ManyParams_Arrived(...)
  local count = select("#", ...)
  local file = io.open(hge.get_path_to_user_data() .. "many_params", "wb")
  file:write(count, " ", (select(count, ...)))
  file:close()
end
)";

// The main menu gains a control whose controls nest 3,000 deep.
const char* const kDeepControls = R"(
local top = { id = "deep_1", kind = "image" }
local at = top
for i = 2, 3000 do
  local control = { id = "deep_" .. i, kind = "image" }
  at.controls = { control }
  at = control
end
table.insert(g_main_screen.controls, top)
)";

std::string WithCppLinesAsN(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\.cpp\(\d+\))"), ".cpp(N)");
}

// The line of stderr that starts with "Exception: ", line numbers as (N).
std::string ExceptionLine(const std::string& stderrText) {
  const std::size_t at = stderrText.find("Exception: ");
  if (at == std::string::npos) return "<none>";
  return WithCppLinesAsN(stderrText.substr(at, stderrText.find('\n', at) - at));
}

TEST(GameHostileTables, AScheduledCallWith7000ParamsGetsThemAll) {
  GameRun game;
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", kManyParams);
  EXPECT_EQ(game.Run(200), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "many_params"), "7000 7000");
}

TEST(GameHostileTables, ControlsNested3000DeepEndTheGameWithOneClearError) {
  GameRun game;
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", kDeepControls);
  EXPECT_EQ(game.Run(60), 1) << game.Stderr();
  EXPECT_EQ(ExceptionLine(game.Stderr()),
            "Exception: src\\common.cpp(N):error loading screen "
            "\"assets/data/scripts/screen_main.lua\" course: "
            "src\\controls\\control_factory.cpp(N):problem loading control \"deep_1\" kind "
            "\"image\" course: src\\controls\\control_factory.cpp(N):controls nested deeper "
            "than 32 levels, in control \"deep_32\" on screen: g_main_screen.")
      << game.Stderr();
}

}  // namespace
