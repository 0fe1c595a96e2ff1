// The demo's story comics, run as the real program: the main menu's Story
// button (its hook called from a scheduled script, since a headless run has
// no mouse) opens a screen whose comics plays its strips and bubbles, then
// the menu comes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// The first time the menu is in, Story is clicked; later returns are noted.
const std::string kMenuClick = ClickOnTheMenu("story") + R"(
local menu_fade_in = MainScreen_OnFadeIn
local menu_came_in = false
function MainScreen_OnFadeIn()
  menu_fade_in()
  if menu_came_in then Test_Note("menu") end
  menu_came_in = true
end
function Test_Note(word)
  local file = io.open(hge.get_path_to_user_data() .. "story", "ab")
  file:write(word, " ")
  file:close()
end
)";

const char kStoryNotes[] = R"(
local story_started = StoryScreen_OnStarted
function StoryScreen_OnStarted(id)
  story_started(id)
  Test_Note("started")
end
local story_complete = StoryScreen_OnComplete
function StoryScreen_OnComplete(id)
  story_complete(id)
  Test_Note("complete")
end
)";

void Prepare(const GameRun& game) {
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", kMenuClick);
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_story.lua", kStoryNotes);
}

}  // namespace

TEST(DemoStory, FirstStripShowsItsPictureAndBubble) {
  GameRun game;
  Prepare(game);
  const std::string shot = game.Home() + "/story.png";
  // The menu, the click, the change of screen, the strip's fade and about
  // half of the first bubble's typing.
  ASSERT_EQ(game.Run(116, {{"HARROWMERE_SNAPSHOT", shot}}), 0) << game.Stderr();
  EXPECT_EQ(ReadFile(game.UserFolder() + "story"), "started ");
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The page, the day strip's sky and meadow, the first bubble's dark inside,
  // the sky over the cottage; the night strip still waits,
  // so the page shows there.
  EXPECT_TRUE(NearColor(picture.At(90, 160), 0x2D1E12, 20)) << std::hex << picture.At(90, 160);
  EXPECT_TRUE(NearColor(picture.At(450, 400), 0x6EAAE6, 20)) << std::hex << picture.At(450, 400);
  EXPECT_TRUE(NearColor(picture.At(200, 580), 0x46963C, 20)) << std::hex << picture.At(200, 580);
  EXPECT_TRUE(NearColor(picture.At(118, 215), 0x372D24, 20)) << std::hex << picture.At(118, 215);
  EXPECT_TRUE(NearColor(picture.At(300, 300), 0x6EAAE6, 20)) << std::hex << picture.At(300, 300);
  EXPECT_TRUE(NearColor(picture.At(700, 400), 0x2D1E12, 20)) << std::hex << picture.At(700, 400);
}

TEST(DemoStory, ComicsPlaysToItsEndAndTheMenuComesBack) {
  GameRun game;
  Prepare(game);
  // Two strips of two bubbles end about 23 s after the menu first shows.
  ASSERT_EQ(game.Run(280), 0) << game.Stderr();
  const std::string log = ReadFile(game.UserFolder() + "game.log");
  EXPECT_EQ(ReadFile(game.UserFolder() + "story"), "started complete menu ") << log;
  EXPECT_EQ(log.find("not handled"), std::string::npos) << log;
}

namespace {

// The bubbles' places on the window: the comics at (72, 144), its strips at
// (24, 24) and (456, 24) in it, each bubble where its table puts it in its
// strip.
struct Box {
  int x, y, w, h;
};

// Text (the white of the demo font) keeps the bubble's margin: none in the
// bubble's outer 16 pixels on either side, while its middle holds some.
void ExpectTextInsideTheMargin(const Picture& picture, const Box& bubble) {
  const int margin = 16;
  const auto text = [&](int x1, int x2) {
    return CountNear(picture, x1, bubble.y, x2, bubble.y + bubble.h, 0xFFFFFF, 40);
  };
  EXPECT_EQ(text(bubble.x, bubble.x + margin), 0) << "left of the bubble at " << bubble.x;
  EXPECT_EQ(text(bubble.x + bubble.w - margin, bubble.x + bubble.w), 0)
      << "right of the bubble at " << bubble.x;
  EXPECT_GT(text(bubble.x + margin, bubble.x + bubble.w - margin), 50)
      << "in the bubble at " << bubble.x;
}

// With every bubble shown, the strips' sun and moon stay in view and every
// bubble's text keeps clear of its borders: the story (reached by the
// menu's Story button) and the intro (a new player's first start), also
// while the intro's first bubble is being typed.
TEST(DemoStory, TheBubblesKeepTheirMarginsAndLeaveTheSunAndTheMoonInView) {
  const struct {
    const char* comics;
    GameRun::User user;
    const char* input;
    int frames;
    std::vector<std::pair<int, int>> sun, moon;
    std::vector<Box> bubbles;
  } cases[] = {
      {"story", GameRun::User::kReturning, "90 click left 512 560\n", 250,
       {{402, 290}, {380, 285}}, {{603, 283}, {598, 278}},
       {{112, 184, 200, 96}, {180, 510, 300, 72}, {676, 184, 200, 96}, {544, 510, 236, 72}}},
      {"intro", GameRun::User::kNew, "", 150, {{376, 228}, {380, 235}}, {},
       {{112, 184, 170, 96}, {676, 184, 170, 96}}},
      // The first bubble being typed: its first letters.
      {"intro typing", GameRun::User::kNew, "", 89, {}, {}, {{112, 184, 170, 96}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comics);
    GameRun game(c.user);
    const std::string input = game.Home() + "/input.txt";
    const std::string shot = game.Home() + "/comics.png";
    WriteFile(input, c.input);
    ASSERT_EQ(game.Run(c.frames, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}),
              0)
        << game.Stderr();
    const Picture picture = LoadPicture(shot);
    ASSERT_EQ(picture.width, 1024);
    for (const auto& [x, y] : c.sun)
      EXPECT_TRUE(NearColor(picture.At(x, y), 0xFADC50, 20)) << Pixel(picture, x, y);
    for (const auto& [x, y] : c.moon)
      EXPECT_TRUE(NearColor(picture.At(x, y), 0xEBEBD2, 20)) << Pixel(picture, x, y);
    for (const Box& bubble : c.bubbles) ExpectTextInsideTheMargin(picture, bubble);
  }
}

// The lower bubbles' tails end above the strips' frames, as far clear of
// them as the upper bubbles are of the top: the rows just above each frame,
// under the two lower bubbles, show only the strip's own ground.
TEST(DemoStory, TheLowerBubblesTailsStayClearOfTheFrame) {
  GameRun game;
  const std::string input = game.Home() + "/input.txt";
  const std::string shot = game.Home() + "/comics.png";
  WriteFile(input, "90 click left 512 560\n");
  ASSERT_EQ(game.Run(250, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
      << game.Stderr();
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  // The frames' shading starts at row 588; the day's meadow, the night's
  // field.
  const struct {
    int x1, x2;
    std::uint32_t ground;
  } strips[] = {{180, 480, 0x46963C}, {544, 780, 0x193C1E}};
  for (const auto& strip : strips) {
    const int area = (strip.x2 - strip.x1) * 5;
    EXPECT_EQ(CountNear(picture, strip.x1, 583, strip.x2, 588, strip.ground, 12), area)
        << "strip from " << strip.x1;
  }
}

}  // namespace
