/*
 * Refuses a time line with no frames, which leaves nothing to sample, or with a NaN or infinite
 * time, which elapsed time never reaches.
 */
#include "transforms/key_frames.h"

#include <cmath>

#include "core/debug.h"

void CheckKeyFrameTimes(const char* file, const std::vector<float>& times) {
  if (times.empty()) throw crush_exception(file, __LINE__, "transform without key frames.");
  for (float time : times)
    if (!std::isfinite(time))
      throw crush_exception(file, __LINE__,
                            "transform key frame time is not a number: " + std::to_string(time));
}
