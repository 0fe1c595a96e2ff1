/*
 * Maps SDL keys and mouse buttons to HGE virtual-key codes and gives names for those codes.
 * VirtualKeyFromSdl first looks the scancode up in the table, so those keys go by their place on
 * the keyboard; letters and digits go by the layout's symbol, falling back to the scancode when
 * the symbol is neither a Latin letter nor a digit. Code 0 means no key, which InputState refuses.
 * KeyName returns strings held in static storage, so the pointers stay valid for the whole run.
 */
#include "sdl/key_codes.h"

#include <hge.h>

#include <array>

namespace engine {
namespace {

// One physical key and the code it gives, whatever the layout prints on it.
struct ScancodeKey {
  SDL_Scancode scancode;
  int key;
};

// Keys whose place matters more than their label.
constexpr ScancodeKey kScancodes[] = {
    {SDL_SCANCODE_ESCAPE, HGEK_ESCAPE}, {SDL_SCANCODE_BACKSPACE, HGEK_BACKSPACE},
    {SDL_SCANCODE_TAB, HGEK_TAB}, {SDL_SCANCODE_RETURN, HGEK_ENTER},
    {SDL_SCANCODE_RETURN2, HGEK_ENTER}, {SDL_SCANCODE_KP_ENTER, HGEK_ENTER},
    {SDL_SCANCODE_SPACE, HGEK_SPACE},
    {SDL_SCANCODE_LSHIFT, HGEK_SHIFT}, {SDL_SCANCODE_RSHIFT, HGEK_SHIFT},
    {SDL_SCANCODE_LCTRL, HGEK_CTRL}, {SDL_SCANCODE_RCTRL, HGEK_CTRL},
    {SDL_SCANCODE_LALT, HGEK_ALT}, {SDL_SCANCODE_RALT, HGEK_ALT},
    {SDL_SCANCODE_LGUI, HGEK_LWIN}, {SDL_SCANCODE_RGUI, HGEK_RWIN},
    {SDL_SCANCODE_APPLICATION, HGEK_APPS}, {SDL_SCANCODE_PAUSE, HGEK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, HGEK_CAPSLOCK}, {SDL_SCANCODE_NUMLOCKCLEAR, HGEK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, HGEK_SCROLLLOCK},
    {SDL_SCANCODE_PAGEUP, HGEK_PGUP}, {SDL_SCANCODE_PAGEDOWN, HGEK_PGDN},
    {SDL_SCANCODE_HOME, HGEK_HOME}, {SDL_SCANCODE_END, HGEK_END},
    {SDL_SCANCODE_INSERT, HGEK_INSERT}, {SDL_SCANCODE_DELETE, HGEK_DELETE},
    {SDL_SCANCODE_LEFT, HGEK_LEFT}, {SDL_SCANCODE_UP, HGEK_UP},
    {SDL_SCANCODE_RIGHT, HGEK_RIGHT}, {SDL_SCANCODE_DOWN, HGEK_DOWN},
    {SDL_SCANCODE_KP_0, HGEK_NUMPAD0}, {SDL_SCANCODE_KP_1, HGEK_NUMPAD1},
    {SDL_SCANCODE_KP_2, HGEK_NUMPAD2}, {SDL_SCANCODE_KP_3, HGEK_NUMPAD3},
    {SDL_SCANCODE_KP_4, HGEK_NUMPAD4}, {SDL_SCANCODE_KP_5, HGEK_NUMPAD5},
    {SDL_SCANCODE_KP_6, HGEK_NUMPAD6}, {SDL_SCANCODE_KP_7, HGEK_NUMPAD7},
    {SDL_SCANCODE_KP_8, HGEK_NUMPAD8}, {SDL_SCANCODE_KP_9, HGEK_NUMPAD9},
    {SDL_SCANCODE_KP_MULTIPLY, HGEK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, HGEK_ADD},
    {SDL_SCANCODE_KP_MINUS, HGEK_SUBTRACT}, {SDL_SCANCODE_KP_PERIOD, HGEK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, HGEK_DIVIDE},
    {SDL_SCANCODE_F1, HGEK_F1}, {SDL_SCANCODE_F2, HGEK_F2}, {SDL_SCANCODE_F3, HGEK_F3},
    {SDL_SCANCODE_F4, HGEK_F4}, {SDL_SCANCODE_F5, HGEK_F5}, {SDL_SCANCODE_F6, HGEK_F6},
    {SDL_SCANCODE_F7, HGEK_F7}, {SDL_SCANCODE_F8, HGEK_F8}, {SDL_SCANCODE_F9, HGEK_F9},
    {SDL_SCANCODE_F10, HGEK_F10}, {SDL_SCANCODE_F11, HGEK_F11}, {SDL_SCANCODE_F12, HGEK_F12},
    // The console key sits left of 1 whatever the layout prints on it.
    {SDL_SCANCODE_GRAVE, HGEK_GRAVE},
    {SDL_SCANCODE_SEMICOLON, HGEK_SEMICOLON}, {SDL_SCANCODE_EQUALS, HGEK_EQUALS},
    {SDL_SCANCODE_COMMA, HGEK_COMMA}, {SDL_SCANCODE_MINUS, HGEK_MINUS},
    {SDL_SCANCODE_PERIOD, HGEK_PERIOD}, {SDL_SCANCODE_SLASH, HGEK_SLASH},
    {SDL_SCANCODE_LEFTBRACKET, HGEK_LBRACKET}, {SDL_SCANCODE_BACKSLASH, HGEK_BACKSLASH},
    {SDL_SCANCODE_RIGHTBRACKET, HGEK_RBRACKET}, {SDL_SCANCODE_APOSTROPHE, HGEK_APOSTROPHE},
};

// The name shown for a code outside the digit, letter, numpad and function-key ranges.
struct KeyNameEntry {
  int key;
  const char* name;
};

// A code found neither here nor in KeyName's ranges is named "?".
constexpr KeyNameEntry kNames[] = {
    {HGEK_LBUTTON, "Left Mouse Button"}, {HGEK_RBUTTON, "Right Mouse Button"},
    {HGEK_MBUTTON, "Middle Mouse Button"}, {HGEK_ESCAPE, "Escape"},
    {HGEK_BACKSPACE, "Backspace"}, {HGEK_TAB, "Tab"}, {HGEK_ENTER, "Enter"},
    {HGEK_SPACE, "Space"}, {HGEK_SHIFT, "Shift"}, {HGEK_CTRL, "Ctrl"}, {HGEK_ALT, "Alt"},
    {HGEK_LWIN, "Left Win"}, {HGEK_RWIN, "Right Win"}, {HGEK_APPS, "Application"},
    {HGEK_PAUSE, "Pause"}, {HGEK_CAPSLOCK, "Caps Lock"}, {HGEK_NUMLOCK, "Num Lock"},
    {HGEK_SCROLLLOCK, "Scroll Lock"}, {HGEK_PGUP, "Page Up"}, {HGEK_PGDN, "Page Down"},
    {HGEK_HOME, "Home"}, {HGEK_END, "End"}, {HGEK_INSERT, "Insert"}, {HGEK_DELETE, "Delete"},
    {HGEK_LEFT, "Left Arrow"}, {HGEK_UP, "Up Arrow"}, {HGEK_RIGHT, "Right Arrow"},
    {HGEK_DOWN, "Down Arrow"}, {HGEK_GRAVE, "Grave"}, {HGEK_MINUS, "Minus"},
    {HGEK_EQUALS, "Equals"}, {HGEK_BACKSLASH, "Backslash"}, {HGEK_LBRACKET, "Left Bracket"},
    {HGEK_RBRACKET, "Right Bracket"}, {HGEK_SEMICOLON, "Semicolon"},
    {HGEK_APOSTROPHE, "Apostrophe"}, {HGEK_COMMA, "Comma"}, {HGEK_PERIOD, "Period"},
    {HGEK_SLASH, "Slash"}, {HGEK_MULTIPLY, "Numpad *"}, {HGEK_DIVIDE, "Numpad /"},
    {HGEK_ADD, "Numpad +"}, {HGEK_SUBTRACT, "Numpad -"}, {HGEK_DECIMAL, "Numpad ."},
};

}  // namespace

int VirtualKeyFromSdl(const SDL_Keysym& key) {
  // Linear scan; several scancodes share a code (both Enters, both Shifts, both Ctrls, both Alts),
  // so releasing one side clears the held bit the other side also set.
  for (const ScancodeKey& entry : kScancodes) {
    if (entry.scancode == key.scancode) return entry.key;
  }
  // Letters and digits follow the layout, as the Windows codes do.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return HGEK_A + (key.sym - SDLK_a);
  // Letters and digits are checked by symbol first, so a remapped layout gives the code of the
  // letter it types.
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return HGEK_0 + (key.sym - SDLK_0);
  // Reached only when the symbol is no Latin letter or digit; the key then gives the code of the
  // letter at its place.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return HGEK_A + (key.scancode - SDL_SCANCODE_A);
  // SDL orders scancodes 1 to 9 and then 0, so 1 to 9 are offset from HGEK_1 and 0 is taken alone
  // below.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
    return HGEK_1 + (key.scancode - SDL_SCANCODE_1);
  if (key.scancode == SDL_SCANCODE_0) return HGEK_0;
  // No code: InputState drops the key.
  return 0;
}

// Buttons other than left, right and middle, such as the side buttons, give 0.
int VirtualKeyFromMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return HGEK_LBUTTON;
    case SDL_BUTTON_RIGHT: return HGEK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return HGEK_MBUTTON;
    default: return 0;
  }
}

