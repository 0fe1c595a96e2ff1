// The demo location's bandit, once caught, stays caught: it does not come
// out again when the location is built again (Names after Pictures) or
// entered again, nor after a restart, also when the game ended right after
// the catch (the window closed, or the process killed with no save of the
// test's own).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Added to the location's script: each catch.
const char kCatchNotes[] = R"(
function Test_BanditCaught()
  local file = io.open(hge.get_path_to_user_data() .. "caught", "ab")
  file:write("caught\n")
  file:close()
end
if not hge.is_event_listener_added("BANDIT_SHOT", "Test_BanditCaught") then
  hge.add_event_listener("BANDIT_SHOT", "Test_BanditCaught")
end
)";

// Frames of 0.1 s: Play, then the selector's Location (in at about 125,
// taking clicks from about 138). The bandit looks in at the window from
// about 142 for three seconds and comes again 1.5 s after he has gone: a
// round of about 5.3 s. Caught at 160.
const char kPlayThenLocation[] = "90 click left 512 440\n120 click left 512 400\n";
const char kCatch[] = "160 click left 364 270\n";
constexpr int kRound = 60;

// The player clicks where the bandit shows, every half second for a whole
// round of his from `from` on: were he out, a click would catch him.
std::string ClicksAtTheWindow(int from) {
  std::string steps;
  for (int frame = from; frame <= from + kRound; frame += 5)
    steps += std::to_string(frame) + " click left 364 270\n";
  return steps;
}

enum class BanditRunEnd { kRunsOn, kClose, kKill };

struct BanditCase {
  const char* name;
  std::string after;  // steps after the catch, in the same run
  BanditRunEnd end;            // how the run with the catch ends
  int watchFrom;      // when the clicks at the window start (in the run after a restart)
  const char* screens = nullptr;  // how the screen log of a run that goes on ends
};

void PrintTo(const BanditCase& c, std::ostream* out) { *out << c.name; }

const BanditCase kBanditCases[] = {
    // Pictures, then Names: the location fades to black and is built again,
    // taking clicks from about 197.
    {"BuiltAgainWithNames", "170 click left 959 35\n180 click left 959 35\n", BanditRunEnd::kRunsOn, 200,
     "g_selector_screen -> loc_demo\nloc_demo -> g_build_again_screen\n"
     "g_build_again_screen -> loc_demo\n"},
    // Back to the selector, then Location again (taking clicks from about
    // 213).
    {"EnteredAgain", "170 click left 162 730\n200 click left 512 400\n", BanditRunEnd::kRunsOn, 215,
     "loc_demo -> g_selector_screen\ng_selector_screen -> loc_demo\n"},
    // Ended in the frame after the catch; started again and the location
    // entered.
    {"ClosedRightAfter", "161 key F9\n", BanditRunEnd::kClose, 140},
    {"KilledRightAfter", "161 key F9\n", BanditRunEnd::kKill, 140},
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class BanditKept : public ::testing::TestWithParam<BanditCase> {
 protected:
  BanditKept() {
    AppendFile(game.FirstScript(), kScreenLog);
    AppendFile(game.FirstScript(), kHoldOnF9);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", kCatchNotes);
  }

  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

TEST_P(BanditKept, ACaughtBanditDoesNotComeBack) {
  const BanditCase& c = GetParam();
  const std::string folder = game.UserFolder();
  const std::string caught = folder + "caught";
  const std::string watch = ClicksAtTheWindow(c.watchFrom);
  const int watched = c.watchFrom + kRound + 2;
  const std::string steps = std::string(kPlayThenLocation) + kCatch + c.after;
  if (c.end == BanditRunEnd::kRunsOn) {
    WriteFile(input, steps + watch);
    ASSERT_EQ(game.Run(watched, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    EXPECT_EQ(ReadFile(caught), "caught\n");
    const std::string screens = ReadFile(folder + "screens");
    EXPECT_TRUE(EndsWith(screens, c.screens)) << screens;
    return;
  }

  WriteFile(input, steps);
  const pid_t pid = game.Start(100000, {{"HARROWMERE_INPUT", input}});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(game.WaitForHold(pid)) << game.Stderr();
  EXPECT_EQ(ReadFile(caught), "caught\n");
  EXPECT_EQ(game.EndHeld(pid, c.end == BanditRunEnd::kClose ? SIGTERM : SIGKILL),
            c.end == BanditRunEnd::kClose ? 0 : 128 + SIGKILL)
      << game.Stderr();
  EXPECT_NE(ReadFile(folder + "save.tbl").find("[\"loc_demo_bandit_caught\"] = true"),
            std::string::npos);

  // Started again: the clicks at the window catch nobody.
  std::remove(caught.c_str());
  WriteFile(input, std::string(kPlayThenLocation) + watch);
  ASSERT_EQ(game.Run(watched, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
  EXPECT_FALSE(Exists(caught));
}

INSTANTIATE_TEST_SUITE_P(DemoLocation, BanditKept, ::testing::ValuesIn(kBanditCases),
                         [](const ::testing::TestParamInfo<BanditCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
