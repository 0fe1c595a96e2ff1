// The demo's pages as a player meets them, run as the real program with
// scripted input: the loading held in view, the drawn cursor, the credits
// page, Escape as the way back everywhere, and the options kept for the next
// start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

class DemoPages : public ::testing::Test {
 protected:
  DemoPages() { AppendFile(game.FirstScript(), kScreenLog); }

  // A run of `frames` from a returning player's start with the input; the
  // user folder's screen log is this run's.
  void Play(const std::string& steps, int frames, const std::string& shot = "") {
    std::remove((game.UserFolder() + "screens").c_str());
    WriteFile(input, steps);
    std::map<std::string, std::string> env = {{"HARROWMERE_INPUT", input}};
    if (!shot.empty()) env["HARROWMERE_SNAPSHOT"] = shot;
    ASSERT_EQ(game.Run(frames, env), 0) << game.Stderr();
  }
  std::string Screens() const { return ReadFile(game.UserFolder() + "screens"); }

  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

}  // namespace

// The loading step takes 18 frames; its last look (the bar full, "Ready")
// then stays in view before the menu fades in.
TEST_F(DemoPages, TheLoadingStepStaysInViewWithItsBarFull) {
  const std::string loading = game.Home() + "/loading.png";
  Play("", 45, loading);
  const std::string ready = game.Home() + "/ready.png";
  Play("", 56, ready);
  const Picture during = LoadPicture(loading), after = LoadPicture(ready);
  ASSERT_EQ(during.width, 1024);
  ASSERT_EQ(after.width, 1024);
  for (const Picture* picture : {&during, &after}) {
    EXPECT_TRUE(NearColor(picture->At(390, 305), 0x3C2814, 10)) << Pixel(*picture, 390, 305);
    EXPECT_GT(CountNear(*picture, 400, 398, 624, 424, 0xE6B428, 40), 30);
  }
  // The bar's right end: not yet drawn while loading, lit once done.
  EXPECT_TRUE(NearColor(during.At(636, 608), 0x000000, 10)) << Pixel(during, 636, 608);
  EXPECT_FALSE(NearColor(after.At(636, 608), 0x000000, 60)) << Pixel(after, 636, 608);
}

// With the demo's setting the game draws its own cursor (an arrow) where the
// mouse is; the setting is read negated, so "false" leaves the system's
// pointer and nothing is drawn.
TEST_F(DemoPages, TheGameDrawsItsCursorUnlessTheSettingSaysFalse) {
  const std::string shot = game.Home() + "/cursor.png";
  Play("85 move 300 300\n", 90, shot);
  const Picture drawn = LoadPicture(shot);
  ASSERT_EQ(drawn.width, 1024);
  EXPECT_TRUE(NearColor(drawn.At(303, 310), 0xF5EBC8, 20)) << Pixel(drawn, 303, 310);

  std::string config = ReadFile(game.UserFolder() + "config.ini");
  const std::string key = "use_system_cursor = true";
  ASSERT_NE(config.find(key), std::string::npos) << config;
  config.replace(config.find(key), key.size(), "use_system_cursor = false");
  WriteFile(game.UserFolder() + "config.ini", config);
  Play("85 move 300 300\n", 90, shot);
  const Picture system = LoadPicture(shot);
  ASSERT_EQ(system.width, 1024);
  EXPECT_FALSE(NearColor(system.At(303, 310), 0xF5EBC8, 20)) << Pixel(system, 303, 310);
}

// The credits are a page of text with a Back button.
TEST_F(DemoPages, TheCreditsBackButtonLeadsBack) {
  Play("90 key F1\n130 click left 512 560\n", 160);
  EXPECT_EQ(Screens(),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_credits_screen\n"
            "g_credits_screen -> g_main_screen\n");
}

