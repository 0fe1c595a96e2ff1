/*
 * Turns SDL events into one frame's input: HandleEvent sends each event to OnKey, OnText, OnButton
 * or the mouse cases, which set the held, pressed and released bits, the last key and character
 * and the wheel, and queue an hgeInputEvent for each. BeginFrame must run before the frame's
 * events; it clears the per-frame edges, the queue, the last key and character and the wheel,
 * while held bits, the mouse position and mouse-over carry over. Window coordinates go through the
 * optional mapper, and the game drains the records with PopEvent.
 */
#include "sdl/input_state.h"

#include "sdl/key_codes.h"

namespace engine {
namespace {

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both sides, so either side sets the flag.
int FlagsFromMods(Uint16 mods) {
  int flags = 0;
  if (mods & KMOD_SHIFT) flags |= HGEINP_SHIFT;
  if (mods & KMOD_CTRL) flags |= HGEINP_CTRL;
  if (mods & KMOD_ALT) flags |= HGEINP_ALT;
  if (mods & KMOD_CAPS) flags |= HGEINP_CAPSLOCK;
  if (mods & KMOD_SCROLL) flags |= HGEINP_SCROLLLOCK;
  if (mods & KMOD_NUM) flags |= HGEINP_NUMLOCK;
  return flags;
}

// Next code point of UTF-8 text; malformed bytes give U+FFFD.
char32_t NextCodePoint(const unsigned char*& p) {
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  // The lead byte gives the number of continuation bytes: 0xE2 gives 2; a stray continuation byte
  // (0x80 to 0xBF) gives -1 and so U+FFFD.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c > 0xF4) return 0xFFFD;
  // Keeps only the lead byte's payload bits: with extra 2 the mask is 0x3F >> 2 = 0x0F, so 0xE2
  // gives 2.
  char32_t cp = c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // A byte that is not a continuation, the terminating NUL included, is left unread, so the next
    // call starts on it and the loop never passes the string's end.
    if ((*p & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (*p++ & 0x3F);
  }
  return cp;
}

}  // namespace

// Held bits, the mouse position and mouse-over are not reset here: they last across frames.
void InputState::BeginFrame() {
  m_pressed.reset();
  m_released.reset();
  m_queue.clear();
  m_lastKey = 0;
  m_lastChar = 0;
  m_wheel = 0;
}

// Each record takes the current mouse position, so a caller maps the mouse before pushing, as
// OnButton does.
void InputState::Push(int type, int key, int flags, int chr, int wheel) {
  hgeInputEvent e;
  e.type = type;
  e.key = key;
  e.flags = flags;
  e.chr = chr;
  e.wheel = wheel;
  e.x = m_x;
  e.y = m_y;
  m_queue.push_back(e);
}

// Only the first character since the frame began or since the last key press is kept, so for a
// surrogate pair LastChar is the high half.
void InputState::PushChar(int unit, int flags) {
  Push(INPUT_CHAR, unit, flags, unit);
  if (m_lastChar == 0) m_lastChar = unit;
}

void InputState::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: OnKey(event.key, true); break;
    case SDL_KEYUP: OnKey(event.key, false); break;
    case SDL_TEXTINPUT: OnText(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN: OnButton(event.button, true); break;
    case SDL_MOUSEBUTTONUP: OnButton(event.button, false); break;
    case SDL_MOUSEMOTION:
      // Motion that SDL makes from touch is dropped here, as touch buttons are in OnButton.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      MapMouse(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      Push(INPUT_MOUSEMOVE, 0, FlagsFromMods(SDL_GetModState()));
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel is negated, so one sign always means one turning; an event with no
      // vertical notches gives no record.
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) break;
      m_wheel += notches;
      Push(INPUT_MOUSEWHEEL, 0, FlagsFromMods(SDL_GetModState()), 0, notches);
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_ENTER) m_mouseOver = true;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) m_mouseOver = false;
      break;
    default: break;
  }
}

