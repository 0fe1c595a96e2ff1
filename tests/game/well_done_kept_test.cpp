// The demo location's "well done" dialog is the player's until answered: a
// game ended between the last find and the dialog, or while it shows (the
// window closed, or the process killed with no save of the test's own),
// shows it on the next entry; once answered it does not come again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Added to the location's script: each time the dialog shows.
const char kDialogNotes[] = R"(
function Test_WellDoneShown()
  local file = io.open(hge.get_path_to_user_data() .. "dialog", "ab")
  file:write("well done shown at ", string.format("%.1f", hge.clock()), "\n")
  file:close()
end
hge.add_event_listener("LOC_DEMO_WELL_DONE", "Test_WellDoneShown")
)";

// Frames of 0.1 s: Play, then the selector's Location (in at about 125);
// the cup, the key, the key onto the box, the gem in it. The location is
// complete at about frame 233, the dialog is asked for 1.5 s later and has
// faded in by about 255.
const char kToTheLastFind[] = R"(90 click left 512 440
120 click left 512 400
150 click left 580 270
155 click left 732 532
190 click left 860 705
195 click left 350 440
215 click left 350 450
)";
constexpr int kBeforeTheDialog = 240;
constexpr int kWhileItShows = 260;

// A later start: Play, then Location; the dialog comes a second after the
// location (if it is due); Stay here answers it.
const char kEnter[] = "90 click left 512 440\n120 click left 512 400\n";
const char kStayHereClick[] = "160 click left 602 400\n";
constexpr int kEntered = 170;

enum class WellDoneRunEnd { kClose, kKill };

struct WellDoneCase {
  const char* name;
  int holdFrame;
  WellDoneRunEnd end;
};

// Ended between the last find and the dialog, or while it shows.
const WellDoneCase kWellDoneCases[] = {
    {"ClosedBeforeTheDialog", kBeforeTheDialog, WellDoneRunEnd::kClose},
    {"ClosedWhileItShows", kWhileItShows, WellDoneRunEnd::kClose},
    {"KilledBeforeTheDialog", kBeforeTheDialog, WellDoneRunEnd::kKill},
    {"KilledWhileItShows", kWhileItShows, WellDoneRunEnd::kKill},
};

class WellDoneKept : public ::testing::TestWithParam<WellDoneCase> {
 protected:
  WellDoneKept() {
    AppendFile(game.FirstScript(), kHoldOnF9);
    AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", kDialogNotes);
  }


  // A start that enters the location with the input; the dialog's notes of
  // this run.
  std::string Enter(const std::string& steps) {
    std::remove((game.UserFolder() + "dialog").c_str());
    WriteFile(input, steps);
    EXPECT_EQ(game.Run(kEntered, {{"HARROWMERE_INPUT", input}}), 0) << game.Stderr();
    return ReadFile(game.UserFolder() + "dialog");
  }

  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

void PrintTo(const WellDoneCase& c, std::ostream* out) { *out << c.name; }

TEST_P(WellDoneKept, TheDialogComesOnTheNextEntryUntilAnswered) {
  const WellDoneCase& c = GetParam();
  const std::string folder = game.UserFolder();
  WriteFile(input, std::string(kToTheLastFind) + std::to_string(c.holdFrame) + " key F9\n");
  const pid_t pid = game.Start(100000, {{"HARROWMERE_INPUT", input}});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(game.WaitForHold(pid)) << game.Stderr();
  // Where the first run was: the dialog not yet asked for, or shown.
  const std::string first = ReadFile(folder + "dialog");
  EXPECT_EQ(first.empty(), c.holdFrame == kBeforeTheDialog) << first;
  EXPECT_EQ(game.EndHeld(pid, c.end == WellDoneRunEnd::kClose ? SIGTERM : SIGKILL),
            c.end == WellDoneRunEnd::kClose ? 0 : 128 + SIGKILL)
      << game.Stderr();

  // Entered again: the dialog comes a second after the location; answered,
  // it stays away on the next entries, also after a restart.
  const std::string again = Enter(std::string(kEnter) + kStayHereClick);
  EXPECT_EQ(again.rfind("well done shown at ", 0), 0u) << again;
  EXPECT_EQ(Count(again, "well done shown"), 1u) << again;
  EXPECT_EQ(Enter(kEnter), "");
  EXPECT_NE(ReadFile(folder + "save.tbl").find("[\"loc_demo_done\"] = true"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DemoLocation, WellDoneKept, ::testing::ValuesIn(kWellDoneCases),
                         [](const ::testing::TestParamInfo<WellDoneCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
