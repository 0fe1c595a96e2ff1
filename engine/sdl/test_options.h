// Options for running the real program in tests, from the environment:
//   HARROWMERE_FRAMES=N          leave the loop after N frames
//   HARROWMERE_FRAME_TIME=S      every frame's delta is S seconds
//   HARROWMERE_SNAPSHOT=FILE     save the last frame of a HARROWMERE_FRAMES run as PNG
//   HARROWMERE_TYPE=N:TEXT       from frame N on, type one character of TEXT per
//                                frame as key press, text and release ('\n' is Enter)
//   HARROWMERE_CLICK=N:X,Y       a left click at window point (X, Y): pressed in frame N,
//                                released in frame N + 1
#pragma once

#include <string>

namespace engine {

struct TestOptions {
  int frames = 0;          // 0: no limit
  float frameTime = 0.0f;  // 0: measured
  std::string snapshot;
  int typeFrame = 0;
  std::string typeText;
  int clickFrame = -1;  // -1: none
  int clickX = 0;
  int clickY = 0;

  static TestOptions FromEnvironment();
};

}  // namespace engine