// The credits break their lines where the script does: the page draws one
// line of text for each line written (none wrapped, which left a lone word
// at a line's end), and no line ends in a word of one letter.
TEST_F(DemoPages, TheCreditsLinesBreakWhereTheyAreWritten) {
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_credits.lua", R"(
local test_fade_in = CreditsScreen_OnFadeIn
function CreditsScreen_OnFadeIn()
  test_fade_in()
  local file = io.open(hge.get_path_to_user_data() .. "credits", "wb")
  file:write(hge.label_get_string("credits_text"))
  file:close()
end
)");
  const std::string shot = game.Home() + "/credits.png";
  Play("90 key F1\n", 130, shot);
  const std::string text = ReadFile(game.UserFolder() + "credits");
  int written = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty()) ++written;
    EXPECT_FALSE(line.size() >= 2 && line[line.size() - 2] == ' ') << line;
    start = end + 1;
  }
  // The lines drawn: bands of rows with the font's white in the label
  // ((262, 190), 500 x 320), a row of blank between two.
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  int drawn = 0;
  bool inLine = false;
  for (int y = 190; y < 510; ++y) {
    const bool text_row = CountNear(picture, 262, y, 762, y + 1, 0xFFFFFF, 40) > 0;
    if (text_row && !inLine) ++drawn;
    inLine = text_row;
  }
  EXPECT_GT(written, 5) << text;
  EXPECT_EQ(drawn, written) << text;
}

// The selector's title sits inside its plate (384 to 640 wide): the plate's
// ends show no letters.
TEST_F(DemoPages, TheSelectorsTitleSitsInsideItsPlate) {
  const std::string shot = game.Home() + "/selector.png";
  Play("90 click left 512 440\n", 120, shot);
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_GT(CountNear(picture, 408, 116, 616, 156, 0xF5E6C8, 30), 50);
  EXPECT_EQ(CountNear(picture, 388, 116, 408, 156, 0xF5E6C8, 30), 0);
  EXPECT_EQ(CountNear(picture, 616, 116, 636, 156, 0xF5E6C8, 30), 0);
}

// The menu's Credits button (in its lower right corner) leads there too.
TEST_F(DemoPages, TheMenusCreditsButtonLeadsToTheCredits) {
  Play("90 click left 912 724\n130 click left 512 560\n", 160);
  EXPECT_EQ(Screens(),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_credits_screen\n"
            "g_credits_screen -> g_main_screen\n");
}

// Escape goes back from every page of the menu; on the menu itself it asks
// whether to leave, and asked, it answers No.
TEST_F(DemoPages, EscapeLeadsBackFromEveryPage) {
  Play(R"(# Player, Options, Play (the selector), Story; Escape on each.
90 click left 512 380
120 key Escape
150 click left 512 500
180 key Escape
210 click left 512 440
240 key Escape
270 click left 512 560
300 key Escape
)",
       330);
  EXPECT_EQ(Screens(),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_player_screen\n"
            "g_player_screen -> g_main_screen\n"
            "g_main_screen -> g_options_screen\n"
            "g_options_screen -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> g_main_screen\n"
            "g_main_screen -> g_story_screen\n"
            "g_story_screen -> g_main_screen\n");
}

TEST_F(DemoPages, EscapeOnTheMenuAsksWhetherToLeaveAndAgainAnswersNo) {
  const std::string asked = game.Home() + "/asked.png";
  Play("90 key Escape\n", 100, asked);
  const std::string answered = game.Home() + "/answered.png";
  Play("90 key Escape\n100 key Escape\n", 120, answered);
  const Picture open = LoadPicture(asked), closed = LoadPicture(answered);
  ASSERT_EQ(open.width, 1024);
  ASSERT_EQ(closed.width, 1024);
  // The dialog's wood where the menu has its sky.
  EXPECT_TRUE(NearColor(open.At(330, 300), 0x321E0F, 20)) << Pixel(open, 330, 300);
  EXPECT_FALSE(NearColor(closed.At(330, 300), 0x321E0F, 20)) << Pixel(closed, 330, 300);
  EXPECT_EQ(Screens(), "g_splash_screens -> g_main_screen\n");
}

