// A location kept loaded, as the demo keeps it, visited again and again
// while the resource set is switched between two copies of its script: each
// visit fetches its pictures from a set that is new to it, and what it let go
// of goes, so the peak memory stays where the first visits left it. The same
// when the location reads its tables afresh on every entry (marathon), and
// with a handler that switches and frees every frame. The sanitizer build
// runs these too, for what is drawn from freed memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game_run.h"
#include "game_scripts.h"
#include "peak_memory.h"

// Named as well: the unity build compiles several test files as one unit.
namespace kept_location_memory {
namespace {

// The visit whose peak is the base line, and the last one.
constexpr int kBaseVisit = 5;
constexpr int kVisits = 60;

// Appended to a first script: the set switched to the other copy of its
// script.
const char kSwitchSet[] = R"lua(
function Test_SwitchSet()
  test_copy = not test_copy
  hge.switch_resources(test_copy and "assets/data/res/dynamic_copy.res"
                       or "assets/data/res/dynamic.res")
end
)lua";

// Appended to screen_selector.lua: a moment after the selector comes in, the
// location (loaded the first time only) comes in again; the peak is noted at
// the base visit and after the last, then the game closes. `last` is a Lua
// expression: whether the run is over.
std::string SelectorVisits(const std::string& last) {
  return R"lua(
test_visit = 0
local test_selector_in = SelectorScreen_OnFadeIn
function SelectorScreen_OnFadeIn()
  test_selector_in()
  if Test_OnSelector then Test_OnSelector() end
  hge.schedule(100, "Test_Visit")
end
function Test_Visit()
  if test_visit == )lua" + std::to_string(kBaseVisit) + R"lua( then
    Test_Note("base " .. Test_PeakKiB())
  end
  if )lua" + last + R"lua( then
    Test_Note("visits " .. test_visit)
    Test_Note("last " .. Test_PeakKiB())
    hge.close_window(true)
    return
  end
  test_visit = test_visit + 1
  if not hge.is_loaded_screen("loc_demo") then
    hge.load_screen("assets/data/scripts/loc_demo.lua", "loc_demo", "location")
  end
  hge.fade("loc_demo")
end
)lua";
}

// Appended to loc_demo.lua: a moment after the location comes in it is left
// for the selector, after `leave` (Lua).
std::string LeaveTheLocation(const std::string& leave) {
  return R"(
local test_location_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  test_location_in()
  hge.schedule(100, "Test_Leave")
end
function Test_Leave()
  )" + leave + R"(
  hge.fade("g_selector_screen")
end
)";
}

// Appended to a first script: from the selector's first entry on, every frame
// the set is switched and group 1 freed.
const char kChurnEveryFrame[] = R"(
function Test_Churn()
  Test_SwitchSet()
  hge.free_res_group(1)
  hge.schedule(0, "Test_Churn")
end
function Test_OnSelector()
  if test_churning then return end
  test_churning = true
  Test_Churn()
end
)";

struct Peaks {
  int status = -1;
  int visits = 0;
  long base = 0;
  long last = 0;
  std::string notes;
  std::string screens;
};

Peaks Visit(GameRun& game, const std::string& firstScript, const std::string& last,
            const std::string& leave, int frames) {
  const std::string res = game.GameFolder() + "assets/data/res/";
  std::filesystem::copy_file(res + "dynamic.res", res + "dynamic_copy.res");
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  AppendFile(game.FirstScript(),
             std::string(kTestNote) + kPeakMemory + kSwitchSet + kScreenLog + firstScript);
  AppendFile(scripts + "screen_main.lua", ClickOnTheMenu("play"));
  AppendFile(scripts + "screen_selector.lua", SelectorVisits(last));
  AppendFile(scripts + "loc_demo.lua", LeaveTheLocation(leave));
  Peaks peaks;
  peaks.status = game.Run(frames, {{"ASAN_OPTIONS", ShortQuarantineAsanOptions()}});
  peaks.notes = ReadFile(game.UserFolder() + "notes");
  peaks.screens = ReadFile(game.UserFolder() + "screens");
  std::istringstream notes(peaks.notes);
  std::string word;
  if (notes >> word && word == "base") notes >> peaks.base;
  if (notes >> word && word == "visits") notes >> peaks.visits;
  if (notes >> word && word == "last") notes >> peaks.last;
  return peaks;
}

// The allocators and the graphics driver settle within a few pictures of a
// few MiB; what one visit fetched, kept for the rest of the run, would be
// more than 2 MiB a visit.
void ExpectFlat(const Peaks& peaks) {
  ASSERT_GT(peaks.base, 0) << peaks.notes;
  ASSERT_GT(peaks.last, 0) << peaks.notes;
  EXPECT_LT(peaks.last - peaks.base, 32 * 1024) << peaks.notes;
}

class GameKeptLocationMemory : public testing::TestWithParam<const char*> {};

// The save data's game mode: a normal location reads its tables once, a
// marathon location on every entry.
TEST_P(GameKeptLocationMemory, VisitsLeftWithASwitchOfTheSetKeepThePeakFlat) {
  GameRun game;
  WriteFile(game.UserFolder() + "save.tbl",
            "g_user_data = { intro_seen = true, game_mode = \"" + std::string(GetParam()) +
                "\" }\n");
  const Peaks peaks = Visit(game, "", "test_visit == " + std::to_string(kVisits),
                            "Test_SwitchSet()", 20000);
  ASSERT_EQ(peaks.status, 0) << game.Stderr();
  EXPECT_EQ(peaks.visits, kVisits) << peaks.notes;
  EXPECT_EQ(Count(peaks.screens, "g_selector_screen -> loc_demo"), kVisits);
  EXPECT_EQ(ReadFile(game.UserFolder() + "game.log").find("unknown texture"), std::string::npos);
  ExpectFlat(peaks);
}

INSTANTIATE_TEST_SUITE_P(GameModes, GameKeptLocationMemory, testing::Values("normal", "marathon"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST(GameKeptLocationMemoryEveryFrame, AHandlerThatSwitchesAndFreesEveryFrameKeepsThePeakFlat) {
  // Two minutes of frames of 0.1 s; the screens change all the while.
  GameRun game;
  const Peaks peaks = Visit(game, kChurnEveryFrame, "hge.clock() >= 120", "", 20000);
  ASSERT_EQ(peaks.status, 0) << game.Stderr();
  EXPECT_GT(peaks.visits, 2 * kBaseVisit) << peaks.notes;
  EXPECT_EQ(static_cast<int>(Count(peaks.screens, "g_selector_screen -> loc_demo")),
            peaks.visits);
  EXPECT_EQ(ReadFile(game.UserFolder() + "game.log").find("unknown texture"), std::string::npos);
  ExpectFlat(peaks);
}

}  // namespace
}  // namespace kept_location_memory
