/*
 * Checks FastSinCos against the standard library's sin and cos over a wide range of inputs and,
 * where SSE2 is available, checks that the four-lane FastSinCos4 returns exactly the bits of the
 * scalar call for each lane. Both tests call the functions directly with no shared state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "particles/magic/runtime/fast_sincos.h"

using magic_runtime::FastSinCos;

TEST(FastSinCos, CloseToTheLibraryAndExactAtZero) {
  float s = 1.0f, c = 0.0f;
  FastSinCos(0.0f, &s, &c);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(c, 1.0f);
  double worst = 0.0;
  // Each error is measured against the double-precision sin and cos, so the float result is
  // compared with a more precise reference. Stepping by 0.37 across ±7000 gives about 37,800
  // samples, and the worst error over all of them must stay below 3e-7.
  for (float x = -7000.0f; x < 7000.0f; x += 0.37f) {
    FastSinCos(x, &s, &c);
    worst = std::max(worst, std::fabs(s - std::sin(static_cast<double>(x))));
    worst = std::max(worst, std::fabs(c - std::cos(static_cast<double>(x))));
  }
  EXPECT_LT(worst, 3e-7);
  // Beyond the reduction's range the library answers.
  FastSinCos(1e6f, &s, &c);
  EXPECT_EQ(s, std::sin(1e6f));
  EXPECT_EQ(c, std::cos(1e6f));
}

#if defined(__SSE2__)
TEST(FastSinCos, FourLanesGiveTheScalarBits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The rows mix ordinary values, signed zero, a very small value, inputs such as 9000 and -1e7
  // that lie outside the ±7000 span sampled above, and a quiet NaN. Each lane must match whichever
  // path the scalar call takes for it.
  const float cases[][4] = {{0.0f, 1.5707964f, -3.1415927f, 0.5f},
                            {100.25f, -2000.5f, 8191.0f, 1e-30f},
                            {-0.0f, 9000.0f, -1e7f, nan}};
  for (const auto& xs : cases) {
    __m128 s4, c4;
    magic_runtime::FastSinCos4(_mm_loadu_ps(xs), &s4, &c4);
    float s[4], c[4];
    _mm_storeu_ps(s, s4);
    _mm_storeu_ps(c, c4);
    for (int i = 0; i < 4; ++i) {
      float s1, c1;
      FastSinCos(xs[i], &s1, &c1);
      // memcmp compares raw bits rather than float values. This makes -0.0 and 0.0 count as
      // different, and it lets a NaN lane pass, since float equality is never true for NaN.
      EXPECT_EQ(std::memcmp(&s[i], &s1, sizeof s1), 0) << xs[i];
      EXPECT_EQ(std::memcmp(&c[i], &c1, sizeof c1), 0) << xs[i];
    }
  }
}
#endif
