// Content that switches the resource set, or frees a location's group, as it
// leaves a location: the location draws on from what it fetched until it is
// gone, then that is freed. The sanitizer build runs these too: nothing is
// drawn from freed memory.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game_run.h"
#include "game_scripts.h"
#include "peak_memory.h"
#include "played_run.h"

namespace {

const char kResolves[] = R"(
-- Whether the name resolves, and the error it gives when it does not.
function Test_Resolves(name)
  local ok, error = pcall(hge.sprite_get_rect, name)
  return name .. " " .. (ok and "resolves" or error)
end
)";

// The next episode's resource script: none of the demo location's names.
const char kEpisodeTwo[] = R"(
Texture episode_two { filename = "assets/images/locations/meadow.png" }
Sprite episode_two_back { texture = episode_two rect = 0, 0, 48, 48 }
)";

// Appended to loc_demo.lua: Back switches the set first (or not).
std::string SwitchOnBack(bool doSwitch) {
  return R"(
local on_button = Loc_OnButton
function Loc_OnButton(id, down)
  if id == "btn_back" and not down then
    )" + std::string(doSwitch ? "hge.switch_resources('assets/data/res/episode_two.res')" : "") +
         R"(
    Test_Note(Test_Resolves("scene_back"))
    Test_Note(Test_Resolves("episode_two_back"))
  end
  on_button(id, down)
end
)";
}

// Appended to screen_selector.lua: the location goes once the selector is in.
const char kSelectorDeletesTheLocation[] = R"(
local selector_fade_in = SelectorScreen_OnFadeIn
function SelectorScreen_OnFadeIn()
  selector_fade_in()
  if hge.is_loaded_screen("loc_demo") then
    hge.delete_screen_by_id("loc_demo")
    Test_Note("location deleted")
  end
end
)";

// Frames of 0.1 s: Play, then Location; the location is in at about frame
// 125 and Back is clicked at 150 (released at 151). Its controls leave, and
// at 156 it is fading out; the selector is in well before 200.
const char kSwitchInput[] = R"(90 click left 512 440
120 click left 512 400
150 click left 162 730
)";
constexpr int kMidFade = 156;

PlayedRun PlaySwitch(bool doSwitch, int frames) {
  GameRun game;
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  WriteFile(game.GameFolder() + "assets/data/res/episode_two.res", kEpisodeTwo);
  AppendFile(game.FirstScript(), std::string(kTestNote) + kResolves + kScreenLog);
  AppendFile(scripts + "loc_demo.lua", SwitchOnBack(doSwitch));
  AppendFile(scripts + "screen_selector.lua", kSelectorDeletesTheLocation);
  const PlayedRun played = PlayToSnapshot(game, frames, kSwitchInput);
  EXPECT_EQ(played.status, 0) << played.stderrText;
  return played;
}

TEST(GameSwitchedResources, ASwitchAsALocationIsLeftLeavesItDrawingUntilItIsGone) {
  // Halfway through the fade out, the location looks as it does without
  // the switch.
  const PlayedRun kept = PlaySwitch(false, kMidFade);
  const PlayedRun switched = PlaySwitch(true, kMidFade);
  ASSERT_EQ(kept.status, 0);
  ASSERT_EQ(switched.status, 0);
  EXPECT_EQ(switched.screens, kept.screens);
  EXPECT_NE(switched.screens.find("loc_demo -> g_selector_screen"), std::string::npos)
      << switched.screens;
  ASSERT_EQ(switched.picture.width, 1024);
  ASSERT_EQ(kept.picture.width, 1024);
  int lit = 0;
  int differing = 0;
  for (std::size_t i = 0; i < kept.picture.pixels.size(); ++i) {
    lit += (kept.picture.pixels[i] & 0xFFFFFF) != 0;
    differing += switched.picture.pixels[i] != kept.picture.pixels[i];
  }
  EXPECT_GT(lit, 1024 * 768 / 2);  // faded, not yet black
  EXPECT_EQ(differing, 0);

  // To the selector, which deletes the location: only the new script's
  // names resolve; nothing went wrong on the way.
  const PlayedRun later = PlaySwitch(true, 200);
  ASSERT_EQ(later.status, 0);
  EXPECT_EQ(later.notes,
            "scene_back src\\lua_support(11):Can't get sprite rect by name: scene_back\n\n"
            "episode_two_back resolves\n"
            "location deleted\n");
  EXPECT_EQ(later.log.find("unknown texture"), std::string::npos);
}

