// The real program on content whose numbers are too large for a float's
// steps: a curve motion through a point 2e8 px away, and an animation of a
// billion frames a second, in the resource script and as the cursor. Each
// used to hang its frame for good (a step added to a float that no longer
// changed it); the menu now goes on.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Appended to screen_main.lua: Test_StillRuns notes where the title stands.
const char kStillRunsNote[] = R"(
function Test_StillRuns()
  local x, y = hge.control_get_position("main_title")
  local file = io.open(hge.get_path_to_user_data() .. "still_runs", "wb")
  file:write(x, " ", y)
  file:close()
end
)";

// Sends the title along a curve out to x = 2e8 and back, at 100 px a second.
const char kFarCurve[] = R"(
function Test_FarCurve()
  hge.control_move_to{ control_id = "main_title", type_of_motion = "curve",
                       points = { {384, 40}, {200000000, 40}, {384, 60} }, speed = 100 }
  hge.schedule(1000, "Test_StillRuns")
end
)";

struct FloatStepCase {
  const char* name;
  const char* file;  // under assets/, edited as below ("" for none)
  const char* from;
  const char* to;
  const char* menu;  // the script function CallOnTheMenu calls
  bool titleMoves;
};

const FloatStepCase kFloatStepCases[] = {
    {"CurveThroughAFarPoint", "", "", "", "Test_FarCurve", true},
    {"ResourceAnimationAt1e9Fps", "data/res/static.res", "frames = 8\n  fps = 12\n",
     "frames = 8\n  fps = 1000000000\n", "Test_StillRuns", false},
    {"CursorAt1e9Fps", "data/scripts/system/sys_cursor.lua", "fps = 12,", "fps = 1000000000,",
     "Test_StillRuns", false},
};

void PrintTo(const FloatStepCase& c, std::ostream* os) { *os << c.name; }

class GameFloatSteps : public ::testing::TestWithParam<FloatStepCase> {};

INSTANTIATE_TEST_SUITE_P(Content, GameFloatSteps, ::testing::ValuesIn(kFloatStepCases),
                         [](const ::testing::TestParamInfo<FloatStepCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_P(GameFloatSteps, TheMenuRunsOn) {
  const FloatStepCase& c = GetParam();
  GameRun game;
  if (*c.file) {
    const std::string path = game.GameFolder() + "assets/" + c.file;
    const std::string text = ReadFile(path);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    WriteFile(path, std::string(text).replace(at, std::string(c.from).size(), c.to));
  }
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
             kStillRunsNote + std::string(kFarCurve) + CallOnTheMenu(c.menu));
  const pid_t pid = game.Start(110);
  ASSERT_GT(pid, 0);
  // Only a hung game reaches this limit: it is stopped and fails here.
  ASSERT_EQ(game.WaitAtMost(pid, 240.0), 0) << game.Stderr();
  std::istringstream note(ReadFile(game.UserFolder() + "still_runs"));
  float x = 0, y = 0;
  ASSERT_TRUE(note >> x >> y) << note.str();
  SCOPED_TRACE("title at " + note.str());
  if (c.titleMoves) {
    // A second along the curve at 100 px a second, heading out.
    EXPECT_GT(x, 440.0f);
    EXPECT_LT(x, 540.0f);
    EXPECT_NEAR(y, 40.0f, 2.0f);
  } else {
    EXPECT_EQ(x, 384.0f);
    EXPECT_EQ(y, 40.0f);
  }
}

}  // namespace
