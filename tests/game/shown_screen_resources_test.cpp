// A script that, while another screen is being built, gives the shown screen
// a font or a picture of the switchable set, then drops the set's share (a
// group freed, or the set switched) and deletes the screen that was being
// built: what the shown screen draws is its own, so it goes on drawing it.
// The sanitizer build runs this too: a use after free ends the run with a
// report and a failing status.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "game_run.h"
#include "game_scripts.h"
#include "played_run.h"

// Named as well: the unity build compiles several test files as one unit.
namespace shown_screen_resources {
namespace {

const char kFont[] = R"(hge.label_set_font("main_welcome", "font_caption_found"))";
const char kImage[] = R"(hge.image_set_sprite("main_title", "meadow_back"))";
const char kFree[] = "hge.free_res_group(1)";
const char kSwitch[] = R"(hge.switch_resources("assets/data/res/dynamic_copy.res"))";

// The welcome label is {322, 132, 380, 36}, the title plate {384, 40, 256, 48}
// (the meadow picture is 48 x 48 from its left edge).
constexpr int kWelcome[4] = {322, 132, 702, 168};
constexpr int kTitle[4] = {384, 40, 640, 88};

// Appended to screen_selector.lua.
std::string SelectorScript(const std::string& change, const std::string& drop) {
  return R"(
if hge.get_current_screen_id() == "g_main_screen" then
  )" + change + R"(
  Test_Note("changed while the selector is built")
end
local test_selector_in = SelectorScreen_OnFadeIn
function SelectorScreen_OnFadeIn()
  test_selector_in()
  )" + drop + R"(
end
)";
}

// Appended to screen_main.lua: on the menu's second entry the selector goes.
std::string MainScript(bool deleteSelector) {
  return R"(
local test_main_in = MainScreen_OnFadeIn
function MainScreen_OnFadeIn()
  test_main_in()
  test_main_entries = (test_main_entries or 0) + 1
  if test_main_entries == 2 then
    )" + std::string(deleteSelector ? R"(hge.delete_screen_by_id("g_selector_screen"))" : "") +
         R"(
    Test_Note("menu again, selector loaded: " .. tostring(hge.is_loaded_screen("g_selector_screen")))
  end
end
)";
}

// Frames of 0.1 s: Play at 90, the selector's Back at 150; the menu is back
// well before the last frame, 300.
const char kInput[] = R"(90 click left 512 440
150 click left 512 540
)";

PlayedRun Play(const std::string& change, const std::string& drop, bool deleteSelector) {
  GameRun game;
  const std::string res = game.GameFolder() + "assets/data/res/";
  std::filesystem::copy_file(res + "dynamic.res", res + "dynamic_copy.res");
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  AppendFile(game.FirstScript(), kTestNote);
  AppendFile(scripts + "screen_selector.lua", SelectorScript(change, drop));
  AppendFile(scripts + "screen_main.lua", MainScript(deleteSelector));
  return PlayToSnapshot(game, 300, kInput);
}

int Differing(const Picture& a, const Picture& b, const int box[4]) {
  return CountDiffering(a, b, box[0], box[1], box[2], box[3]);
}

struct Form {
  const char* name;
  const char* change;
  const int* box;
};

void PrintTo(const Form& form, std::ostream* out) { *out << form.name; }

class GameShownScreenResources : public testing::TestWithParam<Form> {};

TEST_P(GameShownScreenResources, WhatTheShownScreenGotWhileAnotherWasBuiltOutlivesThatScreen) {
  const Form& form = GetParam();
  // The menu as it looks with the change alone: the set keeps its share, the
  // selector stays.
  const PlayedRun kept = Play(form.change, "", false);
  ASSERT_EQ(kept.status, 0) << kept.stderrText;
  ASSERT_EQ(kept.notes,
            "changed while the selector is built\n"
            "menu again, selector loaded: true\n");
  ASSERT_EQ(kept.picture.width, 1024);
  // The change shows: the welcome line in the found captions' grey, or the
  // meadow on the title plate.
  const PlayedRun plain = Play("", "", false);
  ASSERT_EQ(plain.status, 0) << plain.stderrText;
  ASSERT_EQ(plain.picture.width, 1024);
  EXPECT_GT(Differing(kept.picture, plain.picture, form.box), 100);

  for (const char* drop : {kFree, kSwitch}) {
    SCOPED_TRACE(drop);
    const PlayedRun played = Play(form.change, drop, true);
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(played.stderrText.find("AddressSanitizer"), std::string::npos)
        << played.stderrText;
    EXPECT_EQ(played.notes,
              "changed while the selector is built\n"
              "menu again, selector loaded: false\n");
    EXPECT_EQ(played.log.find("unknown texture"), std::string::npos) << played.log;
    EXPECT_EQ(played.picture.width, 1024);
    if (played.picture.width != 1024) continue;
    EXPECT_EQ(Differing(played.picture, kept.picture, form.box), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(FontAndPicture, GameShownScreenResources,
                         testing::Values(Form{"Font", kFont, kWelcome},
                                         Form{"Picture", kImage, kTitle}),
                         [](const testing::TestParamInfo<Form>& info) { return info.param.name; });

}  // namespace
}  // namespace shown_screen_resources
