// One table of the conventions as the families apply them: error names of
// missing or wrong-typed strings, defaults of numbers and booleans, rounding
// against truncation, and the count rules of optional arguments.
#include "script/script_fixture.h"

#include <climits>
#include <functional>

#include "desktop_settings.h"
#include "game/game.h"
#include "support/crush_text.h"

namespace {

// A Lua snippet and the two ends of the error it must raise; the line number between them is not
// checked.
struct ErrorCase {
  const char* code;
  const char* prefix;  // the error's start: name "(" line "):" ...
  const char* message;  // ... and its end
};

// Adds nothing to ScriptTest. Its run returns a snippet's error text, or an empty string when the
// snippet succeeds.
class ConventionCases : public ScriptTest {};

TEST_F(ConventionCases, MissingOrWrongTypedStringsNameTheFunction) {
  // Makes plain the current screen, so the control functions have a screen to search.
  MakeCurrent("plain");
  // A boolean, table or function passed where a string is wanted gives the same "Nil value occure"
  // text as a missing argument, as hge.set_title(true) shows. The prefix is the C++ function's
  // name, which can differ from the Lua name. The last case passes a string of the right type but
  // an unknown value; it fails in the shared support code instead and quotes the value.
  const ErrorCase cases[] = {
      {"hge.set_title(nil)", "window_set_caption(", "):Nil value occure in hge.set_title\n"},
      {"hge.set_title(true)", "window_set_caption(", "):Nil value occure in hge.set_title\n"},
      {"hge.log(1) hge.fade({})", "fade_to_screen(", "):Nil value occure in hge.fade\n"},
      {"hge.fade('plain', true, nil)", "fade_to_screen(", "):Nil value occure in hge.fade\n"},
      {"hge.control_set_focus()", "set_input_focus(",
       "):Nil value occure in hge.control_set_focus\n"},
      {"hge.control_set_position({}, 1, 2)", "control_move(",
       "):Nil value occure in hge.control_set_position\n"},
      {"hge.control_set_visible(nil, true)", "control_visible(",
       "):Nil value occure in hge.control_set_visible\n"},
      {"hge.image_get_sprite(nil)", "image_get_sprite_alies(",
       "):Nil value occure in hge.image_get_sprite\n"},
      {"hge.image_set_sprite('img')", "image_set_sprite_alies(",
       "):Nil value occure in hge.image_set_sprite\n"},
      {"hge.location_get_place({})", "GetLocation(",
       "):Nil value occure in hge.location_get_place\n"},
      {"hge.location_show_hint(true)", "GetLocation(",
       "):Nil value occure in hge.location_show_hint\n"},
      {"hge.location_get_temperature(print)", "GetLocation(",
       "):Nil value occure in hge.location_get_temperature\n"},
      // The table readers name themselves too.
      {"hge.control_move_to{ control_id = {} }", "lua_get_string(",
       "):Nil value occure key: 'control_id' in hge.control_move_to\n"},
      {"hge.control_alpha_to{ control_id = 'c', on_finish = true }", "lua_get_string(",
       "):Nil value occure key: 'on_finish' in hge.control_alpha_to\n"},
      {"hge.control_ge_move_to{ control_id = 'c', entity_id = {} }", "lua_get_string(",
       "):Nil value occure key: 'entity_id' in hge.control_ge_move_to\n"},
      {"hge.control_ge_alpha_to{ on_finish = {} }", "lua_get_string(",
       "):Nil value occure key: 'on_finish' in hge.control_ge_alpha_to\n"},
      {"hge.control_ge_rotate_to{ control_id = print }", "lua_get_string(",
       "):Nil value occure key: 'control_id' in hge.control_ge_rotate_to\n"},
      {"hge.control_ge_scale_to{ entity_id = false }", "lua_get_string(",
       "):Nil value occure key: 'entity_id' in hge.control_ge_scale_to\n"},
      {"hge.control_ge_set_rotation_ex{ anchor = 5 }", "lua_get_vector(",
       "):ERROR: not table. key: 'anchor' in hge.control_ge_set_rotation_ex\n"},
      {"hge.control_ge_rotate_ex_to{ anchor = { 1, 'x' } }", "lua_get_vector(",
       "):not number key: 'anchor' element: 2 in hge.control_ge_rotate_ex_to\n"},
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
    // rfind with position 0 returns 0 only when the error starts with the prefix.
    EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << c.code << " -> " << error;
    // Guards the substr below: with an error shorter than the message the start position would
    // wrap and substr would throw.
    ASSERT_GE(error.size(), std::string(c.message).size()) << c.code;
    EXPECT_EQ(error.substr(error.size() - std::string(c.message).size()), c.message) << c.code;
  }
}

// A coordinate, size, alpha or time that is not a finite number would leave
// what it sets off the screen or out of time for good: refused, with the
// value, before anything is looked up or changed.
TEST_F(ConventionCases, CoordinatesAndTimesThatAreNotFiniteAreRefused) {
  MakeCurrent("plain");
  // Placing the mouse at (10, 20) lets the end of the test show that no refused call moved it.
  engine.SetMousePos(10, 20);
  // The expected texts carry N where the error's line number stood, matching what
  // WithoutLineNumbers leaves.
  const std::string script = "src\\lua_support(N):";
  // 1e39 is reported as inf and the string 'nan' as nan, so both are refused like 1/0 and 0/0.
  // None of the 'nope' controls is reported missing, which shows the check comes before the
  // lookup. In control_set_color the first number is named alpha and the other three color.
  const struct {
    const char* code;
    std::string text;
  } cases[] = {
      {"hge.cursor_set_pos(0/0, 5)", script + "position is not a number: nan\n"},
      {"hge.cursor_set_pos(5, 1/0)", script + "position is not a number: inf\n"},
      {"hge.cursor_set_pos(1e39, 5)", script + "position is not a number: inf\n"},
      {"hge.cursor_set_pos('nan', 5)", script + "position is not a number: nan\n"},
      {"hge.cursor_add('c', 'nothing', 0/0)", script + "time is not a number: nan\n"},
      {"hge.fire_particles('p', 1/0, 0)", script + "position is not a number: inf\n"},
      {"hge.fire_particles_magic('p', 0, -1/0)", script + "position is not a number: -inf\n"},
      {"hge.control_attach_magic_particles('nope', 'fx', 0/0, 0)",
       script + "position is not a number: nan\n"},
      {"hge.location_to_image_mode(1/0)", script + "time is not a number: inf\n"},
      {"hge.location_add_error_click(0/0, {})", script + "time is not a number: nan\n"},
      {"hge.schedule(1/0, 'f')", script + "time is not a number: inf\n"},
      {"hge.music_set_play_data{ fadeout_time = 0/0 }", script + "time is not a number: nan\n"},
      {"hge.music_set_play_data{ play_time = 1/0 }", script + "time is not a number: inf\n"},
      {"hge.music_set_play_data{ pause_time = 1/0 }", script + "time is not a number: inf\n"},
      {"hge.music_set_play_data{ pause_time = 0/0 }", script + "time is not a number: nan\n"},
      {"hge.long_effect_fadeout(1, 1/0)", script + "time is not a number: inf\n"},
      {"hge.effect_fadeout_replic(-1/0)", script + "time is not a number: -inf\n"},
      {"hge.label_start_typing('nope', 'text', 0/0, 10)", script + "time is not a number: nan\n"},
      {"hge.image_set_blink('nope', 1/0, 3, 'hide')", script + "time is not a number: inf\n"},
      {"hge.button_test_point('nope', 0/0, 5)", script + "position is not a number: nan\n"},
      {"hge.button_test_point('nope', 5, -1/0)", script + "position is not a number: -inf\n"},
      {"hge.location_is_over_ii(1/0, 5)", script + "position is not a number: inf\n"},
      {"hge.location_is_over_ii(5, 0/0)", script + "position is not a number: nan\n"},
      {"hge.location_is_over_ui(-1/0, 5)", script + "position is not a number: -inf\n"},
      {"hge.location_is_over_ui(5, 1e39)", script + "position is not a number: inf\n"},
      {"hge.control_set_color('nope', 0/0, 1, 1, 1)", script + "alpha is not a number: nan\n"},
      {"hge.control_set_color('nope', 1, 1/0, 1, 1)", script + "color is not a number: inf\n"},
      {"hge.control_set_color('nope', 1, 1, -1/0, 1)", script + "color is not a number: -inf\n"},
      {"hge.control_set_color('nope', 1, 1, 1, 0/0)", script + "color is not a number: nan\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithoutLineNumbers(run(c.code)), c.text) << c.code;
  // The cursor is still at (10, 20) and no warp was recorded, so none of the refused calls reached
  // the mouse.
  float x = 0, y = 0;
  engine.Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(y, 20.0f);
  EXPECT_TRUE(engine.mouseWarps.empty());
}

// Every function that looks a control up names itself after the lookup's
// text, both kinds: the Lua error naming the class asked for, and the older
// inline lookup's.
TEST_F(ConventionCases, ControlLookupsNameTheFunction) {
  MakeCurrent("plain");
  // The transform functions take a table.
  const auto call = [](const std::string& function) {
    // A name ending in _to, plus the rotation_ex setter, takes one table. "control_to_string"
    // contains "_to" at 7, not at its size minus 3, so it takes the five-string form.
    const bool table = function.rfind("_to") == function.size() - 3 ||
                       function == "control_ge_set_rotation_ex";
    // A typing speed that is no positive number is refused before the lookup.
    if (function == "label_start_typing") return "hge." + function + "('nope', 'nope', 0, 10)";
    // The table carries every key the transform readers ask for, and the five strings fill every
    // position a function reads, so each call gets as far as its control lookup.
    return "hge." + function +
           (table ? "{ control_id = 'nope', entity_id = 'e', points = {{0, 0}}, "
                    "time_line = {{0, 0}} }"
                  : "('nope', 'nope', 'nope', 'nope', 'nope')");
  };
  // Grouped by the class name each lookup asks for; the error quotes the id, that type and the
  // current screen's id.
  const struct {
    const char* type;
    std::vector<std::string> functions;
  } finds[] = {
      {"InteractiveItemsPanel", {"location_interactive_items_update"}},
      {"EntityHolder", {"entity_holder_ge_move_on_top", "holder_remove_ge"}},
      {"AControl",
       {"control_to_string", "control_mouse_l_button", "control_attach_magic_particles",
        "control_detach_magic_particles", "control_clear_transformations", "control_move_to",
        "control_alpha_to", "control_set_position", "control_set_visible", "control_get_visible",
        "control_get_color", "control_set_color", "control_set_hide", "control_get_hide",
        "control_set_enable", "control_get_enable", "control_get_param", "control_set_param",
        "control_ge_get_position", "control_ge_set_position", "control_ge_set_hotspot",
        "control_ge_get_hotspot", "control_ge_restart", "control_ge_finish", "control_ge_set_hide",
        "control_ge_get_hide", "control_ge_set_scale", "control_ge_set_alpha",
        "control_ge_get_alpha", "control_ge_set_rotation_ex", "control_ge_set_rotation",
        "control_ge_get_rotation", "control_ge_add_rotation", "control_ge_move_to",
        "control_ge_alpha_to", "control_ge_rotate_to", "control_ge_rotate_ex_to",
        "control_ge_scale_to", "control_ge_attach_to_mouse", "control_ge_attach_ge",
        "control_ge_sync_with_sound", "control_ge_remove_transform", "control_ge_set_sprite"}},
      {"Controls::Button", {"button_test_point", "button_set_state"}},
      {"Image",
       {"image_get_sprite", "image_set_sprite", "image_set_frame", "image_set_blink",
        "image_is_playing", "image_play", "image_stop", "image_set_on_finish_anim"}},
      {"Label",
       {"label_set_string", "label_get_state", "label_start_typing", "label_set_font",
        "label_set_shadow_font", "label_set_align", "label_enable_typing_sound"}},
      {"InteractiveArea",
       {"area_set_sprite", "area_get_sprite", "area_set_state", "area_get_state"}},
      {"List",
       {"list_add_item", "list_del_sel_item", "list_get_top", "list_set_top", "list_get_row_count",
        "list_get_item_count", "list_get_sel_item", "list_set_sel_item"}},
      {"Video", {"video_play", "video_stop"}},
  };
  for (const auto& kind : finds) {
    for (const std::string& function : kind.functions) {
      // For list_get_top the expected text is "can't find control with id:'nope and type: List'.
      // on screen: 'plain'.' in hge.list_get_top", with no line number and no trailing newline.
      EXPECT_EQ(run(call(function)), std::string("can't find control with id:'nope and type: ") +
                                         kind.type + "'. on screen: 'plain'.' in hge." + function)
          << function;
    }
  }
  // These functions look up without a type and raise through the shared support code, so their
  // text names only the id, carries a line number and ends in a newline.
  const std::vector<std::string> inlines = {
      "control_get_position", "control_get_rect", "control_set_rect", "button_get_state",
      "button_set_text", "label_get_string", "input_get_string", "input_set_string",
      "check_get_value", "check_set_value", "slider_get_value", "slider_set_value",
      "progress_get_value", "progress_set_value", "number_set_value", "dialog_get_state"};
  for (const std::string& function : inlines) {
    EXPECT_EQ(WithoutLineNumbers(run(call(function))),
              "src\\lua_support(N):can't find control with id:'nope'. in hge." + function + "\n")
        << function;
  }
}

TEST_F(ConventionCases, NumbersAndBooleansDefaultRoundOrTruncate) {
  // A number passed where a string is wanted is used as its text.
  EXPECT_EQ(run("hge.set_title(42)"), "");
  EXPECT_EQ(engine.System_GetState(HGE_TITLE), "42");

  EXPECT_EQ(run("hge.collect_garbage(2.9)"), "");  // number, truncated
  EXPECT_EQ(engine.System_GetState(HGE_CACHEHINT), 2);
  EXPECT_EQ(run("hge.collect_garbage()"), "");  // missing: 0
  EXPECT_EQ(engine.System_GetState(HGE_CACHEHINT), 0);
  EXPECT_EQ(run("hge.set_music_volume('70.9')"), "");  // numeric strings are numbers
  EXPECT_EQ(engine.System_GetState(HGE_MUSVOLUME), 70);

  // 2.9 rounds up to 3, while 2.5 and 20.5 go down to 2 and 20. The ends 1 and 20 are kept, but 0,
  // 25, -3 and nil all give the default 10.
  const struct {
    const char* value;
    int speed;
  } speeds[] = {{"2.9", 3}, {"2.5", 2}, {"20.5", 20}, {"0", 10}, {"25", 10}, {"nil", 10},
                {"1", 1}, {"-3", 10}};
  for (const auto& s : speeds) {
    // Setting 7 first makes a result of 10 show that the default was applied, not a value left
    // over from the previous case.
    SetMouseSpeed(7);
    EXPECT_EQ(run(std::string("hge.set_mouse_speed(") + s.value + ")"), "");
    EXPECT_EQ(GetMouseSpeed(), s.speed) << s.value;
  }

  // Starting windowed shows that a missing argument keeps windowed mode.
  engine.System_SetState(HGE_WINDOWED, true);
  EXPECT_EQ(run("hge.set_fullscreen()"), "");  // missing boolean: false
  EXPECT_TRUE(engine.System_GetState(HGE_WINDOWED));
  EXPECT_EQ(run("hge.set_fullscreen(0)"), "");  // only nil and false are false
  EXPECT_FALSE(engine.System_GetState(HGE_WINDOWED));
  // Once set, fullscreen reads back as the Lua boolean true.
  EXPECT_EQ(eval("hge.is_fullscreen()"), "true");
}

// A number that becomes an int, given beyond the int range or as NaN, gives
// the range's nearest end or 0 (never a conversion the language leaves
// undefined): over every family's functions that take one.
TEST_F(ConventionCases, NumbersBeyondTheIntRangeGiveItsNearestEnd) {
  auto screen = MakeCurrent("plain");
  const struct {
    const char* value;
    int whole;
  } values[] = {{"2147483648", INT_MAX},  {"1e300", INT_MAX}, {"2^63", INT_MAX},
                {"-2147483649", INT_MIN}, {"-1e300", INT_MIN}, {"0/0", 0}};
  // Each value goes through every function, so each family's conversion to int is covered.
  const struct {
    const char* call;  // "%" stands for the number
    std::function<int()> read;
  } functions[] = {
      {"hge.collect_garbage(%)", [&] { return engine.System_GetState(HGE_CACHEHINT); }},
      {"hge.set_music_volume(%)", [&] { return engine.System_GetState(HGE_MUSVOLUME); }},
      {"hge.set_sound_volume(%)", [&] { return engine.System_GetState(HGE_FXVOLUME); }},
      {"hge.ini_set_int('s', 'k', %)", [&] { return engine.Ini_GetInt("s", "k", -1); }},
      {"hge.screen_call_on_user_click(%)",
       [&] { return screen->activated.empty() ? -1 : screen->activated.back(); }},
  };
  for (const auto& f : functions) {
    for (const auto& v : values) {
      std::string call = f.call;
      // Replaces the first % with the value; for example, hge.ini_set_int('s', 'k', 1e300) must
      // store INT_MAX.
      call.replace(call.find('%'), 1, v.value);
      EXPECT_EQ(run(call), "") << call;
      EXPECT_EQ(f.read(), v.whole) << call;
    }
  }
  // Beyond the range the mouse speed is out of its own too: the default.
  for (const auto& v : values) {
    SetMouseSpeed(7);
    EXPECT_EQ(run(std::string("hge.set_mouse_speed(") + v.value + ")"), "");
    EXPECT_EQ(GetMouseSpeed(), 10) << v.value;
  }
}

TEST_F(ConventionCases, CountRules) {
  auto current = MakeCurrent("plain");
  Register("menu");

  // close_window reads free only with exactly two arguments.
  TakeSteps();
  // With three arguments the free flag is not read, so no step is logged.
  EXPECT_EQ(run("hge.close_window(true, true, 1)"), "");
  EXPECT_TRUE(TakeSteps().empty());
  // Exactly two arguments with free true make the current screen free its resources, logged as
  // "plain Free".
  EXPECT_EQ(run("hge.close_window(true, true)"), "");
  EXPECT_EQ(TakeSteps(), std::vector<std::string>{"plain Free"});
  EXPECT_EQ(run("hge.close_window(false, true)"), "");
  EXPECT_TRUE(TakeSteps().empty());
  // None of these calls set the game's close-window flag.
  EXPECT_FALSE(Game::GetCloseWindow());

  // fade: one argument (false, ""); two or more than three: mode ""; exactly
  // three: the mode.
  struct FadeCase {
    const char* code;
    const char* previous;  // the previous-screen stack's top afterwards
  };
  // The second argument decides whether the current screen is pushed on the previous-screen stack:
  // true leaves plain on top, false or missing leaves the stack empty. The mode does not change
  // which screen comes next.
  const FadeCase fades[] = {
      {"hge.fade('menu')", ""},
      {"hge.fade('menu', false)", ""},
      {"hge.fade('menu', true)", "plain"},
      {"hge.fade('menu', true, 'x', 1)", "plain"},
      {"hge.fade('menu', true, 'sync')", "plain"},
  };
  for (const FadeCase& f : fades) {
    // Each case starts from fresh screen state, with plain current and menu registered, so the
    // previous-screen stack starts empty.
    AGameWindow::ClearScreenState();
    AGameWindow::AddScreen(current);
    Register("menu");
    AGameWindow::SetCurrentScreen(current);
    // Drains the script's notes, so only this case's change is compared.
    LuaCalls();
    EXPECT_EQ(run(f.code), "") << f.code;
    EXPECT_EQ(AGameWindow::GetPrevScreenId(), f.previous) << f.code;
    EXPECT_EQ(LuaCalls(), std::vector<std::string>{"change plain>menu"}) << f.code;
  }

  // screenshot: a name with one argument, the engine's default without.
  EXPECT_EQ(run("hge.screenshot() hge.screenshot('shot.png')"), "");
  // The first shot has no name and takes the engine's default, so only the second is checked by
  // name.
  ASSERT_EQ(engine.snapshots.size(), 2u);
  EXPECT_EQ(engine.snapshots[1], "shot.png");

  // enum_files: a wildcard starts, no argument continues.
  engine.AddFile("saves/a.tbl", "1");
  engine.AddFile("saves/b.tbl", "2");
  engine.AddFile("saves/c.txt", "3");
  // The wildcard starts a listing, and each call without an argument returns the next match. c.txt
  // does not match *.tbl, so after a.tbl and b.tbl the listing ends with an empty string.
  EXPECT_EQ(eval("hge.enum_files('saves/*.tbl')"), "a.tbl");
  EXPECT_EQ(eval("hge.enum_files()"), "b.tbl");
  EXPECT_EQ(eval("hge.enum_files()"), "");
}

}  // namespace
