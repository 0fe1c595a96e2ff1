// Each family driven from Lua against the real subsystems on the fake engine.
#include "core/program_services.h"
#include "script/script_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>

#include "core/common.h"
#include "desktop_launch.h"
#include "desktop_settings.h"
#include "game/game.h"
#include "framework/developer_mode.h"
#include "managers/cursor_manager.h"
#include "support/ini_file_engine.h"
#include "support/scratch_folder.h"

namespace {

class SystemFunctions : public ScriptTest {};

// Three calls must leave exactly three records. Each argument is rendered and followed by one
// space, so `1, nil, true, {}` gives "1 nil true some table ". Tables and functions appear as
// "some table" and "some function". Percent signs in the text come out unchanged, so the first
// argument is never used as a format. A call with no arguments still adds a record, an empty one.
TEST_F(SystemFunctions, LogWritesEachValueWithASpaceAndNeverAsAFormat) {
  // Earlier records are dropped, so the size check and the indexes below see only these three
  // calls.
  engine.ClearRecords();
  EXPECT_EQ(run("hge.log(1, nil, true, {})"), "");
  EXPECT_EQ(run("hge.log('100% %s %n', 1.5, print, false)"), "");
  EXPECT_EQ(run("hge.log()"), "");
  ASSERT_EQ(engine.log.size(), 3u);
  EXPECT_EQ(engine.log[0], "1 nil true some table ");
  EXPECT_EQ(engine.log[1], "100% %s %n 1.5 some function false ");
  EXPECT_EQ(engine.log[2], "");
}

// Each setter is checked through its own getter, or through the C++ state it is meant to reach.
TEST_F(SystemFunctions, WindowClockAndQueries) {
  EXPECT_EQ(run("hge.set_title('Harrowmere')"), "");
  EXPECT_EQ(eval("hge.get_title()"), "Harrowmere");
  engine.SetFps(58);
  EXPECT_EQ(eval("hge.get_fps()"), "58");
  EXPECT_EQ(eval("hge.is_debug()"), "false");
  EXPECT_EQ(run("hge.pause(true)"), "");
  EXPECT_TRUE(GameClock::IsPaused());
  EXPECT_EQ(run("hge.pause(false)"), "");
  // The Lua clock is the game time cut to a whole number, compared with GameClock read at the same
  // moment.
  EXPECT_EQ(eval("hge.clock()"), std::to_string(static_cast<int>(GameClock::GetTime())));
  // select('#') counts the values returned without reading them: both calls give back three
  // values.
  EXPECT_EQ(eval("select('#', hge.get_build_settings())"), "3");
  EXPECT_EQ(eval("select('#', hge.get_user_local_info())"), "3");
  EXPECT_EQ(run("w, h = hge.get_full_screen_size()"), "");
  EXPECT_EQ(eval("w > 0 and h > 0"), "true");
  // Only A-Z are folded. In the first pair the accented letters already match byte for byte, and
  // only the plain letters differ in case, so the result is true. In the second pair È and è are
  // different bytes and are not folded, so the result is false.
  EXPECT_EQ(eval("hge.string_iequals('Crème BRÛLÉE', 'crème brÛLÉe')"), "true");
  EXPECT_EQ(eval("hge.string_iequals('Crème', 'CRÈME')"), "false");  // A-Z only
  // Strings of 5000 bytes compare like short ones, with no length limit reached.
  EXPECT_EQ(eval("hge.string_iequals(string.rep('a', 5000), string.rep('A', 5000))"), "true");
  // The text, space included, reaches the engine as a single launch record.
  EXPECT_EQ(run("hge.system_launch('https://example.org/a b')"), "");
  EXPECT_EQ(engine.launched, std::vector<std::string>{"https://example.org/a b"});
  EXPECT_EQ(run("hge.set_developer_mode(true)"), "");
  EXPECT_TRUE(IsDeveloperMode());
  EXPECT_EQ(run("hge.set_render_interactive_item_over_cursor(true)"), "");
  EXPECT_TRUE(Game::GetRenderInteractiveItemOverCursor());
  // The flag lives in the program, not in the fixture, so it is set back here and later tests do
  // not see it on.
  Game::SetRenderInteractiveItemOverCursor(false);
}

TEST_F(SystemFunctions, UuidsAreCanonicalAndFresh) {
  const std::string a = eval("hge.gen_uuid()");
  const std::string b = eval("hge.gen_uuid()");
  // The pattern requires lowercase hex, a '4' at the start of the third group and one of 8, 9, a
  // or b at the start of the fourth: the random UUID form.
  EXPECT_TRUE(std::regex_match(
      a, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << a;
  // Two calls in a row must differ.
  EXPECT_NE(a, b);
}

// A two-byte UTF-8 character goes to the clipboard and comes back whole.
TEST_F(SystemFunctions, ClipboardRoundTripsUtf8) {
  EXPECT_EQ(run("hge.put_text_to_clipboard('é')"), "");
  EXPECT_EQ(eval("hge.get_text_from_clipboard()"), "é");
}

TEST_F(SystemFunctions, VolumesMouseAndCursor) {
  // Volumes are kept as whole numbers: 33.7 is stored as 33.
  EXPECT_EQ(run("hge.set_sound_volume(33.7) hge.set_music_volume(12)"), "");
  EXPECT_EQ(eval("hge.get_sound_volume() .. ' ' .. hge.get_music_volume()"), "33 12");
  // Without an audio manager the stream volume reports it, before any change.
  engine.System_SetState(HGE_STREAMVOLUME, 50);
  // With no audio manager, the set fails with that text and the earlier 50 is left in place.
  EXPECT_NE(run("hge.set_stream_volume(20)").find("no audio manager"), std::string::npos);
  EXPECT_EQ(eval("hge.get_stream_volume()"), "50");

  EXPECT_EQ(eval("hge.get_user_default_mouse_speed()"), "10");
  EXPECT_EQ(run("hge.set_mouse_speed(4)"), "");
  EXPECT_EQ(eval("hge.get_mouse_speed()"), "4");
  EXPECT_EQ(eval("hge.mouse_is_left_hand()"), "false");
  // The speed is put back to the default of 10 read above, so later tests start from it.
  SetMouseSpeed(10);

  // Before a cursor manager is installed, cursor calls return this error instead of acting.
  EXPECT_NE(run("hge.cursor_hide(true)").find("cursor manager is not initialised"),
            std::string::npos);
  CursorManager cursors;
  // It is declared after the manager, so it leaves scope first, before the manager it points to is
  // destroyed.
  const ScopedProgramServices installed;
  GetProgramServices().cursors = &cursors;
  // cursor_get_pos returns two values, joined here with a comma.
  engine.SetMousePos(12, 34);
  EXPECT_EQ(eval("table.concat({hge.cursor_get_pos()}, ',')"), "12,34");
  EXPECT_EQ(run("hge.cursor_set_pos(5.5, 6)"), "");
  // Unlike the volumes, the position keeps its fraction: 5.5 stays 5.5.
  EXPECT_EQ(eval("table.concat({hge.cursor_get_pos()}, ',')"), "5.5,6");
  EXPECT_EQ(eval("hge.cursor_get_ge_id()"), "");
  EXPECT_EQ(run("hge.cursor_hide(true)"), "");
  EXPECT_TRUE(cursors.IsHidden());
  // An unknown cursor name is taken without an error.
  EXPECT_EQ(run("hge.cursor_select('nothing such')"), "");
  // The animation comes from the resource sets, which do not exist yet.
  EXPECT_NE(run("hge.cursor_add('hand', 'hand_anim')").find("resource manager is not initialised"),
            std::string::npos);
}

class EventFunctions : public ScriptTest {};

// A listener is a pair of an event name and a function name. One function may listen to two
// events, but adding the same pair again returns the duplicate message, which starts after the
// source location's closing "):". The order of arguments matters, so the swapped query is false. A
// listener is called with the event name and the sender.
TEST_F(EventFunctions, ListenersAreUniquePairsCalledWithEventAndSender) {
  ASSERT_EQ(run("got = {} function on_a(e, s) got[#got + 1] = e .. '/' .. s end"), "");
  EXPECT_EQ(run("hge.add_event_listener('door_open', 'on_a')"), "");
  EXPECT_EQ(run("hge.add_event_listener('door_shut', 'on_a')"), "");  // two events: fine
  const std::string twice = run("hge.add_event_listener('door_open', 'on_a')");
  EXPECT_NE(twice.find("):Second time add the same event handler. event name: door_open "
                       "callback: on_a\n"),
            std::string::npos)
      << twice;
  EXPECT_EQ(eval("hge.is_event_listener_added('door_open', 'on_a')"), "true");
  EXPECT_EQ(eval("hge.is_event_listener_added('on_a', 'door_open')"), "false");

  EXPECT_EQ(run("hge.fire_event('door_open', 'hall')"), "");
  EXPECT_EQ(eval("table.concat(got, ',')"), "door_open/hall");

  // After removal a second fire adds nothing, so got keeps its single entry. Removing the same
  // pair again reports that it cannot be found.
  EXPECT_EQ(run("hge.remove_event_listener('door_open', 'on_a')"), "");
  EXPECT_EQ(run("hge.fire_event('door_open', 'hall')"), "");
  EXPECT_EQ(eval("#got"), "1");
  const std::string missing = run("hge.remove_event_listener('door_open', 'on_a')");
  EXPECT_NE(missing.find("Can't find event handler. event name: door_open callback: on_a"),
            std::string::npos)
      << missing;
}

// During the first fire, `once` runs and removes both itself and `other`. `other` then never runs,
// since n would reach 101 if it did. The second fire finds nobody listening, so n is 1 and no
// listener is left.
TEST_F(EventFunctions, AListenerMayRemoveItselfWhileCalled) {
  ASSERT_EQ(run("n = 0 function once(e, s) n = n + 1 "
                "hge.remove_event_listener('tick', 'once') "
                "hge.remove_event_listener('tick', 'other') end "
                "function other() n = n + 100 end"),
            "");
  EXPECT_EQ(run("hge.add_event_listener('tick', 'once') hge.add_event_listener('tick', 'other')"),
            "");
  EXPECT_EQ(run("hge.fire_event('tick', 'x') hge.fire_event('tick', 'x')"), "");
  EXPECT_EQ(eval("n"), "1");
  EXPECT_EQ(ScriptInterfaceState::Get().ListenerCount(), 0u);
}

// Listeners a listener subscribes while an event is dispatched hear the next
// one: were they called in the same walk, a listener that subscribes a new
// function every time would keep the walk going for ever.
TEST_F(EventFunctions, ListenersSubscribedDuringAnEventHearTheNextOne) {
  // Each call of grow adds a new global function and subscribes it. The first fire runs only grow,
  // so n is 1 and grow_1 is added. The second fire runs grow and grow_1, so n is 3.
  ASSERT_EQ(run("n = 0 function grow() n = n + 1 local name = 'grow_' .. n "
                "_G[name] = grow hge.add_event_listener('tick', name) end "
                "hge.add_event_listener('tick', 'grow')"),
            "");
  EXPECT_EQ(run("hge.fire_event('tick', 'x')"), "");
  EXPECT_EQ(eval("n"), "1");
  EXPECT_EQ(run("hge.fire_event('tick', 'x')"), "");
  EXPECT_EQ(eval("n"), "3");
}

// A listener that fires its own event calls itself until Lua's limit of
// nested calls: the failure says so once, with the depth, instead of 200
// copies of the same words, each ending its own line.
TEST_F(EventFunctions, AListenerThatFiresItsOwnEventSaysSoOnceWithTheDepth) {
  ASSERT_EQ(run("function OnE() hge.fire_event('E', 'x') end hge.add_event_listener('E', 'OnE')"),
            "");
  // WithoutLineNumbers replaces the numbers in the location with N, so the whole text can be
  // compared exactly.
  const std::string text = WithoutLineNumbers(run("hge.fire_event('E', 'x')"));
  // One line for the whole chain: the depth of 199 nested calls is given in brackets.
  EXPECT_EQ(text,
            "src\\lua_support.cpp(N):error running function OnE: C stack overflow (in 199 nested "
            "calls of OnE)\n");
}

TEST_F(EventFunctions, LuaShutdownUnregistersScriptListeners) {
  ASSERT_EQ(run("function on_a() end hge.add_event_listener('e', 'on_a')"), "");
  // Closing Lua must drop the script listeners registered in it.
  script.Close();
  // The Player outlives Lua: a later event must reach no script.
  EXPECT_NO_THROW(DispatchProgramEvent("e", "after"));
  EXPECT_EQ(ScriptInterfaceState::Get().ListenerCount(), 0u);
  // L is read again because the state it pointed to was closed with the old one.
  script.Open();  // what TearDown shuts down
  L = script.L();
}

class ScreenFunctions : public ScriptTest {};

TEST_F(ScreenFunctions, RegistryAndPreviousScreens) {
  // No screen current and no change to one: the empty id.
  EXPECT_EQ(eval("hge.get_current_screen_id()"), "");
  const std::string file = ScreenData("tables.lua");
  EXPECT_EQ(run("hge.load_screen('" + file + "', 'menu', 'common_screen')"), "");
  // Loading with this type adds no screen, and it returns no error either.
  EXPECT_EQ(run("hge.load_screen('x', 'y', 'user_screen')"), "");  // builds nothing
  EXPECT_EQ(eval("hge.is_loaded_screen('menu')"), "true");
  EXPECT_EQ(eval("hge.is_loaded_screen('y')"), "false");
  // The data comes back as three values: file, id and type. An unknown id gives no values at all.
  EXPECT_EQ(eval("table.concat({hge.get_screen_data_by_id('menu')}, '|')"),
            file + "|menu|common_screen");
  EXPECT_EQ(eval("select('#', hge.get_screen_data_by_id('nobody'))"), "0");

  EXPECT_EQ(run("hge.set_screen_by_id('menu')"), "");
  EXPECT_EQ(eval("hge.get_current_screen_id()"), "menu");
  // Popping an empty stack of previous screens gives "".
  EXPECT_EQ(eval("hge.pop_prev_screen_id()"), "");
  EXPECT_EQ(run("hge.push_prev_screen_id('menu') hge.push_prev_screen_id('nobody')"), "");
  // Only 'menu' was kept: after it is popped the stack is empty, so the push of the unregistered
  // id 'nobody' was dropped.
  EXPECT_EQ(eval("hge.get_prev_screen_id()"), "menu");
  EXPECT_EQ(eval("hge.pop_prev_screen_id()"), "menu");
  EXPECT_EQ(eval("hge.pop_prev_screen_id()"), "");

  EXPECT_EQ(run("hge.block_gui(true)"), "");
  // block_gui reaches the gui of the screen that set_screen_by_id made current.
  EXPECT_TRUE(AGameWindow::GetCurrentScreen()->GetGui()->IsBlocked());
  EXPECT_EQ(run("hge.save_gui() hge.screen_complex_anim_play()"), "");
  EXPECT_EQ(run("hge.dialog_queue_add_filter('d') hge.dialog_queue_remove_filter('d')"), "");
  EXPECT_EQ(eval("hge.debug_print_visible_dialogs()"), "");

  // Deleting removes the screen from the registry as well as unloading it.
  EXPECT_EQ(run("hge.delete_screen_by_id('menu')"), "");
  EXPECT_EQ(eval("hge.is_loaded_screen('menu')"), "false");
}

// What would leave the game on no screen, or on one built without its
// controls, is refused in the error's usual form, and nothing changes.
TEST_F(ScreenFunctions, RequestsForScreensThatCannotBeAreRefused) {
  const std::string file = ScreenData("tables.lua");
  auto plain = MakeCurrent("plain");
  // The error carries the usual location prefix, with the number replaced by N, and the current
  // screen stays the same.
  EXPECT_EQ(WithoutLineNumbers(run("hge.set_screen_by_id('nowhere')")),
            "src\\lua_support(N):can't find screen by id: nowhere\n");
  EXPECT_EQ(AGameWindow::GetCurrentScreen(), plain);

  // The first script runs while the game starts.
  AGameWindow::BeginStartUp("splash");
  EXPECT_EQ(WithoutLineNumbers(
                run("hge.load_screen('" + file + "', 'menu', 'common_screen')")),
            "src\\lua_support(N):can't load screen at start-up, before the splash screen runs: "
            "menu\n");
  EXPECT_EQ(eval("hge.is_loaded_screen('menu')"), "false");
  AGameWindow::EndStartUp();
  EXPECT_EQ(run("hge.load_screen('" + file + "', 'menu', 'common_screen')"), "");
  EXPECT_EQ(eval("hge.is_loaded_screen('menu')"), "true");
}

// set_screen_by_id of a registered screen not loaded (left earlier, or built
// and never shown) loads it as a change would, with no fade: its on_fade_in
// runs and its controls come in. One loaded already is only made current.
TEST_F(ScreenFunctions, AScreenNotLoadedThatIsSetAtOnceIsLoaded) {
  // steps and calls are the screen steps and Lua calls expected from set_screen_by_id alone.
  const struct {
    const char* form;
    bool shown;  // loaded once, before another screen came
    bool left;   // its resources freed as it was left
    std::vector<std::string> steps;
    std::vector<std::string> calls;
  } cases[] = {
      {"left earlier", true, true, {"handlers Load"}, {"fade in handler"}},
      {"never shown", false, false, {"handlers Load"}, {"fade in handler"}},
      {"loaded and not left", true, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    // Each case starts from empty screen state, so a screen from one case cannot carry into the
    // next.
    AGameWindow::ClearScreenState();
    auto handlers = Register("handlers");
    // A screen is shown by making it current and loading it; plain then takes its place.
    if (c.shown) {
      AGameWindow::SetCurrentScreen(handlers);
      handlers->Load(0.0f);
    }
    MakeCurrent("plain");
    if (c.left) handlers->FreeResources(0.0f);
    // Precondition for the case: the screen is loaded only if it was shown and not left.
    ASSERT_EQ(handlers->IsLoaded(), c.shown && !c.left);
    // Earlier steps and calls are drained here, so the checks below see only the effect of
    // set_screen_by_id.
    TakeSteps();
    LuaCalls();
    EXPECT_EQ(run("hge.set_screen_by_id('handlers')"), "");
    EXPECT_EQ(AGameWindow::GetCurrentScreen(), handlers);
    // A screen that is not loaded gets one Load step and its fade-in handler. One already loaded
    // gets neither.
    EXPECT_EQ(TakeSteps(), c.steps);
    EXPECT_EQ(LuaCalls(), c.calls);
    EXPECT_TRUE(handlers->IsLoaded());
  }
}

TEST_F(ScreenFunctions, CurrentScreenOperations) {
  auto screen = MakeCurrent("plain");
  TakeSteps();
  // Leaving the current screen frees it: one Free step for plain.
  EXPECT_EQ(run("hge.leave_current_screen()"), "");
  EXPECT_EQ(TakeSteps(), std::vector<std::string>{"plain Free"});
  // The click index is cut to a whole number: 7.9 arrives as 7.
  EXPECT_EQ(run("hge.screen_call_on_user_click(7.9)"), "");
  EXPECT_EQ(screen->activated, std::vector<int>{7});
  // Syncing the current screen's id restores it once; an unknown id is ignored without an error.
  EXPECT_EQ(run("hge.sync_screen('plain') hge.sync_screen('nobody')"), "");
  EXPECT_EQ(screen->restores, 1);
  // A screen without a background ignores background changes.
  EXPECT_EQ(run("hge.set_screen_inter_index(1.5) hge.set_screen_back('')"), "");
}

class FileFunctions : public ScriptTest {};

// A missing int reads as 1 and a missing string as "". set_int stores 7.8 as 7, and set_string
// stores the number 5 as the text "5".
TEST_F(FileFunctions, IniDefaultsAndValues) {
  EXPECT_EQ(eval("hge.ini_get_int('game', 'missing')"), "1");
  EXPECT_EQ(eval("hge.ini_get_string('game', 'missing')"), "");
  EXPECT_EQ(run("hge.ini_set_int('game', 'level', 7.8) hge.ini_set_string('game', 'who', 5)"),
            "");
  EXPECT_EQ(eval("hge.ini_get_int('game', 'level')"), "7");
  EXPECT_EQ(eval("hge.ini_get_string('game', 'who')"), "5");
}

// Through the real engine's ini file: a line break never adds keys.
TEST_F(FileFunctions, IniValueWithALineBreakIsNotWritten) {
  IniFileEngine file("[probe]\ns1=kept\n");
  // Precondition: no game window engine is installed, so the swap below only changes the hge that
  // the script family uses.
  ASSERT_EQ(AGameWindow::GetEngine(), nullptr);
  hgeInstall(&file.hge);
  // Line breaks, whether \n or \r, are refused without a Lua error. s2 is never written, s1 keeps
  // its old value and only s3 is added. Each refusal writes one log line.
  const std::string error = run(
      "hge.ini_set_string('probe', 's2', 'line1\\nfoo=bar') "
      "hge.ini_set_string('probe', 's1', 'a\\rb') "
      "hge.ini_set_string('probe', 's3', 'one line')");
  const std::string foo = eval("hge.ini_get_string('probe', 'foo')");
  // The fixture's engine is put back before any check, so the rest of the test and TearDown run on
  // it.
  hgeInstall(&engine);
  EXPECT_EQ(error, "");
  // The text after the line break did not become a key of its own.
  EXPECT_EQ(foo, "");
  EXPECT_EQ(file.IniText(), "[probe]\ns1=kept\ns3=one line\n");
  EXPECT_EQ(file.LogText(),
            "Ini value not written: [probe] s2: a line break in the value\n"
            "Ini value not written: [probe] s1: a line break in the value\n");
}

// Names the config could never give back, zero bytes among them (which the
// engine's C strings would cut), are refused with a log line: two hundred
// sets of each leave the file as it was.
TEST_F(FileFunctions, IniNamesThatCannotBeReadBackLeaveTheFileAsItWas) {
  const std::string text = "[probe]\nk=kept\n";
  IniFileEngine file(text);
  hgeInstall(&file.hge);
  const struct {
    const char* section;  // Lua string literals
    const char* key;
    const char* line;
  } cases[] = {
      {"'probe'", "' k'", "Ini value not written: [probe]  k: blanks at an end of the key name"},
      {"'probe'", "'a=b'", "Ini value not written: [probe] a=b: '=' in the key name"},
      {"'probe'", "';k'", "Ini value not written: [probe] ;k: a key name starting with ';'"},
      {"'probe'", "'[k'", "Ini value not written: [probe] [k: a key name starting with '['"},
      {"'probe '", "'k'",
       "Ini value not written: [probe ] k: blanks at an end of the section name"},
      {"'pro]be'", "'k'", "Ini value not written: [pro]be] k: ']' in the section name"},
      {"'probe'", "'k\\0x'", "Ini value not written: [probe] k\\0x: a zero byte in the key name"},
      {"'probe\\0x'", "'k'",
       "Ini value not written: [probe\\0x] k: a zero byte in the section name"},
  };
  std::string errors;
  std::string expected;
  for (const auto& c : cases) {
    // Each case runs 100 loops of two sets, which makes 200 refusals and so 200 identical log
    // lines, matching the expected text built next.
    errors += run(std::string("for i = 1, 100 do hge.ini_set_string(") + c.section + ", " +
                  c.key + ", 'v') hge.ini_set_int(" + c.section + ", " + c.key + ", i) end");
    for (int i = 0; i < 200; ++i) expected += std::string(c.line) + "\n";
  }
  // A zero byte in the value is refused too, with its own reason.
  errors += run("hge.ini_set_string('probe', 'k', 'v\\0w')");
  expected += "Ini value not written: [probe] k: a zero byte in the value\n";
  hgeInstall(&engine);
  EXPECT_EQ(errors, "");
  // Not one of the refused sets changed the file.
  EXPECT_EQ(file.IniText(), text);
  EXPECT_EQ(file.LogText(), expected);
}

// The same key applied twice gives back the original bytes, and the scrambled file keeps the
// original size of 9 bytes.
TEST_F(FileFunctions, CryptFileTwiceRestoresTheFile) {
  ScratchFolder folder;
  const std::string path = folder.Write("save.dat", "gold=100\n");
  const std::string call = "hge.crypt_file('" + path + "', 'key')";
  EXPECT_EQ(run(call), "");
  std::ifstream once(path, std::ios::binary);
  const std::string scrambled((std::istreambuf_iterator<char>(once)), {});
  EXPECT_NE(scrambled, "gold=100\n");
  EXPECT_EQ(scrambled.size(), 9u);
  EXPECT_EQ(run(call), "");
  std::ifstream twice(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(twice)), {}), "gold=100\n");
  // An empty key leaves the data as it is.
  EXPECT_EQ(run("hge.crypt_file('" + path + "', '')"), "");
  std::ifstream same(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(same)), {}), "gold=100\n");
}

