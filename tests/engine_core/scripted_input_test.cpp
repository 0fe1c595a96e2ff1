/*
 * Tests the scripted input format in two halves: parsing text into steps, and playing steps back
 * as SDL events one frame at a time. Small builders assemble each expected step field by field, so
 * a case compares a whole parsed step against one built here. Parse wraps ParseScriptedInput with
 * the file name run.txt, which every error message starts with. The playback tests turn each
 * frame's events into short strings through Describe and PlayFrame, so a frame compares as a list.
 * They need SDL's video subsystem, which the fixture starts once per suite.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl/scripted_input.h"
#include "sdl/scripted_input_player.h"

namespace {

using engine::ScriptedInputPlayer;
using engine::ScriptedInputStep;
using Action = ScriptedInputStep::Action;

// Only frame and action are set; the cases expect the parser to leave every other field as a
// default-built step has it.
ScriptedInputStep Step(int frame, Action action) {
  ScriptedInputStep step;
  step.frame = frame;
  step.action = action;
  return step;
}

// hasPoint is set with the coordinates, so "0s move 0 0" still counts as giving an explicit point
// even though it is 0,0.
ScriptedInputStep At(ScriptedInputStep step, int x, int y) {
  step.hasPoint = true;
  step.x = x;
  step.y = y;
  return step;
}

// Each builder takes a step by value and returns the changed copy, so they nest, as in
// ButtonStep(At(Step(4, Action::Release), -5, 7), SDL_BUTTON_RIGHT).
ScriptedInputStep ButtonStep(ScriptedInputStep step, Uint8 button) {
  step.button = button;
  return step;
}

ScriptedInputStep KeyStep(ScriptedInputStep step, SDL_Scancode scancode) {
  step.scancode = scancode;
  return step;
}

ScriptedInputStep TextStep(ScriptedInputStep step, const std::string& text) {
  step.text = text;
  return step;
}

ScriptedInputStep Window(ScriptedInputStep step, SDL_WindowEventID event) {
  step.windowEvent = event;
  return step;
}

// Timed in seconds instead of frames; frame keeps its default.
ScriptedInputStep Seconds(double seconds, Action action) {
  ScriptedInputStep step;
  step.seconds = seconds;
  step.action = action;
  return step;
}

// EXPECT rather than ASSERT: a failed parse records the parser's message and still returns what
// steps holds, so the caller's own size check reports the line.
std::vector<ScriptedInputStep> Parse(const std::string& text) {
  std::vector<ScriptedInputStep> steps;
  std::string error;
  EXPECT_TRUE(engine::ParseScriptedInput(text, "run.txt", &steps, &error)) << error;
  return steps;
}

TEST(ScriptedInputParse, GoodLines) {
  struct Case {
    const char* line;
    ScriptedInputStep step;
  } const cases[] = {
      {"0 move 10 20", At(Step(0, Action::Move), 10, 20)},
      {"  12\tclick  left 500 400  ", At(Step(12, Action::Click), 500, 400)},
      {"3 press right", ButtonStep(Step(3, Action::Press), SDL_BUTTON_RIGHT)},
      {"4 release right -5 7", ButtonStep(At(Step(4, Action::Release), -5, 7), SDL_BUTTON_RIGHT)},
      {"2.5s release left 1 2", At(Seconds(2.5, Action::Release), 1, 2)},
      {"0s move 0 0", At(Seconds(0.0, Action::Move), 0, 0)},
      {"7 key Escape", KeyStep(Step(7, Action::Key), SDL_SCANCODE_ESCAPE)},
      {"7 keydown left shift", KeyStep(Step(7, Action::KeyDown), SDL_SCANCODE_LSHIFT)},
      {"8 keyup `", KeyStep(Step(8, Action::KeyUp), SDL_SCANCODE_GRAVE)},
      {"8 key F1", KeyStep(Step(8, Action::Key), SDL_SCANCODE_F1)},
      {"9 type hello world\\n", TextStep(Step(9, Action::Type), "hello world\n")},
      {"9 type  a\\\\b ", TextStep(Step(9, Action::Type), " a\\b ")},
      {"9 type caf\xC3\xA9", TextStep(Step(9, Action::Type), "caf\xC3\xA9")},
      {"9 text Zo\xC3\xAB\\n", TextStep(Step(9, Action::Text), "Zo\xC3\xAB\n")},
      {"3 window focus_lost", Window(Step(3, Action::Window), SDL_WINDOWEVENT_FOCUS_LOST)},
      {"3 window focus_gained", Window(Step(3, Action::Window), SDL_WINDOWEVENT_FOCUS_GAINED)},
      {"1.5s window minimized", Window(Seconds(1.5, Action::Window), SDL_WINDOWEVENT_MINIMIZED)},
      {"4 window restored", Window(Step(4, Action::Window), SDL_WINDOWEVENT_RESTORED)},
      {"4 window hidden", Window(Step(4, Action::Window), SDL_WINDOWEVENT_HIDDEN)},
      {"4 window shown", Window(Step(4, Action::Window), SDL_WINDOWEVENT_SHOWN)},
      {"5 window close", Window(Step(5, Action::Window), SDL_WINDOWEVENT_CLOSE)},
  };
  for (const Case& c : cases) {
    const std::vector<ScriptedInputStep> steps = Parse(c.line);
    // ASSERT stops the test before steps[0] is read from an empty vector.
    ASSERT_EQ(steps.size(), 1u) << c.line;
    EXPECT_EQ(steps[0], c.step) << c.line;
  }
}

// Lines that are comments (even indented), blank lines and CRLF endings yield no step. Steps keep
// file order rather than being sorted by time: frame 5 stays ahead of frame 1. Empty input parses
// to no steps.
TEST(ScriptedInputParse, CommentsBlankLinesAndLineEndsAreSkippedOrderIsKept) {
  const std::vector<ScriptedInputStep> steps =
      Parse("# the menu\r\n\r\n   \n  # indented\n5 move 1 2\r\n1 key Return\n");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0], At(Step(5, Action::Move), 1, 2));
  EXPECT_EQ(steps[1], KeyStep(Step(1, Action::Key), SDL_SCANCODE_RETURN));
  EXPECT_TRUE(Parse("").empty());
}

TEST(ScriptedInputParse, BadLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  } const cases[] = {
      {"x move 1 2", "run.txt:1: bad time 'x' (a frame number, or seconds such as 2.5s)"},
      {"-1 move 1 2", "run.txt:1: bad time '-1' (a frame number, or seconds such as 2.5s)"},
      {"1.5 move 1 2", "run.txt:1: bad time '1.5' (a frame number, or seconds such as 2.5s)"},
      {"s move 1 2", "run.txt:1: bad time 's' (a frame number, or seconds such as 2.5s)"},
      {"1.2.3s move 1 2", "run.txt:1: bad time '1.2.3s' (a frame number, or seconds such as 2.5s)"},
      {"999999999 move 1 2",
       "run.txt:1: bad time '999999999' (a frame number, or seconds such as 2.5s)"},
      {"# ok\n\n1 jump", "run.txt:3: unknown action 'jump'"},
      {"1 Move 1 2", "run.txt:1: unknown action 'Move'"},
      {"1", "run.txt:1: missing action"},
      {"1 move 10", "run.txt:1: expected a point X Y"},
      {"1 move 10 y", "run.txt:1: expected a point X Y"},
      {"1 move 1.5 2", "run.txt:1: expected a point X Y"},
      {"1 move 1 2 3", "run.txt:1: unexpected '3'"},
      {"1 click middle 1 2", "run.txt:1: expected the button left or right, not 'middle'"},
      {"1 press", "run.txt:1: expected the button left or right, not ''"},
      {"1 click left 1", "run.txt:1: expected a point X Y"},
      {"1 release left 1 2 now", "run.txt:1: unexpected 'now'"},
      {"1 key Nokey", "run.txt:1: unknown key 'Nokey'"},
      {"1 keydown   ", "run.txt:1: expected a key name"},
      {"1 type", "run.txt:1: expected text to type"},
      {"1 type a\\tb", "run.txt:1: unknown escape in text (only \\n and \\\\)"},
      {"1 type a\\", "run.txt:1: unknown escape in text (only \\n and \\\\)"},
      {"1 move 1 2\r\n2 move 1 2\n3 kick", "run.txt:3: unknown action 'kick'"},
      {"1 text", "run.txt:1: expected text to type"},
      {"1 window", "run.txt:1: expected a window event"},
      {"1 window maximized", "run.txt:1: unknown window event 'maximized'"},
      {"1 window close now", "run.txt:1: unexpected 'now'"},
  };
  for (const Case& c : cases) {
    // The vector starts with one step so the size check below shows that a failed parse leaves it
    // as it was, with no partial steps appended.
    std::vector<ScriptedInputStep> steps{Step(0, Action::Move)};
    std::string error;
    EXPECT_FALSE(engine::ParseScriptedInput(c.text, "run.txt", &steps, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(steps.size(), 1u) << "left untouched: " << c.text;
  }
}

// A file that can't be read gives an error naming only the path, with no line number.
TEST(ScriptedInputParse, AMissingFileIsAnError) {
  std::vector<ScriptedInputStep> steps;
  std::string error;
  EXPECT_FALSE(engine::LoadScriptedInput("/nonexistent/run.txt", &steps, &error));
  EXPECT_EQ(error, "/nonexistent/run.txt: can't read the input file");
}

// One event as text, so a frame reads as a list.
std::string Describe(const SDL_Event& e) {
  // Key events print both the scancode name and the keycode number, so one string checks both. Any
  // button that isn't left prints as right. Window events other than ENTER print their numeric id.
  switch (e.type) {
    case SDL_MOUSEMOTION:
      return "move " + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return std::string(e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
             (e.button.button == SDL_BUTTON_LEFT ? "left " : "right ") +
             std::to_string(e.button.x) + "," + std::to_string(e.button.y);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return std::string(e.type == SDL_KEYDOWN ? "keydown " : "keyup ") +
             SDL_GetScancodeName(e.key.keysym.scancode) + "/" + std::to_string(e.key.keysym.sym);
    case SDL_TEXTINPUT: return std::string("text ") + e.text.text;
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_ENTER ? "enter"
                                                     : "window " + std::to_string(e.window.event);
    default: return "other";
  }
}

// The default time of 0.0 lets frame-timed tests ignore seconds.
std::vector<std::string> PlayFrame(ScriptedInputPlayer& player, int frame, double time = 0.0) {
  std::vector<std::string> out;
  for (const SDL_Event& e : player.Frame(frame, time)) out.push_back(Describe(e));
  return out;
}

using Events = std::vector<std::string>;

// Key codes follow the keyboard map, which the video subsystem sets up.
class ScriptedInputPlay : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// The first step's frame opens with enter, then a move to the click point, then the button down.
// The click's release comes one frame later, after a move back to the same point. The press at
// frame 4 has no point of its own and takes 10,20 from that frame's move. A release with a point
// moves there first.
TEST_F(ScriptedInputPlay, ClicksReleaseInTheNextFrameAndButtonsKeepTheMousePoint) {
  ScriptedInputPlayer player(Parse(
      "2 click left 500 400\n"
      "4 move 10 20\n"
      "4 press right\n"
      "5 release right 30 40\n"));
  EXPECT_EQ(PlayFrame(player, 0), Events{});
  EXPECT_EQ(PlayFrame(player, 1), Events{});
  // The pointer enters the window once, with its first step.
  EXPECT_EQ(PlayFrame(player, 2), (Events{"enter", "move 500,400", "down left 500,400"}));
  EXPECT_EQ(PlayFrame(player, 3), (Events{"move 500,400", "up left 500,400"}));
  EXPECT_EQ(PlayFrame(player, 4), (Events{"move 10,20", "down right 10,20"}));
  EXPECT_EQ(PlayFrame(player, 5), (Events{"move 30,40", "up right 30,40"}));
  EXPECT_EQ(PlayFrame(player, 6), Events{});
}

// Typing sends one character per frame: a in frame 1, b in frame 2, and the \n as a Return key in
// frame 3. In frame 1, the Escape key step's events come before the first typed character.
TEST_F(ScriptedInputPlay, KeysTypingAndSecondsFallInTheirFrames) {
  ScriptedInputPlayer player(Parse(
      "1 type ab\\n\n"
      "1 key Escape\n"
      "0.3s keydown Left Shift\n"
      "0.5s keyup Left Shift\n"));
  const std::string a = std::to_string(SDLK_a), b = std::to_string(SDLK_b);
  const std::string escape = std::to_string(SDLK_ESCAPE), enter = std::to_string(SDLK_RETURN);
  // Game time as the loop sums it: float frame times of 0.1 s.
  double time = 0.0;
  std::vector<Events> frames;
  for (int frame = 0; frame < 7; ++frame) {
    frames.push_back(PlayFrame(player, frame, time));
    // Each 0.1f adds slightly more than 0.1 to the double. Frame 3 runs at about 0.3000000045 and
    // frame 5 at about 0.5000000075, and the 0.3s and 0.5s steps land in those frames.
    time += 0.1f;
  }
  EXPECT_EQ(frames[0], Events{});
  EXPECT_EQ(frames[1], (Events{"keydown Escape/" + escape, "keyup Escape/" + escape,
                               "keydown A/" + a, "text a", "keyup A/" + a}));
  EXPECT_EQ(frames[2], (Events{"keydown B/" + b, "text b", "keyup B/" + b}));
  ASSERT_EQ(frames[3].size(), 3u);
  // rfind(prefix, 0) == 0 checks only the start of the string, leaving the keycode after the slash
  // unchecked.
  EXPECT_EQ(frames[3][0].rfind("keydown Left Shift/", 0), 0u) << frames[3][0];
  EXPECT_EQ(frames[3][1], "keydown Return/" + enter);
  EXPECT_EQ(frames[3][2], "keyup Return/" + enter);
  EXPECT_EQ(frames[4], Events{});
  ASSERT_EQ(frames[5].size(), 1u);
  EXPECT_EQ(frames[5][0].rfind("keyup Left Shift/", 0), 0u) << frames[5][0];
  EXPECT_EQ(frames[6], Events{});
}

// The first step sends x in frame 0 as keydown, text and keyup, then its two-byte character in
// frame 1 as a single text event with no keys. The second step, due at frame 1, starts only in
// frame 2, once the first has finished.
TEST_F(ScriptedInputPlay, TypingGoesOnAcrossStepsAndSendsWholeCharacters) {
  ScriptedInputPlayer player(Parse("0 type x\xC3\xA9\n1 type z\n"));
  EXPECT_EQ(PlayFrame(player, 0).size(), 3u);
  EXPECT_EQ(PlayFrame(player, 1), Events{"text \xC3\xA9"});
  EXPECT_EQ(PlayFrame(player, 2).size(), 3u);
  EXPECT_EQ(PlayFrame(player, 3), Events{});
}

// Text as an input method sends it: all in one frame, no keys but Enter,
// split into events of whole characters that fit SDL's 31 bytes.
TEST_F(ScriptedInputPlay, TextComesInOneFrameInWholeCharactersAndEnterInItsPlace) {
  const std::string cyrillic = "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F";  // four letters
  const std::string longText = "abcdefghijklmnopqrstuvwxyz01234" + cyrillic;  // 31 + 8 bytes
  ScriptedInputPlayer player(
      Parse("1 text Zo\xC3\xAB \xC3\x9Cnal\\nok\n2 text " + longText + "\n"));
  const std::string enter = std::to_string(SDLK_RETURN);
  EXPECT_EQ(PlayFrame(player, 0), Events{});
  // The \n splits the text: the part before it, a Return down and up, then the part after, all in
  // the same frame.
  EXPECT_EQ(PlayFrame(player, 1), (Events{"text Zo\xC3\xAB \xC3\x9Cnal", "keydown Return/" + enter,
                                      "keyup Return/" + enter, "text ok"}));
  // The 39 bytes split into the 31 ASCII bytes, which fill one event, and then the 8 Cyrillic
  // bytes.
  EXPECT_EQ(PlayFrame(player, 2), (Events{"text abcdefghijklmnopqrstuvwxyz01234", "text " + cyrillic}));
  EXPECT_EQ(PlayFrame(player, 3), Events{});

  // A character is never split across two events.
  ScriptedInputPlayer split(Parse("0 text " + std::string(30, 'x') + cyrillic + "\n"));
  // 30 bytes plus the next two-byte character would be 32, over 31, so the event ends after the 30
  // x's.
  EXPECT_EQ(PlayFrame(split, 0), (Events{"text " + std::string(30, 'x'), "text " + cyrillic}));
}

TEST_F(ScriptedInputPlay, WindowEventsFallInTheirFrames) {
  ScriptedInputPlayer player(Parse("1 window minimized\n1 window focus_lost\n3 window close\n"));
  EXPECT_EQ(PlayFrame(player, 0), Events{});
  // Both window steps of frame 1 come in file order. No enter event comes before them, unlike the
  // first pointer step in the clicks test.
  EXPECT_EQ(PlayFrame(player, 1),
            (Events{"window " + std::to_string(SDL_WINDOWEVENT_MINIMIZED),
                    "window " + std::to_string(SDL_WINDOWEVENT_FOCUS_LOST)}));
  EXPECT_EQ(PlayFrame(player, 2), Events{});
  EXPECT_EQ(PlayFrame(player, 3), Events{"window " + std::to_string(SDL_WINDOWEVENT_CLOSE)});
}

}  // namespace