void InputState::OnKey(const SDL_KeyboardEvent& e, bool down) {
  const int key = VirtualKeyFromSdl(e.keysym);
  // Keys that map to no code (0) or to one outside 1 to 255 give no record and touch no bits.
  if (!Valid(key)) return;
  int flags = FlagsFromMods(e.keysym.mod);
  if (down && e.repeat) flags |= HGEINP_REPEAT;
  Push(down ? INPUT_KEYDOWN : INPUT_KEYUP, key, flags);
  if (!down) {
    m_held[key] = false;
    m_released[key] = true;
    return;
  }
  // A repeat sets no pressed bit, so KeyDown is true once per press while records and characters
  // still come for each repeat.
  if (!e.repeat) m_pressed[key] = true;
  m_held[key] = true;
  m_lastKey = key;
  // Cleared so that the text arriving after this key press becomes LastChar.
  m_lastChar = 0;
  // Text input carries no control characters; these keys make them, repeats
  // included, as Windows does. Ctrl and Alt combinations type nothing.
  if ((key == HGEK_BACKSPACE || key == HGEK_TAB || key == HGEK_ENTER || key == HGEK_ESCAPE) &&
      !(flags & (HGEINP_CTRL | HGEINP_ALT)))
    PushChar(key, flags);
}

void InputState::OnText(const char* utf8) {
  const int flags = FlagsFromMods(SDL_GetModState());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    const char32_t cp = NextCodePoint(p);
    // Above U+FFFF the code point goes out as a UTF-16 pair: U+1F600 gives v = 0xF600, so 0xD83D
    // then 0xDE00; values above U+10FFFF give nothing.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      const char32_t v = cp - 0x10000;
      PushChar(static_cast<int>(0xD800 + (v >> 10)), flags);
      PushChar(static_cast<int>(0xDC00 + (v & 0x3FF)), flags);
    } else if (cp < 0x10000) {
      PushChar(static_cast<int>(cp), flags);
    }
  }
}

bool InputState::ButtonIgnored(int key) const {
  return m_ignoreButtons || (m_ignoreRight && key == HGEK_RBUTTON);
}

void InputState::OnButton(const SDL_MouseButtonEvent& e, bool down) {
  // Buttons SDL makes from touch are dropped.
  if (e.which == SDL_TOUCH_MOUSEID) return;
  const int key = VirtualKeyFromMouseButton(e.button);
  // Only left, right and middle have codes; other buttons give 0 and are dropped.
  if (!key) return;
  // The position is taken before the ignore check, so an ignored press still moves the cursor.
  MapMouse(static_cast<float>(e.x), static_cast<float>(e.y));
  if (down) {
    // An ignored press sets no bits and makes no record.
    if (ButtonIgnored(key)) return;
    m_pressed[key] = true;
    m_held[key] = true;
    m_lastKey = key;
    m_lastChar = 0;
  } else {
    // A release still arrives for a button held before it was ignored.
    if (!m_held[key]) return;
    m_held[key] = false;
    m_released[key] = true;
  }
  Push(down ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP, key, FlagsFromMods(SDL_GetModState()));
}

void InputState::MapMouse(float wx, float wy) {
  // Without a mapper, window coordinates stand as game units.
  if (m_mapper) {
    m_mapper(wx, wy, &m_x, &m_y);
  } else {
    m_x = wx;
    m_y = wy;
  }
}

void InputState::MousePos(float* x, float* y) const {
  if (x) *x = m_x;
  if (y) *y = m_y;
}

void InputState::SetMousePos(float x, float y) {
  m_x = x;
  m_y = y;
}

// With a null event the front record is still removed.
bool InputState::PopEvent(hgeInputEvent* event) {
  if (m_queue.empty()) return false;
  if (event) *event = m_queue.front();
  m_queue.pop_front();
  return true;
}

void InputState::SetIgnoreButtons(bool ignore) {
  m_ignoreButtons = ignore;
  // Clearing the held bits means the releases of these buttons find nothing held and make no
  // record or released bit.
  if (ignore) {
    m_held[HGEK_LBUTTON] = m_held[HGEK_RBUTTON] = m_held[HGEK_MBUTTON] = false;
  }
}

void InputState::SetIgnoreRightButton(bool ignore) {
  m_ignoreRight = ignore;
  // As above, for the right button only.
  if (ignore) m_held[HGEK_RBUTTON] = false;
}

}  // namespace engine
