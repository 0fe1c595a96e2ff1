// Timed input for running the real program in tests (HARROWMERE_INPUT): a
// text file, one step a line, "WHEN ACTION ARGUMENTS":
//   WHEN     a frame number (the loop's first frame is 0), or game time in
//            seconds such as "2.5s" (the first frame that starts at or after
//            it; with HARROWMERE_FRAME_TIME that is the same frame every run)
//   move X Y                      the mouse to window point (X, Y)
//   press left|right [X Y]        a button goes down (at (X, Y), else where the mouse is)
//   release left|right [X Y]      it comes up
//   click left|right [X Y]        down in this frame, up in the next
//   keydown NAME, keyup NAME      a key by its SDL scancode name (A, Return, Escape, F1, `)
//   key NAME                      down and up in the same frame
//   type TEXT                     the rest of the line, one character a frame, each
//                                 as key press, text and release ("\n" is Enter, "\\" a
//                                 backslash)
//   text TEXT                     the rest of the line in this one frame, as text
//                                 input alone, the way an input method or a busy
//                                 frame delivers it ("\n" is Enter, pressed there)
//   window EVENT                  a window event: focus_lost, focus_gained,
//                                 minimized, restored, hidden, shown or close
// Blank lines and lines starting with '#' are skipped. Steps due in the
// same frame run in file order. While the window is inactive no frames run,
// but the loop still counts its turns as frames, so that a step can end the
// pause.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {

struct ScriptedInputStep {
  enum class Action { Move, Press, Release, Click, KeyDown, KeyUp, Key, Type, Text, Window };

  int frame = -1;        // -1: timed by seconds
  double seconds = 0.0;
  Action action = Action::Move;
  bool hasPoint = false;
  int x = 0;
  int y = 0;
  Uint8 button = SDL_BUTTON_LEFT;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  std::string text;      // UTF-8; '\n' is Enter
  SDL_WindowEventID windowEvent = SDL_WINDOWEVENT_NONE;

  bool operator==(const ScriptedInputStep& other) const;
};

// Parses the file's text; on the first bad line false and "NAME:LINE: reason".
bool ParseScriptedInput(const std::string& text, const std::string& name,
                        std::vector<ScriptedInputStep>* steps, std::string* error);

// Reads and parses the file at `path`.
bool LoadScriptedInput(const std::string& path, std::vector<ScriptedInputStep>* steps,
                       std::string* error);

}  // namespace engine