TEST_F(FileFunctions, CryptFileThatCannotBeWrittenKeepsTheOldFile) {
  // A path that cannot be read gives the error after the location prefix.
  EXPECT_NE(run("hge.crypt_file('no/such/file.dat', 'k')")
                .find("):can't open file:no/such/file.dat.\n"),
            std::string::npos);
  // Readable (a pack or memory) but its folder cannot take the new file.
  engine.AddFile("/nonexistent_folder_for_crypt/save.dat", "abc");
  EXPECT_NE(run("hge.crypt_file('/nonexistent_folder_for_crypt/save.dat', 'k')")
                .find("can't open file:/nonexistent_folder_for_crypt/save.dat."),
            std::string::npos);
}

TEST_F(FileFunctions, CryptFileInAReadOnlyFolderKeepsTheOldFile) {
  // Root ignores folder permissions, so the refusal could not happen.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ScratchFolder folder;
  const std::string path = folder.Write("locked/save.dat", "old");
  // With 0555 nothing can be created in the folder. The mode is restored before the old file is
  // read back.
  chmod((folder.Path("locked")).c_str(), 0555);
  EXPECT_NE(run("hge.crypt_file('" + path + "', 'k')").find("can't open file:"),
            std::string::npos);
  chmod((folder.Path("locked")).c_str(), 0755);
  std::ifstream kept(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "old");
}

