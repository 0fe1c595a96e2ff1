// Options for running the real program in tests, from the environment:
//   HARROWMERE_FRAMES=N          leave the loop after N frames
//   HARROWMERE_FRAME_TIME=S      every frame's delta is S seconds
//   HARROWMERE_SNAPSHOT=FILE     save the last frame of a HARROWMERE_FRAMES run as PNG
//   HARROWMERE_INPUT=FILE        timed input steps (sdl/scripted_input.h); a bad
//                                file stops the start with "FILE:LINE: reason"
//   HARROWMERE_TYPE=N:TEXT       short for the step "N type TEXT" (TEXT taken as is)
//   HARROWMERE_CLICK=N:X,Y       short for the step "N click left X Y"
//   HARROWMERE_FRAME_STATS=FILE  one line a frame: "FRAME MAIN_MS WALL_MS" (sdl/frame_stats.h)
#pragma once

#include <string>
#include <vector>

#include "sdl/scripted_input.h"

namespace engine {

struct TestOptions {
  int frames = 0;          // 0: no limit
  float frameTime = 0.0f;  // 0: measured
  std::string snapshot;
  std::string frameStats;  // absolute
  std::vector<ScriptedInputStep> input;
  std::string inputError;  // why HARROWMERE_INPUT was refused

  static TestOptions FromEnvironment();
};

}  // namespace engine
