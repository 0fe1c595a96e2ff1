// One table of the conventions as the families apply them: error names of
// missing or wrong-typed strings, defaults of numbers and booleans, rounding
// against truncation, and the count rules of optional arguments.
#include "script/script_fixture.h"

#include "desktop_settings.h"
#include "game/game.h"

namespace {

struct ErrorCase {
  const char* code;
  const char* prefix;  // the error's start: name "(" line "):" ...
  const char* message;  // ... and its end
};

class ConventionCases : public ScriptTest {};

TEST_F(ConventionCases, MissingOrWrongTypedStringsNameTheFunction) {
  MakeCurrent("plain");
  const ErrorCase cases[] = {
      {"hge.set_title(nil)", "window_set_caption(", "):Nil value occure\n"},
      {"hge.set_title(true)", "window_set_caption(", "):Nil value occure\n"},
      {"hge.log(1) hge.fade({})", "fade_to_screen(", "):Nil value occure\n"},
      {"hge.fade('plain', true, nil)", "fade_to_screen(", "):Nil value occure\n"},
      {"hge.string_iequals('a')", "string_iequals(", "):Nil value occure\n"},
      {"hge.ini_get_string('s', function() end)", "ini_get_string(", "):Nil value occure\n"},
      {"hge.ini_set_string('s', 'k')", "ini_set_string(", "):Nil value occure\n"},
      {"hge.cursor_add('n')", "cursor_add(", "):Nil value occure\n"},
      {"hge.fire_event('e')", "fire_event(", "):Nil value occure\n"},
      {"hge.load_screen('a', 'b')", "load_screen(", "):Nil value occure\n"},
      {"hge.crypt_file(nil, 'k')", "crypt_file(", "):Nil value occure\n"},
      {"hge.screenshot(false)", "screenshot(", "):Nil value occure\n"},
      {"hge.enum_files({})", "enum_files(", "):Nil value occure\n"},
      {"hge.open_folder()", "open_folder(", "):Nil value occure\n"},
      {"hge.sprite_get_rect()", "sprite_get_rect(", "):Nil value occure\n"},
      {"hge.load_screen('a', 'b', 'castle')", "src\\lua_support(",
       "):type is incorrect: 'castle'.\n"},
  };
  for (const ErrorCase& c : cases) {
    const std::string error = run(c.code);
    EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << c.code << " -> " << error;
    ASSERT_GE(error.size(), std::string(c.message).size()) << c.code;
    EXPECT_EQ(error.substr(error.size() - std::string(c.message).size()), c.message) << c.code;
  }
}

TEST_F(ConventionCases, NumbersAndBooleansDefaultRoundOrTruncate) {
  EXPECT_EQ(run("hge.set_title(42)"), "");
  EXPECT_EQ(engine.System_GetState(HGE_TITLE), "42");

  EXPECT_EQ(run("hge.collect_garbage(2.9)"), "");  // number, truncated
  EXPECT_EQ(engine.System_GetState(HGE_CACHEHINT), 2);
  EXPECT_EQ(run("hge.collect_garbage()"), "");  // missing: 0
  EXPECT_EQ(engine.System_GetState(HGE_CACHEHINT), 0);
  EXPECT_EQ(run("hge.set_music_volume('70.9')"), "");  // numeric strings are numbers
  EXPECT_EQ(engine.System_GetState(HGE_MUSVOLUME), 70);

  const struct {
    const char* value;
    int speed;
  } speeds[] = {{"2.9", 3}, {"2.5", 2}, {"20.5", 20}, {"0", 10}, {"25", 10}, {"nil", 10},
                {"1", 1}, {"-3", 10}};
  for (const auto& s : speeds) {
    SetMouseSpeed(7);
    EXPECT_EQ(run(std::string("hge.set_mouse_speed(") + s.value + ")"), "");
    EXPECT_EQ(GetMouseSpeed(), s.speed) << s.value;
  }

  engine.System_SetState(HGE_WINDOWED, true);
  EXPECT_EQ(run("hge.set_fullscreen()"), "");  // missing boolean: false
  EXPECT_TRUE(engine.System_GetState(HGE_WINDOWED));
  EXPECT_EQ(run("hge.set_fullscreen(0)"), "");  // only nil and false are false
  EXPECT_FALSE(engine.System_GetState(HGE_WINDOWED));
  EXPECT_EQ(eval("hge.is_fullscreen()"), "true");
}

TEST_F(ConventionCases, CountRules) {
  auto current = MakeCurrent("plain");
  Register("menu");

  // close_window reads free only with exactly two arguments.
  TakeSteps();
  EXPECT_EQ(run("hge.close_window(true, true, 1)"), "");
  EXPECT_TRUE(TakeSteps().empty());
  EXPECT_EQ(run("hge.close_window(true, true)"), "");
  EXPECT_EQ(TakeSteps(), std::vector<std::string>{"plain Free"});
  EXPECT_EQ(run("hge.close_window(false, true)"), "");
  EXPECT_TRUE(TakeSteps().empty());
  EXPECT_FALSE(Game::GetCloseWindow());

  // fade: one argument (false, ""); two or more than three: mode ""; exactly
  // three: the mode.
  struct FadeCase {
    const char* code;
    const char* previous;  // the previous-screen stack's top afterwards
  };
  const FadeCase fades[] = {
      {"hge.fade('menu')", ""},
      {"hge.fade('menu', false)", ""},
      {"hge.fade('menu', true)", "plain"},
      {"hge.fade('menu', true, 'x', 1)", "plain"},
      {"hge.fade('menu', true, 'sync')", "plain"},
  };
  for (const FadeCase& f : fades) {
    AGameWindow::ClearScreenState();
    AGameWindow::AddScreen(current);
    Register("menu");
    AGameWindow::SetCurrentScreen(current);
    LuaCalls();
    EXPECT_EQ(run(f.code), "") << f.code;
    EXPECT_EQ(AGameWindow::GetPrevScreenId(), f.previous) << f.code;
    EXPECT_EQ(LuaCalls(), std::vector<std::string>{"change plain>menu"}) << f.code;
  }

  // screenshot: a name with one argument, the engine's default without.
  EXPECT_EQ(run("hge.screenshot() hge.screenshot('shot.png')"), "");
  ASSERT_EQ(engine.snapshots.size(), 2u);
  EXPECT_EQ(engine.snapshots[1], "shot.png");

  // enum_files: a wildcard starts, no argument continues.
  engine.AddFile("saves/a.tbl", "1");
  engine.AddFile("saves/b.tbl", "2");
  engine.AddFile("saves/c.txt", "3");
  EXPECT_EQ(eval("hge.enum_files('saves/*.tbl')"), "a.tbl");
  EXPECT_EQ(eval("hge.enum_files()"), "b.tbl");
  EXPECT_EQ(eval("hge.enum_files()"), "");
}

}  // namespace
