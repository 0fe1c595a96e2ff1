// The demo's mini-game, run as the real program: the selector's button opens
// it; the shooting gallery is won by shooting five bandits (its line shows
// the bandits shot, the shots in the gun and the time left), lost when its
// clock runs out first (and offered again), and played first while the note
// that opens the safe is still in the location. Won with the search, it posts
// the episode's score to the hall of fame and the selector tells the player
// what became of it. In the item search the safe stays in sight under the
// mouse, with the note carried onto it, and while it opens; it stands in its
// place in every part, shut until the note opens it, then open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game_run.h"
#include "game_scripts.h"
#include "support/local_http_server.h"

namespace {

// The gallery made predictable for a test: clicks on its bandit every half
// second shoot five in about six seconds. Every report and the line under
// the scene are noted.
const std::string kGalleryNotes = std::string(kPredictableGallery) + R"(
local function note(text)
  local file = io.open(hge.get_path_to_user_data() .. "minigame", "ab")
  file:write(text, "\n")
  file:close()
end
local kill, pistols, finish, time_end, appeared, time_update, fade_in =
  Mg_OnBanditKill, Mg_OnPistols, Mg_OnFinish, Mg_OnTimeEnd, Mg_OnAppeared, Mg_OnTime, Mg_OnFadeIn
function Mg_OnFadeIn()
  fade_in()
  if Test_NoteTheFadeIn then note("in: " .. hge.label_get_string("mg_info")) end
end
function Mg_OnBanditKill(...) kill(...) note("line " .. hge.label_get_string("mg_status")) end
function Mg_OnPistols(...) pistols(...) note("line " .. hge.label_get_string("mg_status")) end
function Mg_OnTime(...) time_update(...) note("line " .. hge.label_get_string("mg_status")) end
function Mg_OnFinish(n, name) note("finish " .. name) finish(n, name) end
function Mg_OnTimeEnd(n, name)
  note("time_end " .. name)
  time_end(n, name)
  note("info " .. hge.label_get_string("mg_info"))
end
function Mg_OnAppeared(n, name)
  note("appeared " .. name)
  appeared(n, name)
  note("info " .. hge.label_get_string("mg_info"))
end
)";

// The selector notes what it tells of the hall of fame, each time it changes.
const char kSelectorNews[] = R"(
local told = ""
function Test_News()
  local news = hge.label_get_string("selector_news")
  if news ~= told then
    told = news
    local file = io.open(hge.get_path_to_user_data() .. "news", "ab")
    file:write(news, "\n")
    file:close()
  end
  hge.schedule(100, "Test_News")
end
local selector_fade_in = SelectorScreen_OnFadeIn
function SelectorScreen_OnFadeIn()
  selector_fade_in()
  Test_News()
end
)";

// The search part won before: the note used, the safe open.
const char kSearchWon[] = R"(g_user_data = { intro_seen = true, player_name = "%s",
  [""] = { evidence_items = { note = "deleted" } },
  g_minigame_screen = { founded_usable_items = { mg_safe = "" } },
  minigame_parts_done = { search = true } }
)";

// Frames of 0.1 s: the menu's Play, the selector's Mini-game; the gallery
// has appeared at about frame 148.
const char kToTheMiniGame[] = "90 click left 512 440\n120 click left 512 460\n";

class DemoMiniGameRun : public ::testing::Test {
 protected:
  DemoMiniGameRun() {
    const std::string scripts = game.GameFolder() + "assets/data/scripts/";
    AppendFile(game.FirstScript(), kScreenLog);
    AppendFile(scripts + "screen_minigame.lua", kGalleryNotes);
    AppendFile(scripts + "screen_selector.lua", kSelectorNews);
  }

