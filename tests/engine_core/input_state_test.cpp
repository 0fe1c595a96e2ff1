/*
 * Tests InputState, which turns SDL events into frame input: one-frame edges (KeyDown, KeyUp,
 * LastKey, LastChar, the wheel total) that BeginFrame resets, held key state that lasts across
 * frames, and a queue of hgeInputEvent records read through Pending and drained by PopEvent. The
 * helpers build synthetic SDL events. Each test calls BeginFrame before feeding events, as a frame
 * loop would. The tests pin key codes to virtual-key values, characters to UTF-16 units and mouse
 * positions to game units.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sdl/input_state.h"

namespace {

using engine::InputState;

// Builds a keyboard event whose type and state agree; repeat marks an auto-repeat press, which
// must not make a new KeyDown edge.
SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false,
              Uint16 mod = KMOD_NONE) {
  // Zero-initialised, so every field the helper does not set is 0.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // At most the buffer size minus one byte is copied and the last byte stays zero from e{}, so the
  // text always ends; longer input is cut.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event Button(bool down, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The drain test feeds 2 and then -1, and expects Wheel() to report their sum, 1.
SDL_Event Wheel(int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// Reads Pending without draining it and keeps the key of each INPUT_CHAR record in queue order.
std::vector<int> Chars(const InputState& input) {
  std::vector<int> units;
  for (const hgeInputEvent& e : input.Pending()) {
    if (e.type == INPUT_CHAR) units.push_back(e.key);
  }
  return units;
}

TEST(InputState, EdgesLastOneFrameHeldStateStays) {
  InputState input;
  input.BeginFrame();
  input.HandleEvent(Key(true, SDL_SCANCODE_A, SDLK_a));
  input.HandleEvent(Text("a"));
  EXPECT_TRUE(input.KeyDown(HGEK_A));
  EXPECT_TRUE(input.KeyState(HGEK_A));
  EXPECT_EQ(input.LastKey(), HGEK_A);
  EXPECT_EQ(input.LastChar(), 'a');

  input.BeginFrame();  // held, no new edge
  input.HandleEvent(Key(true, SDL_SCANCODE_A, SDLK_a, true));
  EXPECT_FALSE(input.KeyDown(HGEK_A));
  EXPECT_TRUE(input.KeyState(HGEK_A));
  EXPECT_EQ(input.LastKey(), HGEK_A);  // repeats count for the last key

  input.BeginFrame();
  // BeginFrame clears the last key and character even while A is still held.
  EXPECT_EQ(input.LastKey(), 0);
  EXPECT_EQ(input.LastChar(), 0);
  input.HandleEvent(Key(false, SDL_SCANCODE_A, SDLK_a));
  EXPECT_TRUE(input.KeyUp(HGEK_A));
  EXPECT_FALSE(input.KeyState(HGEK_A));

  input.BeginFrame();
  // The release edge lasts only the frame it happened in.
  EXPECT_FALSE(input.KeyUp(HGEK_A));
}

TEST(InputState, KeyCodesAreWindowsVirtualKeys) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    int key;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, HGEK_ESCAPE}, {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0xC0},
      {SDL_SCANCODE_F12, SDLK_F12, 0x7B},            {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 0x2E},      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x11},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 0x65},          {SDL_SCANCODE_7, SDLK_7, '7'},
      // A French layout: the key in the place of Q types A, and counts as A.
      {SDL_SCANCODE_Q, SDLK_a, 'A'},
  };
  // A fresh InputState for each case, so LastKey can only come from that one press.
  for (const Case& c : cases) {
    InputState input;
    input.HandleEvent(Key(true, c.scancode, c.sym));
    EXPECT_EQ(input.LastKey(), c.key) << SDL_GetScancodeName(c.scancode);
  }
}

// One text event can give several records: é and € are one UTF-16 unit each and the emoji is the
// surrogate pair 0xD83D 0xDE00, so four units in all.
TEST(InputState, CharacterRecordsAsUtf16UnitsAndControlKeys) {
  InputState input;
  input.BeginFrame();
  input.HandleEvent(Text("é€😀"));  // two-, three- and four-byte UTF-8
  // Backspace, its repeat, Tab, Return and Escape each queue their control code (8, 8, 9, 13, 27)
  // with no text event.
  input.HandleEvent(Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE));
  input.HandleEvent(Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true));
  input.HandleEvent(Key(true, SDL_SCANCODE_TAB, SDLK_TAB));
  input.HandleEvent(Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN));
  input.HandleEvent(Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));
  // With Ctrl held, Backspace queues no character.
  input.HandleEvent(Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false, KMOD_LCTRL));
  input.HandleEvent(Key(true, SDL_SCANCODE_X, SDLK_x));  // no text follows: no character
  EXPECT_EQ(Chars(input), (std::vector<int>{0xE9, 0x20AC, 0xD83D, 0xDE00, 8, 8, 9, 13, 27}));
  EXPECT_EQ(input.LastKey(), HGEK_X);
  // LastChar is 0 because the presses after Escape gave no character.
  EXPECT_EQ(input.LastChar(), 0);

  input.BeginFrame();
  input.HandleEvent(Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN));
  // Return alone, with no text event, sets LastChar to 13.
  EXPECT_EQ(input.LastChar(), 13);
}

TEST(InputState, RecordsDrainWithoutTouchingTheFrameState) {
  InputState input;
  input.BeginFrame();
  // Shift and Caps Lock come through as HGEINP_SHIFT and HGEINP_CAPSLOCK in the record's flags.
  input.HandleEvent(Key(true, SDL_SCANCODE_B, SDLK_b, false, KMOD_LSHIFT | KMOD_CAPS));
  input.HandleEvent(Text("B"));
  input.HandleEvent(Wheel(2));
  input.HandleEvent(Wheel(-1));
  // One key-down, one character and two wheel records.
  ASSERT_EQ(input.Pending().size(), 4u);

  hgeInputEvent e;
  ASSERT_TRUE(input.PopEvent(&e));
  EXPECT_EQ(e.type, INPUT_KEYDOWN);
  EXPECT_EQ(e.key, HGEK_B);
  EXPECT_EQ(e.flags, HGEINP_SHIFT | HGEINP_CAPSLOCK);
  while (input.PopEvent(&e)) {
  }
  EXPECT_TRUE(input.Pending().empty());
  // Popping records leaves the frame's edges, last key, last char and wheel total as they were.
  EXPECT_TRUE(input.KeyDown(HGEK_B));
  EXPECT_EQ(input.LastKey(), HGEK_B);
  EXPECT_EQ(input.LastChar(), 'B');
  EXPECT_EQ(input.Wheel(), 1);

  input.BeginFrame();
  // After BeginFrame nothing is queued and the wheel total is back to 0.
  EXPECT_FALSE(input.PopEvent(&e));
  EXPECT_EQ(input.Wheel(), 0);
}

TEST(InputState, MouseButtonsInGameUnitsAndIgnoreStates) {
  InputState input;
  // Halving maps the window point (200, 100) to the game point (100, 50).
  input.SetMouseMapper([](float wx, float wy, float* gx, float* gy) {
    *gx = wx / 2;
    *gy = wy / 2;
  });
  input.BeginFrame();
  input.HandleEvent(Button(true, SDL_BUTTON_LEFT, 200, 100));
  float x = 0, y = 0;
  input.MousePos(&x, &y);
  EXPECT_FLOAT_EQ(x, 100.0f);
  EXPECT_FLOAT_EQ(y, 50.0f);
  // The left button counts as a key for the edge and for LastKey.
  EXPECT_TRUE(input.KeyDown(HGEK_LBUTTON));
  EXPECT_EQ(input.LastKey(), HGEK_LBUTTON);
  ASSERT_EQ(input.Pending().size(), 1u);
  EXPECT_EQ(input.Pending()[0].type, INPUT_MBUTTONDOWN);
  // The record carries the mapped x, 100, not the window's 200.
  EXPECT_FLOAT_EQ(input.Pending()[0].x, 100.0f);

  // State 33: the right button alone goes unrecorded.
  input.BeginFrame();
  // With the right button ignored, a right press changes no state and queues no button record; at
  // most a mouse move is queued.
  input.SetIgnoreRightButton(true);
  input.HandleEvent(Button(true, SDL_BUTTON_RIGHT, 0, 0));
  EXPECT_FALSE(input.KeyDown(HGEK_RBUTTON));
  EXPECT_FALSE(input.KeyState(HGEK_RBUTTON));
  // The left button is still held from the first frame.
  EXPECT_TRUE(input.KeyState(HGEK_LBUTTON));
  EXPECT_TRUE(input.Pending().empty() || input.Pending().back().type == INPUT_MOUSEMOVE);

  // State 32: held buttons are let go; no presses, no releases, no records.
  input.SetIgnoreButtons(true);
  // Ignoring all buttons drops the held left button at once.
  EXPECT_FALSE(input.KeyState(HGEK_LBUTTON));
  input.BeginFrame();
  input.HandleEvent(Button(false, SDL_BUTTON_LEFT, 0, 0));
  input.HandleEvent(Button(true, SDL_BUTTON_MIDDLE, 0, 0));
  EXPECT_FALSE(input.KeyUp(HGEK_LBUTTON));
  EXPECT_FALSE(input.KeyDown(HGEK_MBUTTON));
  // Neither the release nor the middle press is queued.
  EXPECT_TRUE(input.Pending().empty());

  input.SetIgnoreButtons(false);
  input.SetIgnoreRightButton(false);
  // With both flags cleared, a right press registers again.
  input.HandleEvent(Button(true, SDL_BUTTON_RIGHT, 0, 0));
  EXPECT_TRUE(input.KeyDown(HGEK_RBUTTON));
}

}  // namespace