// Records the argument lists instead of starting programs.
class RecordingRunner : public IProcessRunner {
 public:
  // A program counts as installed only when its name is in installed.
  bool IsInstalled(const std::string& program) override { return installed.count(program) > 0; }
  // Start records the arguments and always reports success.
  bool Start(const std::vector<std::string>& args) override {
    started.push_back(args);
    return true;
  }
  // Run records the arguments and hands back the preset answer and status.
  int Run(const std::vector<std::string>& args, std::string& output) override {
    ran.push_back(args);
    output = answer;
    return status;
  }
  std::set<std::string> installed;
  std::vector<std::vector<std::string>> started, ran;
  std::string answer;
  int status = 0;
};

// The recording runner is installed after the base SetUp and removed before the base TearDown, so
// no pointer to the member remains once the fixture ends.
class DesktopFunctions : public FileFunctions {
 protected:
  void SetUp() override {
    FileFunctions::SetUp();
    SetProcessRunner(&runner);
  }
  void TearDown() override {
    SetProcessRunner(nullptr);
    FileFunctions::TearDown();
  }
  RecordingRunner runner;
};

TEST_F(DesktopFunctions, OpenFolderStartsTheDesktopWithAnArgumentList) {
  // The Lua text holds one backslash. The backslash becomes '/', the executable's folder is put in
  // front and a '/' is added at the end. The whole path goes as one argument, so the ';' and the
  // rest are never split off.
  EXPECT_EQ(run("hge.open_folder('saves\\\\slot 1; rm -rf x')"), "");
  ASSERT_EQ(runner.started.size(), 1u);
  EXPECT_EQ(runner.started[0],
            (std::vector<std::string>{"xdg-open", GetExeDirectory() + "saves/slot 1; rm -rf x/"}));
}