// On the location and on the mini-game Escape leads to the selector, as
// their Back buttons do.
TEST_F(DemoPages, EscapeLeavesTheLocationAndTheMiniGame) {
  Play(R"(90 click left 512 440
120 click left 512 400
145 key Escape
170 click left 512 460
200 key Escape
)",
       220);
  EXPECT_EQ(Screens(),
            "g_splash_screens -> g_main_screen\n"
            "g_main_screen -> g_selector_screen\n"
            "g_selector_screen -> loc_demo\n"
            "loc_demo -> g_selector_screen\n"
            "g_selector_screen -> g_minigame_screen\n"
            "g_minigame_screen -> g_selector_screen\n");
}

// The options page starts from the settings in force (the music slider at
// the configured 75, not at 100), keeps what the player sets in the user's
// config.ini, and shows it again after a restart.
TEST_F(DemoPages, TheOptionsAreKeptAndShownAfterARestart) {
  const std::string first = game.Home() + "/first.png";
  Play("84 click left 512 500\n", 100, first);
  Picture picture = LoadPicture(first);
  ASSERT_EQ(picture.width, 1024);
  // The knobs at three quarters of their tracks (518 to 706).
  EXPECT_TRUE(NearColor(picture.At(659, 312), 0xE6B428, 30)) << Pixel(picture, 659, 312);
  EXPECT_TRUE(NearColor(picture.At(659, 372), 0xE6B428, 30)) << Pixel(picture, 659, 372);

  // The music knob dragged to a quarter, a click at the middle of the sound
  // track, full screen ticked, Back. The page takes input once it has come
  // in: a press while it comes in is no one's, and its release no click.
  Play(R"(84 click left 512 500
104 press left 659 312
105 move 600 312
106 move 565 312
107 release left 565 312
110 click left 612 372
113 click left 524 432
116 click left 512 540
)",
       134);
  const std::string config = ReadFile(game.UserFolder() + "config.ini");
  for (const char* line : {"stream_volume=25", "effect_volume=50", "full_screen=true"})
    EXPECT_NE(config.find(line), std::string::npos) << line << "\n" << config;

  const std::string again = game.Home() + "/again.png";
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_options.lua", R"(
local fade_in = OptionsScreen_OnFadeIn
function OptionsScreen_OnFadeIn()
  fade_in()
  local file = io.open(hge.get_path_to_user_data() .. "volumes", "wb")
  file:write(hge.get_stream_volume(), " ", hge.get_sound_volume(), " ",
             tostring(hge.is_fullscreen()))
  file:close()
end
)");
  Play("90 click left 512 500\n", 110, again);
  EXPECT_EQ(ReadFile(game.UserFolder() + "volumes"), "25 50 true");
  picture = LoadPicture(again);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_TRUE(NearColor(picture.At(565, 312), 0xE6B428, 30)) << Pixel(picture, 565, 312);
  EXPECT_TRUE(NearColor(picture.At(612, 372), 0xE6B428, 30)) << Pixel(picture, 612, 372);
  EXPECT_FALSE(NearColor(picture.At(659, 312), 0xE6B428, 30)) << Pixel(picture, 659, 312);
  // The tick in the box.
  EXPECT_TRUE(NearColor(picture.At(524, 432), 0x1E6E28, 30)) << Pixel(picture, 524, 432);
}

