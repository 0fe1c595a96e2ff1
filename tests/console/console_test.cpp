/*
 * Drives the game console against a fake engine, a scratch folder and an open script runtime. Each
 * test gets a console laid out for 1024 × 768 with 20-pixel lines. It writes to a log file that
 * the fake engine names through HGE_LOGFILE, and Log reads that file back after flushing the
 * console's handle. The tests cover layout, showing and scrolling the log's last lines, and line
 * editing counted in characters rather than bytes. They also cover history, clipboard paste, name
 * completion, running Lua lines with errors sent to the log, and input from a whole frame of
 * queued characters.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "controls/console.h"
#include "core/common.h"
#include "core/debug.h"
#include "support/crush_text.h"
#include "lua/lua_support.h"
#include "script/script_runtime.h"
#include "support/fake_engine.h"
#include "support/scratch_folder.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // The script runtime opens with the first Lua file from the test data, and its stack is emptied
  // so tests can compare stack heights. The log is created empty and named to the engine, then
  // opened for appending and given to the console as its output.
  void SetUp() override {
    engine.SetIni("lua", "path_to_first_lua_file",
                  std::string(HARROWMERE_TEST_DATA_DIR) + "/lua/first.lua");
    script.Open();
    lua_settop(script.L(), 0);
    logPath = folder.Write("game.log", "");
    engine.System_SetState(HGE_LOGFILE, logPath.c_str());
    out = std::fopen(logPath.c_str(), "a");
    console = std::make_unique<Console>();
    console->SetOutput(out);
    console->InitLayout(1024.0f, 768.0f, 20.0f);
  }
  // The console is destroyed before its output file is closed and before the script runtime
  // closes.
  void TearDown() override {
    console.reset();
    std::fclose(out);
    script.Close();
  }

  // Flushes the console's handle first; otherwise text still buffered would be missing from the
  // file.
  std::string Log() {
    std::fflush(out);
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Type(const std::string& text) {
    // Each byte becomes one CharInput call, cast to unsigned char so bytes above 127 are not
    // passed as negative values.
    for (char c : text) console->CharInput(static_cast<unsigned char>(c));
  }
  void Enter(const std::string& line) {
    console->SetLine(line);
    // 13 is a carriage return, which runs the line just as Enter does.
    console->CharInput(13);
  }

  FakeEngine engine;
  FakeEngine::Scope scope{engine};
  ScratchFolder folder;
  ScriptRuntime script;
  std::string logPath;
  std::FILE* out = nullptr;
  std::unique_ptr<Console> console;
};

// For example, Lines(0, 2) gives "line0\nline1\n".
std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += "line" + std::to_string(i) + "\n";
  return text;
}

}  // namespace

TEST_F(ConsoleTest, LayoutCountsTheWholeLinesAboveTheInputLine) {
  // A 768-pixel screen gives the console its top half, 384 px. The input line sits one 20 px line
  // above that, at 364, and 364 / 20 = 18.2, so 18 whole lines fit; while empty they show as 18
  // line breaks.
  EXPECT_FLOAT_EQ(console->rect.y2, 384.0f);
  EXPECT_FLOAT_EQ(console->rect.x2, 1024.0f);
  EXPECT_FLOAT_EQ(console->GetInputLineY(), 364.0f);
  EXPECT_EQ(console->GetLineCount(), 18);
  EXPECT_EQ(console->GetText(), std::string(18, '\n'));
  EXPECT_TRUE(console->id > 0);
  EXPECT_FALSE(console->bStatic);
  EXPECT_TRUE(console->bEnabled);
  EXPECT_EQ(console->GetId(), "console");
  EXPECT_EQ(console->GetKind(), "console");
}

TEST_F(ConsoleTest, SetTextKeepsTheLastLinesOrSitsAtTheBottom) {
  console->InitLayout(1024.0f, 160.0f, 20.0f);  // 3 lines
  // Half of 160 is 80, and the input line takes 20 of it, which leaves 60 px, room for three 20 px
  // lines.
  ASSERT_EQ(console->GetLineCount(), 3);
  struct Case {
    const char* in;
    const char* shown;
  };
  // With more lines than fit, the last three are kept, and a last line without a break still
  // counts. Fewer lines are pushed to the bottom by leading breaks, and empty text shows three
  // empty lines.
  for (const Case c : {Case{"a\nb\nc\nd\n", "b\nc\nd\n"}, Case{"a\nb\nc\nd\ne", "b\nc\nd\ne"},
                       Case{"a\n", "\n\na\n"}, Case{"a\nb\nc\n", "a\nb\nc\n"}, Case{"", "\n\n\n"}}) {
    console->SetText(c.in);
    EXPECT_EQ(console->GetText(), c.shown) << c.in;
  }
}

// The log's tabs (Lua's print separates its values with them) have no glyph:
// they show as spaces up to the next stop of eight characters.
TEST_F(ConsoleTest, TabsShowAsSpacesToTheNextStop) {
  console->InitLayout(1024.0f, 160.0f, 20.0f);  // 3 lines
  struct Case {
    const char* in;
    const char* shown;
  };
  // A tab fills to the next multiple of eight columns: after "ab" it adds 6 spaces, and after
  // exactly eight characters a full 8. Each line starts again at column 0, and the last case
  // counts characters, not bytes.
  for (const Case c : {Case{"a\tb\n\n\n", "a       b\n\n\n"},
                       Case{"\t\n\n\n", "        \n\n\n"},
                       Case{"12345678\tx\n\n\n", "12345678        x\n\n\n"},
                       Case{"ab\tc\tdefghijk\te\n\n\n",
                            "ab      c       defghijk        e\n\n\n"},
                       Case{"abcdefg\tx\nab\ty\n\n", "abcdefg x\nab      y\n\n"},
                       Case{"\xC3\xA9t\xC3\xA9\tx\n\n\n", "\xC3\xA9t\xC3\xA9     x\n\n\n"}}) {
    console->SetText(c.in);
    EXPECT_EQ(console->GetText(), c.shown) << c.in;
  }
}

TEST_F(ConsoleTest, ReadLogTailWindowsAndAShortLog) {
  const std::string shortLog = folder.Write("short.log", Lines(0, 2));
  EXPECT_EQ(console->ReadLogTail(3, 1.0f, shortLog), Lines(0, 2));  // a log that fits: whole
  const std::string longLog = folder.Write("long.log", Lines(0, 10));
  struct Case {
    float scroll;
    std::string shown;
  };
  for (const Case& c : {Case{1.0f, Lines(7, 10)}, Case{0.0f, Lines(0, 3)},
                        Case{0.5f, Lines(4, 7)}, Case{0.9f, Lines(7, 10)}}) {
    EXPECT_EQ(console->ReadLogTail(3, c.scroll, longLog), c.shown) << c.scroll;
  }
  // A missing log is reported through the crash text with the source place, the path and the
  // system's error message.
  EXPECT_EQ(CrushWholeText([&] { console->ReadLogTail(3, 1.0f, folder.Path("none.log")); }),
            "src\\console(413):no file! " + folder.Path("none.log") +
                ": can't be read: No such file or directory\n");
}

// Standard output cannot go into the log (a user folder that cannot be
// written, or no log named): the game goes on with standard output where it
// was, the engine's log on stderr having said why.
TEST_F(ConsoleTest, InitLeavesStandardOutputWhereItWasWhenTheLogCannotBeOpened) {
  // Neither a folder nor a fifo can serve as the log, and an empty name is no log at all. For each
  // of them, Init must report no crash text and leave stdout on the same device and inode as
  // before.
  const std::string folderLog = folder.Path("as_folder.log");
  // A folder created under the log's name cannot be opened as a file.
  std::filesystem::create_directories(folderLog);
  // A pipe with no reader would hold an ordinary open for good.
  const std::string pipeLog = folder.Path("as_pipe.log");
  ASSERT_EQ(mkfifo(pipeLog.c_str(), 0600), 0);
  struct stat before;
  // stdout's device and inode are taken here, so each Init can be shown to leave it pointing at
  // the same file.
  ASSERT_EQ(fstat(fileno(stdout), &before), 0);
  for (const std::string& log : {folderLog, pipeLog, std::string()}) {
    SCOPED_TRACE(log);
    engine.System_SetState(HGE_LOGFILE, log.c_str());
    EXPECT_EQ(CrushWholeText([&] { console->Init(); }), "<none>");
    struct stat after;
    ASSERT_EQ(fstat(fileno(stdout), &after), 0);
    EXPECT_EQ(after.st_dev, before.st_dev);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
}

TEST_F(ConsoleTest, ClickingScrollsThroughALongLog) {
  console->InitLayout(1024.0f, 160.0f, 20.0f);
  {
    // The temporary stream closes at the end of the block, so the 40 lines are on disk before the
    // console reads the log.
    std::ofstream(logPath) << Lines(0, 40);
  }
  engine.SetMousePos(10.0f, 0.0f);
  console->MouseLButton(true);
  EXPECT_FALSE(console->MouseLButton(false));
  EXPECT_EQ(console->GetText(), Lines(0, 3));
  engine.SetMousePos(10.0f, 80.0f);
  console->MouseLButton(false);
  EXPECT_EQ(console->GetText(), Lines(37, 40));
}

TEST_F(ConsoleTest, EditingKeys) {
  Type("abd");
  EXPECT_EQ(console->GetLine(), "abd");
  console->KeyClick(HGEK_LEFT, 0);
  Type("c");
  EXPECT_EQ(console->GetLine(), "abcd");
  // Left and then typing inserts before d, which leaves the cursor after c, at 3.
  EXPECT_EQ(console->GetCursor(), 3);
  console->KeyClick(HGEK_HOME, 0);
  // Backspace at the start of the line changes nothing and returns false; Delete there removes the
  // a.
  EXPECT_FALSE(console->EditKey(HGEK_BACKSPACE, 8));  // nothing before the cursor
  console->KeyClick(HGEK_DELETE, 0);
  EXPECT_EQ(console->GetLine(), "bcd");
  console->KeyClick(HGEK_END, 0);
  EXPECT_TRUE(console->EditKey(HGEK_BACKSPACE, 8));
  EXPECT_EQ(console->GetLine(), "bc");
  console->KeyClick(HGEK_RIGHT, 0);
  // Right at the end of the line keeps the cursor at 2.
  EXPECT_EQ(console->GetCursor(), 2);
  // Characters count, not bytes.
  console->CharInput(0x00E9);
  console->KeyClick(HGEK_LEFT, 0);
  // Left steps over the whole two-byte character, and Delete removes both of its bytes, leaving
  // bc.
  console->KeyClick(HGEK_DELETE, 0);
  EXPECT_EQ(console->GetLine(), "bc");
  console->SetLine("\xC3\xA9x");
  console->KeyClick(HGEK_HOME, 0);
  // One Right from Home moves past the first character's two bytes, so z goes between it and x.
  console->KeyClick(HGEK_RIGHT, 0);
  Type("z");
  EXPECT_EQ(console->GetLine(), "\xC3\xA9zx");
  // The console key returns false, and with no character given it changes nothing.
  EXPECT_FALSE(console->KeyClick(HGEK_GRAVE, 0));
  EXPECT_EQ(console->GetLine(), "\xC3\xA9zx");
  // Keys that type a character act through it alone.
  for (int key : {int{HGEK_BACKSPACE}, int{HGEK_TAB}, int{HGEK_ENTER}, int{HGEK_ESCAPE}, int{'A'}})
    EXPECT_FALSE(console->KeyClick(key, key == 'A' ? 'a' : key)) << key;
  EXPECT_EQ(console->GetLine(), "\xC3\xA9zx");
  // None of these edits ran a line, so the history stays empty.
  EXPECT_TRUE(console->GetHistory().empty());
}

TEST_F(ConsoleTest, HistoryKeepsNoDuplicatesAndWrapsBothWays) {
  // A line that is already in the history is not added again, and the history lists the oldest
  // line first.
  Enter("a = 1");
  Enter("b = 2");
  Enter("a = 1");
  ASSERT_EQ(console->GetHistory(), (std::vector<std::string>{"a = 1", "b = 2"}));
  EXPECT_EQ(console->GetLine(), "");
  // Up starts at the newest line and puts the cursor at its end, 5.
  console->KeyClick(HGEK_UP, 0);
  EXPECT_EQ(console->GetLine(), "b = 2");
  EXPECT_EQ(console->GetCursor(), 5);
  console->KeyClick(HGEK_UP, 0);
  EXPECT_EQ(console->GetLine(), "a = 1");
  console->KeyClick(HGEK_UP, 0);  // past the oldest: the newest
  EXPECT_EQ(console->GetLine(), "b = 2");
  console->KeyClick(HGEK_DOWN, 0);
  EXPECT_EQ(console->GetLine(), "a = 1");
  console->KeyClick(HGEK_DOWN, 0);
  EXPECT_EQ(console->GetLine(), "b = 2");
  console->KeyClick(HGEK_DOWN, 0);  // past the newest: the oldest
  EXPECT_EQ(console->GetLine(), "a = 1");
}

TEST_F(ConsoleTest, ALongLineTakesNoMoreTextButStillEdits) {
  // 256 bytes is the line's limit: a typed character is dropped, and so is a Ctrl+V paste, which
  // returns false.
  console->SetLine(std::string(256, 'x'));
  Type("a");
  EXPECT_EQ(console->GetLine().size(), 256u);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  CopyTextToClipboard("pasted");
  engine.PressKey(HGEK_CTRL);
  EXPECT_FALSE(console->KeyClick(HGEK_V, 0));
  EXPECT_EQ(console->GetLine().size(), 256u);
  console->KeyClick(HGEK_LEFT, 0);
  // Editing still works at the limit. Left puts the cursor at 255, and Backspace removes the x
  // before it. That leaves room for one typed character, which goes in before the last x.
  EXPECT_EQ(console->GetCursor(), 255);
  console->CharInput(8);
  EXPECT_EQ(console->GetLine().size(), 255u);
  Type("a");
  EXPECT_EQ(console->GetLine(), std::string(254, 'x') + "ax");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(ConsoleTest, PasteStopsAtTheFirstLineBreak) {
  // The clipboard needs SDL's video subsystem.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  engine.PressKey(HGEK_CTRL);
  struct Case {
    const char* clipboard;
    const char* line;
  };
  // Only the text before the first \r or \n is pasted at the cursor, between < and >. A clipboard
  // that starts with a break pastes nothing but still returns true.
  for (const Case c : {Case{"abc\r\nmore", "<abc>"}, Case{"abc\nmore", "<abc>"},
                       Case{"\nabc", "<>"}, Case{"\r\n", "<>"}, Case{"plain", "<plain>"}}) {
    CopyTextToClipboard(c.clipboard);
    console->SetLine("<>");
    console->KeyClick(HGEK_LEFT, 0);
    EXPECT_TRUE(console->KeyClick(HGEK_V, 0));
    EXPECT_EQ(console->GetLine(), c.line) << c.clipboard;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(ConsoleTest, CompletionWithNoneOneAndManyMatches) {
  // With no matching name, completion leaves the line as it was.
  console->SetLine("zzz_none");
  console->CharInput(9);
  EXPECT_EQ(console->GetLine(), "zzz_none");

  console->SetLine("video_st");
  console->CharInput(9);
  // video_st completes to the one matching name, hge.video_stop, with the cursor after it, at 14.
  EXPECT_EQ(console->GetLine(), "hge.video_stop");
  EXPECT_EQ(console->GetCursor(), 14);

  // For a prefix with several matches, the line stays as typed and the log lists each matching
  // name on its own line, followed by an empty line.
  console->SetLine("video_");
  console->CharInput(27);
  EXPECT_EQ(console->GetLine(), "video_");
  EXPECT_NE(Log().find("hge.video_play\nhge.video_stop\n\n"), std::string::npos);

  console->SetLine("");
  // An empty line completes to nothing.
  console->CharInput(9);
  EXPECT_EQ(console->GetLine(), "");
}

TEST_F(ConsoleTest, CommandsRunAndErrorsGoToTheLogWhileTheGameRunsOn) {
  // Entered lines run as Lua, and any values they return are dropped, so the stack height is the
  // same afterwards.
  const int top = lua_gettop(script.L());
  Enter("console_value = 6 * 7 return 1, 2, 3");
  lua_getglobal(script.L(), "console_value");
  EXPECT_EQ(lua_tointeger(script.L(), -1), 42);
  lua_pop(script.L(), 1);
  EXPECT_EQ(lua_gettop(script.L()), top);  // results are not kept

  // A syntax error, an error thrown with a table and a call that fails each go to the log after
  // their echoed line, and the stack is left as it was.
  Enter("x = = 1");
  Enter("error({})");
  Enter("hge.video_stop()");
  const std::string log = Log();
  EXPECT_NE(log.find("console_value = 6 * 7 return 1, 2, 3\n"), std::string::npos);
  EXPECT_NE(log.find("x = = 1\n[string \"x = = 1\"]:1:"), std::string::npos);
  EXPECT_NE(log.find("error({})\n(error object is not a string)\n"), std::string::npos);
  EXPECT_NE(log.find("hge.video_stop()\n"), std::string::npos);
  EXPECT_NE(log.find("Nil value occure"), std::string::npos);
  EXPECT_EQ(lua_gettop(script.L()), top);
  // The console shows the end of the log.
  EXPECT_NE(console->GetText().find("(error object is not a string)"), std::string::npos);
}

// A slow frame holds many keys: every character reaches the line, in the
// order typed, Backspace and Enter among them; text without keys of its own
// (accented and Cyrillic letters, a character beyond 16 bits) as well.
TEST_F(ConsoleTest, EveryCharacterOfAFrameReachesTheLineInOrder) {
  // The console is handed to gui with AddCtrl and is not deleted by the test.
  hgeGUI gui;
  Console* shown = new Console();
  gui.AddCtrl(shown);
  shown->SetOutput(out);
  shown->InitLayout(1024.0f, 768.0f, 20.0f);
  shown->SetVisible(true);
  gui.SetFocus(shown->id);
  ASSERT_EQ(gui.GetFocus(), shown->id);
  // Plays one frame: the characters are queued as UTF-16 units and a key is held while gui
  // updates. The key is released before the engine moves to the next frame.
  auto frame = [&](const std::u16string& units, int lastKey) {
    for (char16_t unit : units) engine.QueueChar(unit);
    if (lastKey) engine.PressKey(lastKey);
    gui.Update(0.016f);
    if (lastKey) engine.ReleaseKey(lastKey);
    engine.AdvanceFrame(0.016f);
  };
  // \b removes the typed x, so the line reads get_sound_volume; the E key pressed at the end adds
  // nothing of its own.
  frame(u"get_sounx\bd_volume", HGEK_E);
  EXPECT_EQ(shown->GetLine(), "get_sound_volume");
  // Each two-unit surrogate pair becomes one four-byte UTF-8 character. The cursor counts
  // characters: 16 + 17 = 33.
  frame(u"  Zo\u00EB \u00DCnal \u0416\u0435\u043D\u044F \U0001F600", 0);
  EXPECT_EQ(shown->GetLine(),
            "get_sound_volume  Zo\xC3\xAB \xC3\x9Cnal "
            "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F \xF0\x9F\x98\x80");
  EXPECT_EQ(shown->GetCursor(), 33);

  // Enter runs the line typed before it; what follows starts the next one.
  frame(u"\bx\rprint('a')\r", HGEK_ENTER);
  // \b removes the last character before x is typed. The first \r runs that line and the second
  // runs print('a'), which leaves the line empty.
  EXPECT_EQ(shown->GetLine(), "");
  EXPECT_EQ(shown->GetHistory(),
            (std::vector<std::string>{
                "get_sound_volume  Zo\xC3\xAB \xC3\x9Cnal \xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F x",
                "print('a')"}));
  // Half a pair, a line feed and other control characters type nothing.
  frame(std::u16string{u'a', char16_t(0xDC00), u'\n', char16_t(0x7F), char16_t(1), u'b',
                       char16_t(0xD800), u'c'},
        HGEK_C);
  // Of the eight units queued, only a, b and c reach the line.
  EXPECT_EQ(shown->GetLine(), "abc");
}

// The console's own key types its character before it toggles the console:
// that character does not stay on the line; one typed before it does.
TEST_F(ConsoleTest, TheConsoleKeyLeavesNoCharacterOnTheLine) {
  Type("a`b");
  // The console key's character arrives through CharInput before the KeyClick. A KeyClick with
  // that same character removes it from the end of the line and returns false.
  console->CharInput('`');
  EXPECT_EQ(console->GetLine(), "a`b`");
  EXPECT_FALSE(console->KeyClick(HGEK_GRAVE, '`'));
  EXPECT_EQ(console->GetLine(), "a`b");
  // On another keyboard layout the same key types another letter.
  console->CharInput(0x451);
  // 0x451, typed and then given with the console key, is taken back just as '`' was.
  console->KeyClick(HGEK_GRAVE, 0x451);
  EXPECT_EQ(console->GetLine(), "a`b");
  // Nothing typed by it (a dead key): nothing is taken back.
  console->KeyClick(HGEK_GRAVE, 0);
  EXPECT_EQ(console->GetLine(), "a`b");
  console->KeyClick(HGEK_GRAVE, 'b');  // 'b' was not typed by it
  EXPECT_EQ(console->GetLine(), "a`b");
}