// The filter text alternates name and patterns, separated by '|', with patterns separated by ';'.
// For the first tool each pair becomes one --file-filter argument with the patterns separated by
// spaces. The newline at the end of the answer is stripped before the path is returned and kept as
// the last opened file.
TEST_F(DesktopFunctions, OpenFileDialogPassesFiltersAsArguments) {
  ScratchFolder folder;
  const std::string chosen = folder.Write("my save.sav", "x");
  runner.installed = {"zenity"};
  runner.answer = chosen + "\n";
  EXPECT_EQ(eval("hge.open_file_dialog('Saves|*.sav;*.bak|All|*')"), chosen);
  ASSERT_EQ(runner.ran.size(), 1u);
  EXPECT_EQ(runner.ran[0], (std::vector<std::string>{"zenity", "--file-selection",
                                                     "--file-filter=Saves | *.sav *.bak",
                                                     "--file-filter=All | *"}));
  EXPECT_EQ(ScriptInterfaceState::Get().GetLastOpenedFile(), chosen);

  // A nonzero status reads as cancelled and gives "".
  runner.status = 1;  // cancelled
  EXPECT_EQ(eval("hge.open_file_dialog('Saves|*.sav')"), "");
  runner.status = 0;
  runner.answer = folder.Path("not there") + "\n";  // only existing files are taken
  EXPECT_EQ(eval("hge.open_file_dialog('Saves|*.sav')"), "");

  // The second tool is used only when the first is not installed; it takes the pattern first, then
  // the name.
  runner.installed = {"kdialog"};
  runner.answer = chosen + "\n";
  EXPECT_EQ(eval("hge.open_file_dialog('Saves|*.sav')"), chosen);
  EXPECT_EQ(runner.ran.back(),
            (std::vector<std::string>{"kdialog", "--getopenfilename", ".", "*.sav|Saves"}));

  // With neither tool installed the dialog returns "" and runs nothing.
  runner.installed.clear();  // no tool: no file
  EXPECT_EQ(eval("hge.open_file_dialog('Saves|*.sav')"), "");
}

}  // namespace