// 50 locations visited one after the other, each with its own backdrop in a
// group of its own; the first half free the location's groups as they leave,
// the second half switch the set to a twin of its script and back. The
// selector deletes the location left before it builds the next one: the
// peak memory stays where the first visit left it.
constexpr int kVisits = 50;

std::string VisitBackdrops() {
  std::string script;
  for (int visit = 1; visit <= kVisits; ++visit) {
    const std::string n = std::to_string(visit);
    const std::string group = std::to_string(100 + visit);
    script += "Texture visit_texture_" + n +
              " { filename = \"assets/images/locations/scene.png\" resgroup = " + group + " }\n" +
              "Sprite visit_back_" + n + " { texture = visit_texture_" + n +
              " rect = 0, 0, 1024, 768 resgroup = " + group + " }\n";
  }
  return script;
}

const std::string kVisitsSelector = R"lua(
test_visit = 0
local selector_fade_in = SelectorScreen_OnFadeIn
function SelectorScreen_OnFadeIn()
  selector_fade_in()
  if hge.is_loaded_screen("loc_demo") then hge.delete_screen_by_id("loc_demo") end
  hge.schedule(100, "Test_Visit")
end
function Test_Visit()
  if test_visit == 1 or test_visit == )lua" + std::to_string(kVisits) + R"lua( then
    Test_Note("peak " .. test_visit .. " " .. Test_PeakKiB())
  end
  if test_visit == )lua" + std::to_string(kVisits) + R"lua( then
    hge.close_window(true)
    return
  end
  test_visit = test_visit + 1
  hge.load_screen("assets/data/scripts/loc_demo.lua", "loc_demo", "location")
  hge.fade("loc_demo")
end
)lua";

const std::string kVisitsLocation = R"(
if test_visit then loc_demo.background.sprite = "visit_back_" .. test_visit end
local fade_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  fade_in()
  hge.schedule(100, "Test_Leave")
end
function Test_Leave()
  if test_visit <= )" + std::to_string(kVisits / 2) + R"( then
    hge.free_res_group(1)
    hge.free_res_group(100 + test_visit)
  else
    test_twin = not test_twin
    hge.switch_resources(test_twin and "assets/data/res/twin.res" or "assets/data/res/dynamic.res")
  end
  hge.fade("g_selector_screen")
end
)";

TEST(GameSwitchedResources, VisitsThatFreeOrSwitchTheSetKeepMemoryFlat) {
  GameRun game;
  const std::string res = game.GameFolder() + "assets/data/res/";
  AppendFile(res + "dynamic.res", VisitBackdrops());
  WriteFile(res + "twin.res", "Include \"assets/data/res/dynamic.res\"\n");
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  AppendFile(game.FirstScript(), std::string(kTestNote) + kPeakMemory);
  AppendFile(scripts + "screen_main.lua", ClickOnTheMenu("play"));
  AppendFile(scripts + "screen_selector.lua", kVisitsSelector);
  AppendFile(scripts + "loc_demo.lua", kVisitsLocation);
  const int status = game.Run(20000, {{"ASAN_OPTIONS", ShortQuarantineAsanOptions()}});
  ASSERT_EQ(status, 0) << game.Stderr();
  // "peak 1 KIB", then "peak 50 KIB".
  const std::string text = ReadFile(game.UserFolder() + "notes");
  std::istringstream notes(text);
  std::string word;
  int visit = 0;
  long first = 0;
  long last = 0;
  ASSERT_TRUE(notes >> word >> visit >> first && visit == 1) << text;
  ASSERT_TRUE(notes >> word >> visit >> last && visit == kVisits) << text;
  // The allocators and the graphics driver settle within a few backdrops of
  // 3 MiB; one kept per visit would be 49 of them.
  EXPECT_LT(last - first, 32 * 1024) << text;
}

}  // namespace