  // The last frame goes to `shot` when one is named.
  void Play(const std::string& steps, int frames, const std::string& shot = "") {
    for (const char* name : {"screens", "minigame", "news"})
      std::remove((game.UserFolder() + name).c_str());
    WriteFile(input, steps);
    std::map<std::string, std::string> env = {{"HARROWMERE_INPUT", input}};
    if (!shot.empty()) env["HARROWMERE_SNAPSHOT"] = shot;
    ASSERT_EQ(game.Run(frames, env), 0) << game.Stderr();
  }

  std::string Notes() const { return ReadFile(game.UserFolder() + "minigame"); }

  GameRun game;
  const std::string input = game.Home() + "/input.txt";
};

// With no name (nullptr), the save names none, as for a player who never set
// one.
std::string SaveFor(const char* name) {
  char text[512];
  std::snprintf(text, sizeof text, kSearchWon, name ? name : "");
  std::string save = text;
  const std::string unnamed = " player_name = \"\",";
  if (!name) save.erase(save.find(unnamed), unnamed.size());
  return save;
}

}  // namespace

// Five bandits shot: the gallery is won, and with the search won before, the
// mini-game. The line counts the bandits and the shots and shows the time.
// The score (both parts and five bandits) is posted; with nothing listening
// the selector says the hall of fame could not be reached, and with a name
// the hall of fame cannot take, why the score was not sent. A player who
// never set a name posts nothing and is told where to set one.
TEST_F(DemoMiniGameRun, TheGalleryIsWonByShootingFiveBanditsAndTheSelectorTellsOfTheScore) {
  std::string config = ReadFile(game.InitialConfig());
  const std::string host = "host = \"http://127.0.0.1:8086\"";
  ASSERT_NE(config.find(host), std::string::npos);
  const std::string address = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort());
  config.replace(config.find(host), host.size(), "host = \"" + address + "\"");
  WriteFile(game.InitialConfig(), config);
  const struct {
    const char* name;
    const char* news;
  } cases[] = {
      {"Ann", "The hall of fame could not be reached:\nyour score was not sent.\n"},
      {"Zo\xC3\xAB",
       "The hall of fame takes names in plain letters (A to Z) only:\nyour score was not "
       "sent.\n"},
      {nullptr, "No player name is set (the Player page sets one):\nyour score was not sent.\n"},
  };
  const std::string shot = game.Home() + "/selector.png";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "no name");
    WriteFile(game.UserFolder() + "save.tbl", SaveFor(c.name));
    // The selector is in by about frame 257; the send's answer (its thread
    // loads libcurl first) may come some frames later on a busy machine.
    Play(std::string(kToTheMiniGame) + ShootingTheGalleryBandit(140, 240), 320, shot);
    const std::string notes = Notes();
    EXPECT_EQ(notes.rfind("line Bandits 0/5    Shots 3/3    Time 30 s\n", 0), 0u) << notes;
    std::size_t at = 0;
    for (const char* line : {"appeared fire\n", "line Bandits 0/5    Shots 2/3    Time 30 s\n",
                             "line Bandits 1/5    Shots 2/3    Time 30 s\n",
                             "line Bandits 1/5    Reloading    Time 29 s\n",
                             "line Bandits 5/5    Shots 1/3    Time 25 s\n", "finish fire\n"}) {
      at = notes.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << notes;
    }
    EXPECT_EQ(Count(notes, "finish"), 1u) << notes;
    EXPECT_EQ(Count(notes, "time_end"), 0u) << notes;
    EXPECT_EQ(ReadFile(game.UserFolder() + "screens"),
              "g_splash_screens -> g_main_screen\n"
              "g_main_screen -> g_selector_screen\n"
              "g_selector_screen -> g_minigame_screen\n"
              "g_minigame_screen -> g_selector_screen\n");
    const std::string save = ReadFile(game.UserFolder() + "save.tbl");
    EXPECT_NE(save.find("[\"minigame_done\"] = true"), std::string::npos) << save;
    const std::string log = ReadFile(game.UserFolder() + "game.log");
    const std::size_t posting =
        log.find("hall of fame: posting score 450 to " + address + "/hall_of_fame/post");
    EXPECT_EQ(posting != std::string::npos, c.name != nullptr) << log;
    EXPECT_EQ(log.find("hall of fame: no name, score 450 not posted") != std::string::npos,
              c.name == nullptr)
        << log;
    EXPECT_EQ(ReadFile(game.UserFolder() + "news"), c.news);
    // The selector's two lines of news (the label at 232, 302, 560 x 56)
    // each run across much of it: no word stands alone on a line.
    const Picture picture = LoadPicture(shot);
    ASSERT_EQ(picture.width, 1024);
    for (const int top : {308, 330}) {
      int left = 792, right = 232;
      for (int y = top; y < top + 22; ++y)
        for (int x = 232; x < 792; ++x)
          if (NearColor(picture.At(x, y), 0xFFFFFF, 40)) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      EXPECT_GT(right - left, 150) << "the line at " << top;
    }
  }
}

