/*
 * Builds TestOptions from HARROWMERE_ environment variables. Each variable is optional, and a bad
 * value leaves the default. Scripted input comes from LoadScriptedInput, which may leave a message
 * in inputError; then the TYPE and CLICK steps are appended after it.
 */
#include "sdl/test_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

TestOptions TestOptions::FromEnvironment() {
  TestOptions options;
  if (const char* frames = std::getenv("HARROWMERE_FRAMES")) {
    const long n = std::strtol(frames, nullptr, 10);
    // Only 1 to 99999999 frames are taken; "0" or plain text leaves the default.
    if (n > 0 && n < 100000000) options.frames = static_cast<int>(n);
  }
  if (const char* time = std::getenv("HARROWMERE_FRAME_TIME")) {
    const float t = std::strtof(time, nullptr);
    if (std::isfinite(t) && t > 0.0f) options.frameTime = t;
  }
  if (const char* snapshot = std::getenv("HARROWMERE_SNAPSHOT")) options.snapshot = snapshot;
  // Read now, before the program moves to its own folder: a relative path
  // names a file where the program was started.
  if (const char* stats = std::getenv("HARROWMERE_FRAME_STATS"); stats && *stats) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(stats, ec);
    // If the path can't be made absolute, it is kept as given.
    options.frameStats = ec ? stats : path.string();
  }
  if (const char* input = std::getenv("HARROWMERE_INPUT"); input && *input)
    LoadScriptedInput(input, &options.input, &options.inputError);
  if (const char* type = std::getenv("HARROWMERE_TYPE")) {
    char* rest = nullptr;
    const long frame = std::strtol(type, &rest, 10);
    // The form is frame:text. For example, "30:hello" types hello at frame 30; everything after
    // the first colon is the text.
    if (rest && *rest == ':' && frame >= 0 && frame < 100000000) {
      ScriptedInputStep step;
      step.frame = static_cast<int>(frame);
      step.action = ScriptedInputStep::Action::Type;
      step.text = rest + 1;
      options.input.push_back(step);
    }
  }
  if (const char* click = std::getenv("HARROWMERE_CLICK")) {
    int frame = 0, x = 0, y = 0;
    // The form is frame:x,y, for example "12:400,300". All three numbers must parse, and the frame
    // must not be negative.
    if (std::sscanf(click, "%d:%d,%d", &frame, &x, &y) == 3 && frame >= 0) {
      ScriptedInputStep step;
      step.frame = frame;
      step.action = ScriptedInputStep::Action::Click;
      step.hasPoint = true;
      step.x = x;
      step.y = y;
      options.input.push_back(step);
    }
  }
  return options;
}

}  // namespace engine
