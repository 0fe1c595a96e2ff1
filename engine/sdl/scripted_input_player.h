// Plays scripted input steps into the frame loop: each frame asks for the
// SDL events that are due, as if the user had made them.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "sdl/scripted_input.h"

namespace engine {

class ScriptedInputPlayer {
 public:
  ScriptedInputPlayer() = default;
  explicit ScriptedInputPlayer(std::vector<ScriptedInputStep> steps);

  // The events of one frame, in order: releases of last frame's clicks, the
  // steps that fall due (frame counts from 0; `time` is the game time at the
  // frame's start), then the next character being typed. The first pointer
  // step is preceded by the pointer entering the window.
  std::vector<SDL_Event> Frame(int frame, double time);

 private:
  bool Due(const ScriptedInputStep& step, int frame, double time) const;
  void Run(const ScriptedInputStep& step, std::vector<SDL_Event>* events);
  void Button(Uint8 button, bool down, std::vector<SDL_Event>* events) const;
  void Motion(int x, int y, std::vector<SDL_Event>* events);
  void TypeNext(std::vector<SDL_Event>* events);
  static void TextAtOnce(const std::string& text, std::vector<SDL_Event>* events);

  std::vector<ScriptedInputStep> m_steps;
  std::vector<bool> m_done;
  std::vector<Uint8> m_releaseNextFrame;
  std::string m_typing;
  std::size_t m_typed = 0;
  int m_x = 0;
  int m_y = 0;
  bool m_entered = false;
};

}  // namespace engine