// Time runs out before a part is won: it is lost, not won. The line says so
// and Try again offers it once more, with its whole time (the gallery's
// bandits go meanwhile; the search's safe stays shut and the note in the
// panel); nothing is posted and the mini-game stays to be won.
TEST_F(DemoMiniGameRun, APartWhoseTimeRunsOutIsLostAndOfferedAgain) {
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_minigame.lua", R"(
for _, part in ipairs(g_minigame_screen.sub_games) do part.round_time = 3 end
)");
  const struct {
    const char* part;
    std::string save;
    const char* task;   // the line's task once the part is offered again
    const char* after;  // the line at the part's end
  } cases[] = {
      {"fire", SaveFor("Ann"), "Shoot five bandits, spare the citizen!",
       "line Bandits 1/5    Shots 3/3    Time 0 s\n"},
      {"search",
       "g_user_data = { intro_seen = true, [\"\"] = { evidence_items = { note = \"founded\" } } "
       "}\n",
       "Open the safe: carry the note from your bag onto it.", "line Time 0 s\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    WriteFile(game.UserFolder() + "save.tbl", c.save);
    // A bandit shot (or clicks on the empty field), then the clock runs out
    // at about frame 178; Try again.
    Play(std::string(kToTheMiniGame) + ShootingTheGalleryBandit(150, 160) + "195 click left 512 320\n",
         230);
    const std::string notes = Notes();
    const std::size_t end =
        notes.find(std::string("time_end ") + c.part + "\ninfo Time is up! Try again?\n");
    ASSERT_NE(end, std::string::npos) << notes;
    EXPECT_EQ(Count(notes, "finish"), 0u) << notes;
    EXPECT_NE(notes.find(c.after), std::string::npos) << notes;
    // Offered again from its start.
    EXPECT_NE(notes.find(std::string("appeared ") + c.part + "\ninfo " + c.task + "\n", end),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("Time 3 s\n", end), std::string::npos) << notes;
    const std::string save = ReadFile(game.UserFolder() + "save.tbl");
    EXPECT_EQ(save.find("minigame_done"), std::string::npos) << save;
    EXPECT_EQ(save.find(std::string("[\"") + c.part + "\"]"), std::string::npos) << save;
    EXPECT_EQ(ReadFile(game.UserFolder() + "game.log").find("hall of fame: posting"),
              std::string::npos);
  }
}

// The safe opens with the note found in the location. Until it is found the
// search waits: the gallery comes first, with the reason on the line, and
// the note is nowhere in the panel; won, the gallery leads back to the
// selector with the mini-game still to be won, and the next visit has
// nothing to play but says where the note is.
TEST_F(DemoMiniGameRun, UntilTheNoteIsFoundTheSearchWaitsAndTheGalleryIsPlayed) {
  const std::string shot = game.Home() + "/gallery.png";
  WriteFile(game.UserFolder() + "save.tbl", GameRun::kReturningSave);
  WriteFile(input, std::string(kToTheMiniGame) + ShootingTheGalleryBandit(140, 240));
  ASSERT_EQ(game.Run(160, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
      << game.Stderr();
  const std::string first = Notes();
  EXPECT_EQ(Count(first, "appeared"), 1u) << first;
  EXPECT_NE(first.find("appeared fire\ninfo No note for the safe yet. Shoot five bandits!\n"),
            std::string::npos)
      << first;
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_EQ(CountNear(picture, 860, 700, 892, 732, 0xF5EBC8, 20), 0);

  WriteFile(game.UserFolder() + "save.tbl", GameRun::kReturningSave);
  Play(std::string(kToTheMiniGame) + ShootingTheGalleryBandit(140, 240), 260);
  const std::string notes = Notes();
  EXPECT_NE(notes.find("finish fire\n"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("search"), std::string::npos) << notes;
  EXPECT_NE(ReadFile(game.UserFolder() + "screens").find("g_minigame_screen -> g_selector_screen"),
            std::string::npos);
  const std::string save = ReadFile(game.UserFolder() + "save.tbl");
  EXPECT_NE(save.find("[\"fire\"] = true"), std::string::npos) << save;
  EXPECT_EQ(save.find("minigame_done"), std::string::npos) << save;
  EXPECT_EQ(ReadFile(game.UserFolder() + "game.log").find("hall of fame: posting"),
            std::string::npos);

  AppendFile(game.GameFolder() + "assets/data/scripts/screen_minigame.lua",
             "\nTest_NoteTheFadeIn = true\n");
  Play(kToTheMiniGame, 170);
  EXPECT_EQ(Notes(), "in: The safe opens with a note. Find it in the location first!\n");
}

// A replay of the won mini-game: the safe stands open, so the search has
// nothing left, and the gallery is what is played. Its task and its line
// show from the mini-game's first frame, never the search's beside the open
// safe.
TEST_F(DemoMiniGameRun, AReplayShowsTheGallerysTextsFromTheFirstFrame) {
  WriteFile(game.UserFolder() + "save.tbl", R"(g_user_data = { intro_seen = true,
  [""] = { evidence_items = { note = "deleted" } },
  g_minigame_screen = { founded_usable_items = { mg_safe = "" } },
  minigame_parts_done = { search = true, fire = true }, minigame_done = true }
)");
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_minigame.lua", R"(
Test_NoteTheFadeIn = true
local test_fade_in = Mg_OnFadeIn
function Mg_OnFadeIn()
  test_fade_in()
  local file = io.open(hge.get_path_to_user_data() .. "minigame", "ab")
  file:write("status: ", hge.label_get_string("mg_status"), "\n")
  file:close()
end
)");
  // The mini-game is fading in at frame 135; a part started then would have
  // been changed a second later.
  const std::string shot = game.Home() + "/replay.png";
  Play(kToTheMiniGame, 135, shot);
  const std::string notes = Notes();
  EXPECT_NE(notes.find("in: Shoot five bandits, spare the citizen!\n"
                       "status: Bandits 0/5    Shots 3/3    Time 30 s\n"),
            std::string::npos)
      << notes;
  for (const char* search : {"search", "Open the safe", "Time 60 s"})
    EXPECT_EQ(notes.find(search), std::string::npos) << search << "\n" << notes;
  // In the bar, centred: the gallery's line runs from x 355 ("Bandits"),
  // where the search's "Time 60 s" would leave the bar bare; the search's
  // task is the longer, from x 285, where the gallery's leaves it bare.
  // (Light grey to white: the fade-in may not have ended.)
  const Picture picture = LoadPicture(shot);
  ASSERT_EQ(picture.width, 1024);
  EXPECT_GT(CountNear(picture, 350, 714, 450, 744, 0xC0C0C0, 64), 30);
  EXPECT_EQ(CountNear(picture, 280, 676, 340, 706, 0xC0C0C0, 64), 0);
}

namespace {

// Where the item search's things are, in window points (the demo's safe is a
// 128 x 144 picture at (736, 424); the note's slot is at (860, 700)), and the
// colours of their pictures (demo/tools/make_minigame_pictures.py).
struct SearchPoint {
  int x, y;
  std::string Text() const { return std::to_string(x) + " " + std::to_string(y); }
};
struct SearchPlaces {
  SearchPoint overSafe{800, 490};   // the mouse over the safe
  SearchPoint slot{876, 716};       // the note in the panel
  SearchPoint carry{790, 480};      // the note carried onto the safe
  SearchPoint away{150, 600};       // the mouse off the safe
  SearchPoint body{758, 450};       // the safe's door, up-left of every mouse point
  SearchPoint rim{800, 437};        // the band along the safe's top, open or closed
  SearchPoint note{780, 490};       // the carried note, over the safe's door
  SearchPoint inside{762, 454};     // the open safe's dark inside
  std::uint32_t bodyColour = 0x686C78, rimColour = 0x969CAA, noteColour = 0xF5EBC8,
                insideColour = 0x18161A;
  // Frames of 0.1 s: over the safe, the note taken, carried, used on the safe
  // (the mouse leaves a frame later; the open picture shows from 0.4 s on).
  int hoverFrame = 40, takeFrame = 45, carryFrame = 48, useFrame = 56;
};
const SearchPlaces kSearch;

// The note found in the location and not used yet.
const char kNoteFoundSave[] =
    "g_user_data = { intro_seen = true, [\"\"] = { evidence_items = { note = \"founded\" } } }\n";

void ExpectColour(const Picture& picture, SearchPoint point, std::uint32_t rgb, const char* what) {
  EXPECT_TRUE(NearColor(picture.At(point.x, point.y), rgb))
      << what << " " << Pixel(picture, point.x, point.y);
}

std::string SafeInputLine(int frame, const char* action, SearchPoint point) {
  return std::to_string(frame) + " " + action + " " + point.Text() + "\n";
}

// The note taken from the panel, carried onto the safe and used on it; the
// mouse leaves the safe a frame later.
std::string UseTheNoteOnTheSafe() {
  const SearchPlaces& at = kSearch;
  return SafeInputLine(at.takeFrame, "click left", at.slot) + SafeInputLine(at.carryFrame, "move", at.carry) +
         SafeInputLine(at.useFrame, "click left", at.carry) + SafeInputLine(at.useFrame + 1, "move", at.away);
}

// The splash is left out, so the menu comes at once; its fade-in leads to the
// mini-game, whose item search has appeared at about frame 35 (0.1 s frames)
// and started a frame later.
void OpenTheMiniGameFromTheMenu(GameRun& game) {
  std::string config = ReadFile(game.InitialConfig());
  const std::string splash = "lua_file = \"assets/data/scripts/splash.lua\"";
  ASSERT_NE(config.find(splash), std::string::npos);
  config.replace(config.find(splash), splash.size(), "lua_file = \"\"");
  WriteFile(game.InitialConfig(), config);
  const std::string scripts = game.GameFolder() + "assets/data/scripts/";
  AppendFile(scripts + "screen_main.lua", R"(
local test_menu_in = g_main_screen.on_fade_in
g_main_screen.on_fade_in = "Test_MenuIn"
function Test_MenuIn()
  if test_menu_in and _G[test_menu_in] then _G[test_menu_in]() end
  hge.schedule(100, "Test_ToMiniGame")
end
function Test_ToMiniGame()
  if not hge.is_loaded_screen("g_minigame_screen") then
    hge.load_screen("assets/data/scripts/screen_minigame.lua", "g_minigame_screen", "minigame")
  end
  hge.fade("g_minigame_screen")
end
)");
  AppendFile(scripts + "screen_minigame.lua", R"(
local test_appeared = g_minigame_screen.on_subgame_appeared
g_minigame_screen.on_subgame_appeared = "Test_Appeared"
function Test_Appeared(n, name)
  local file = io.open(hge.get_path_to_user_data() .. "minigame", "ab")
  file:write(name, " appeared at ", string.format("%.1f", hge.clock()), " s\n")
  file:close()
  if test_appeared and _G[test_appeared] then _G[test_appeared](n, name) end
end
)");
}

TEST(DemoMiniGame, TheSafeStaysInSightUnderTheMouseWithTheNoteOnItAndWhileItOpens) {
  GameRun game;
  OpenTheMiniGameFromTheMenu(game);
  // The note was found in the location: the search comes first.
  WriteFile(game.UserFolder() + "save.tbl", kNoteFoundSave);
  const SearchPlaces& at = kSearch;
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, SafeInputLine(at.hoverFrame, "move", at.overSafe) + UseTheNoteOnTheSafe());
  // The last frame of each run: the mouse over the safe; the note carried onto
  // it; the safe opening (its open picture shows from 0.4 s after the click).
  const auto snapshot = [&](int frames) {
    const std::string shot = game.Home() + "/frame" + std::to_string(frames) + ".png";
    EXPECT_EQ(game.Run(frames, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
    return LoadPicture(shot);
  };

  const Picture hover = snapshot(at.hoverFrame + 3);
  ASSERT_EQ(hover.width, 1024) << ReadFile(game.UserFolder() + "minigame");
  ExpectColour(hover, at.body, at.bodyColour, "safe under the mouse");
  ExpectColour(hover, at.rim, at.rimColour, "safe under the mouse");

  const Picture carry = snapshot(at.useFrame - 1);
  ExpectColour(carry, at.body, at.bodyColour, "safe under the note");
  ExpectColour(carry, at.note, at.noteColour, "note over the safe");

  const Picture opening = snapshot(at.useFrame + 5);
  ExpectColour(opening, at.rim, at.rimColour, "opening safe");
  ExpectColour(opening, at.inside, at.insideColour, "opening safe");
  EXPECT_NE(ReadFile(game.UserFolder() + "minigame").find("search appeared"), std::string::npos);
}

// The safe stands in its place on the floor whichever part is played: shut
// while the note is still in the location (the gallery is played first),
// and, once the note has opened it, open for good, also when the gallery
// follows the search (a second or so after it is won).
TEST(DemoMiniGame, TheSafeStandsInItsPlaceShutUntilTheNoteOpensItThenOpen) {
  const SearchPlaces& at = kSearch;
  const struct {
    const char* what;
    const char* save;
    std::string steps;
    int frames;
    SearchPoint point;
    std::uint32_t colour;
  } cases[] = {
      {"shut safe in the gallery", GameRun::kReturningSave, SafeInputLine(40, "move", at.away), 60, at.body,
       at.bodyColour},
      {"open safe in the gallery", kNoteFoundSave, UseTheNoteOnTheSafe(), at.useFrame + 30,
       at.inside, at.insideColour},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun game;
    OpenTheMiniGameFromTheMenu(game);
    WriteFile(game.UserFolder() + "save.tbl", c.save);
    const std::string input = game.Home() + "/input.txt";
    const std::string shot = game.Home() + "/safe.png";
    WriteFile(input, c.steps);
    ASSERT_EQ(game.Run(c.frames, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}}), 0)
        << game.Stderr();
    const Picture picture = LoadPicture(shot);
    ASSERT_EQ(picture.width, 1024);
    EXPECT_NE(ReadFile(game.UserFolder() + "minigame").find("fire appeared"), std::string::npos);
    ExpectColour(picture, c.point, c.colour, c.what);
    ExpectColour(picture, at.rim, at.rimColour, c.what);
  }
}

}  // namespace