const char* KeyName(int key) {
  // Built once: for each code from HGEK_0 to HGEK_Z a two-byte string whose first byte is the code
  // and whose second is zero, so the code's character serves as its name.
  static const auto single = [] {
    std::array<std::array<char, 2>, 128> t{};
    for (int c = HGEK_0; c <= HGEK_Z; ++c) t[c][0] = static_cast<char>(c);
    return t;
  }();
  // Only digits and letters are read from the table, though the loop also fills the codes between
  // them.
  if ((key >= HGEK_0 && key <= HGEK_9) || (key >= HGEK_A && key <= HGEK_Z))
    return single[key].data();
  static const char* kNumpad[] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                                  "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};
  // Relies on the numpad codes being consecutive: HGEK_NUMPAD0 + 3 gives "Numpad 3".
  if (key >= HGEK_NUMPAD0 && key <= HGEK_NUMPAD9) return kNumpad[key - HGEK_NUMPAD0];
  static const char* kF[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                             "F7", "F8", "F9", "F10", "F11", "F12"};
  // The same offset for F1 to F12: HGEK_F1 + 9 gives "F10".
  if (key >= HGEK_F1 && key <= HGEK_F12) return kF[key - HGEK_F1];
  for (const KeyNameEntry& entry : kNames) {
    if (entry.key == key) return entry.name;
  }
  // Code 0 and any unlisted code fall through to here.
  return "?";
}

}  // namespace engine