// Another program puts a file that gives no settings in place of config.ini
// after the music is set (an empty one, as a cut write leaves it, one too
// large to read, or one with none of the config's keys): the settings in
// force stay, the sound set next writes them all back, and after a restart
// both volumes are there, with the rest of the player's config (no start
// calls it damaged).
TEST_F(DemoPages, SettingsSurviveAConfigReplacedDuringTheRunByOneWithNoSettings) {
  const char* const noKeys = "a file with none of its keys";
  const struct {
    const char* name;
    const char* replace;  // Lua, with the config's path in `path`
    const char* why;
  } cases[] = {
      {"emptied", "io.open(path, 'wb'):close()", "an empty file"},
      {"too large",
       "local file = io.open(path .. '.new', 'wb')\n"
       "file:write('[settings]\\neffect_volume=5\\n', string.rep(';', 1100000))\n"
       "file:close()\n"
       "os.rename(path .. '.new', path)",
       "a file that is not read (larger than 1048576 bytes)"},
      {"4,096 random bytes",
       "local bytes, x = {}, 73\n"
       "for i = 1, 4096 do\n"
       "  x = (x * 69069 + 1) % 4294967296\n"
       "  bytes[i] = string.char(math.floor(x / 16777216))\n"
       "end\n"
       "local file = io.open(path .. '.new', 'wb')\n"
       "file:write(table.concat(bytes))\n"
       "file:close()\n"
       "os.rename(path .. '.new', path)",
       noKeys},
      {"3,000 zero bytes written over it",
       "local file = io.open(path, 'wb')\n"
       "file:write(string.rep('\\0', 3000))\n"
       "file:close()",
       noKeys},
      {"another program's ini",
       "local file = io.open(path .. '.new', 'wb')\n"
       "file:write('[Desktop Entry]\\nName=Other\\nExec=other %u\\n\\n[core]\\nbare = false\\n')\n"
       "file:close()\n"
       "os.rename(path .. '.new', path)",
       noKeys},
      {"a line of text written over it",
       "local file = io.open(path, 'wb')\n"
       "file:write('remember the milk\\n')\n"
       "file:close()",
       noKeys},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run;
    const std::string folder = run.UserFolder();
    const std::string steps = run.Home() + "/input.txt";
    AppendFile(run.GameFolder() + "assets/data/scripts/screen_options.lua", std::string(R"(
local save = OptionsScreen_Save
local replaced = false
function OptionsScreen_Save()
  save()
  if replaced then return end
  replaced = true
  local path = hge.get_path_to_user_data() .. "config.ini"
)") + c.replace + R"(
end
local fade_in = OptionsScreen_OnFadeIn
function OptionsScreen_OnFadeIn()
  fade_in()
  local file = io.open(hge.get_path_to_user_data() .. "volumes", "wb")
  file:write(hge.get_stream_volume(), " ", hge.get_sound_volume())
  file:close()
end
)");
    // The music knob dragged to a quarter (saved as it is let go, and the
    // file replaced then), a click at the middle of the sound track, Back.
    WriteFile(steps, R"(84 click left 512 500
104 press left 659 312
105 move 600 312
106 move 565 312
107 release left 565 312
110 click left 612 372
116 click left 512 540
)");
    ASSERT_EQ(run.Run(134, {{"HARROWMERE_INPUT", steps}}), 0) << run.Stderr();
    const std::string log = ReadFile(folder + "game.log");
    EXPECT_EQ(Count(log, "Ini file " + folder + "config.ini replaced by " + c.why +
                             ": the settings in force stay, and are written back at the next "
                             "set or the close\n"),
              1u)
        << log;
    const std::string config = ReadFile(folder + "config.ini");
    for (const char* line :
         {"stream_volume=25", "effect_volume=50", "version = \"1\"", "[hall_of_fame]"})
      EXPECT_NE(config.find(line), std::string::npos) << line << "\n" << config;

    WriteFile(steps, "90 click left 512 500\n");
    ASSERT_EQ(run.Run(110, {{"HARROWMERE_INPUT", steps}}), 0) << run.Stderr();
    EXPECT_EQ(ReadFile(folder + "volumes"), "25 50");
    EXPECT_EQ(ReadFile(folder + "game.log").find("is damaged"), std::string::npos);
  }
}
