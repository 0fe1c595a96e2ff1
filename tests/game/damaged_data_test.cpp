// Damaged data on the user's disk, tried against the real program: each case
// ends with a clear message that names the file and the problem (once), a
// failure exit where the game cannot go on, and never a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

// Swaps the first occurrence of `from` in the file for `to` and writes the file back. If `from` is
// absent, the ASSERT ends this helper before the write, so the file stays as it was and the test
// is marked failed.
void Replace(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = ReadFile(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << path;
  text.replace(at, from.size(), to);
  WriteFile(path, text);
}

// One way of spoiling the game's data; `damage` works on a fresh copy of the game before it runs.
struct DamageCase {
  const char* name;
  std::function<void(const GameRun&)> damage;
  bool fails;                       // the game cannot go on: non-zero exit
  std::vector<std::string> stderrOnce;  // each exactly once on stderr
  std::vector<std::string> log;         // each somewhere in the log
};

}  // namespace

TEST(DamagedData, EachCaseEndsWithAClearMessageNeverACrashOrAHang) {
  const std::string demo = std::string(HARROWMERE_SOURCE_DIR) + "/demo/";
  const std::string first = "assets/data/scripts/system/g_user_data.lua";
  // The lines the cases append follow the demo files' own.
  const std::string badLine = std::to_string(Count(ReadFile(demo + first), "\n") + 2);
  const std::string effects = "assets/audio/sound/effects.ini";
  const std::string effectLine = std::to_string(Count(ReadFile(demo + effects), "\n") + 1);
  // The cases with `fails` false expect the game to go on and only write to the log. Those with
  // `fails` true must also name the problem on stderr.
  const DamageCase cases[] = {
      {"syntax error in the first script",
       [](const GameRun& game) { AppendFile(game.FirstScript(), "\nlocal x = = 1\n"); },
       true,
       {"can't find file: '" + first + "'.", first + ":" + badLine + ": unexpected symbol near '='"},
       {}},
      {"runtime error in a screen handler",
       [](const GameRun& game) {
         // The broken function lives in the first script, and the menu names it only as a string.
         // So the error comes when the main screen fades in, not at load.
         AppendFile(game.FirstScript(),
                    "\nfunction Test_Broken() error(\"the handler broke\") end\n");
         AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
                    "\ng_main_screen.on_fade_in = \"Test_Broken\"\n");
       },
       true,
       {"the handler broke"},
       {}},
      {"truncated picture",
       [](const GameRun& game) {
         const std::string path = game.GameFolder() + "assets/images/screens/splash.png";
         const std::string bytes = ReadFile(path);
         // Half the bytes are kept, so the file keeps its start but cannot be decoded. The log
         // gets the decoder's detail after the "(" and stderr gets the shorter message.
         WriteFile(path, bytes.substr(0, bytes.size() / 2));
       },
       true,
       {"can't load texture: assets/images/screens/splash.png"},
       {"Can't decode texture: assets/images/screens/splash.png ("}},
      {"particle file with a bad value",
       [](const GameRun& game) {
         // Replace stops this case if the demo's line is not written with exactly this spacing.
         Replace(game.GameFolder() + "assets/particles/glows.ptc", "speed      = 0, 6",
                 "speed      = fast");
       },
       true,
       {"can't find emitter by name: 'glow_loop'", "glows.ptc"},
       {}},
      {"config without its splash section",
       [](const GameRun& game) {
         // The section header is renamed, so the section's key lookup finds nothing.
         Replace(game.InitialConfig(), "[splash_screens]", "[splash_screens_gone]");
       },
       true,
       {"config.ini: the key \"lua_table_name\" of section [splash_screens] is missing or empty."},
       {}},
      {"effects table naming an unknown sound",
       [](const GameRun& game) {
         // The line has all its fields but a name that matches nothing. The game only logs it and
         // exits 0.
         AppendFile(game.GameFolder() + "assets/audio/sound/effects.ini", "nosuch v50 t0 m100\n");
       },
       false,
       {},
       {effects + " line " + effectLine + ": the effect 'nosuch' is neither a resource"}},
      {"effects table with a cut line",
       [](const GameRun& game) {
         // The same kind of line with its last field cut is fatal instead.
         AppendFile(game.GameFolder() + "assets/audio/sound/effects.ini", "broken v50 t0\n");
       },
       true,
       {"can't parse '" + effects + "' line: " + effectLine},
       {}},
      {"save data cut short: the game starts as for a new player",
       [](const GameRun& game) {
         // The save is cut inside a value. Loading it fails, the reason is logged, and the player
         // starts as new.
         WriteFile(game.UserFolder() + "save.tbl", "g_user_data = { intro_seen = tr");
       },
       false,
       {},
       {"can't load user data: ", "Harrowmere Demo/save.tbl: not save data: `tr` at line 1"}},
      {"save data without the table",
       [](const GameRun& game) { WriteFile(game.UserFolder() + "save.tbl", "x = 1\n"); },
       false,
       {},
       {"can't load user data: ", "Harrowmere Demo/save.tbl: no table g_user_data"}},
      {"font that is no font",
       [](const GameRun& game) {
         WriteFile(game.GameFolder() + "assets/fonts/main.fnt", "[NOFONT]\nChar=\n");
       },
       false,
       {},
       {"Font assets/fonts/main.fnt has incorrect format."}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own GameRun, so one case's damage never reaches the next.
    GameRun game;
    c.damage(game);
    const int status = game.Run(80);
    const std::string err = game.Stderr();
    // A status of 128 or more is taken as death by a signal, as shells report it (139 for signal
    // 11).
    EXPECT_LT(status, 128) << "crashed: " << err;
    if (c.fails)
      EXPECT_NE(status, 0) << err;
    else
      EXPECT_EQ(status, 0) << err;
    // Count must be exactly 1, so a message printed twice fails as surely as one never printed.
    for (const std::string& part : c.stderrOnce) EXPECT_EQ(Count(err, part), 1u) << part << "\n" << err;
    const std::string log = ReadFile(game.UserFolder() + "game.log");
    for (const std::string& part : c.log) EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
  }
}
