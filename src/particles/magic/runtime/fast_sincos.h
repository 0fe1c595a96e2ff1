// Sine and cosine of particle angles: a reduction to a quarter turn and two
// short polynomials, within about 2e-7 of the true values up to kFastSinCosRange
// radians (the library functions take over beyond). Angle 0 gives exactly 0
// and 1, so unturned particles keep exact corners. The scalar and the
// four-lane forms do the same operations in the same order and agree bit for
// bit, so a particle's corners do not depend on which of them drew it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace magic_runtime {

// Beyond this the split of pi/2 below no longer reduces exactly.
constexpr float kFastSinCosRange = 8192.0f;

namespace fast_sincos_detail {
constexpr float kTwoOverPi = 0.636619772367581343f;
// pi/2 in three parts; the first two have few enough bits that k * part is exact.
constexpr float kHalfPi1 = 1.5703125f;
constexpr float kHalfPi2 = 4.837512969970703125e-4f;
constexpr float kHalfPi3 = 7.54978995489188216e-8f;
// Adding and subtracting 1.5 * 2^23 rounds to the nearest integer.
constexpr float kRound = 12582912.0f;
// Minimax polynomials on [-pi/4, pi/4].
constexpr float kS1 = -1.6666654611e-1f;
constexpr float kS2 = 8.3321608736e-3f;
constexpr float kS3 = -1.9515295891e-4f;
constexpr float kC1 = 4.166664568298827e-2f;
constexpr float kC2 = -1.388731625493765e-3f;
constexpr float kC3 = 2.443315711809948e-5f;
}  // namespace fast_sincos_detail

inline void FastSinCos(float x, float* sine, float* cosine) {
  using namespace fast_sincos_detail;
  if (!(std::fabs(x) <= kFastSinCosRange)) {
    *sine = std::sin(x);
    *cosine = std::cos(x);
    return;
  }
  const float k = (x * kTwoOverPi + kRound) - kRound;
  const float r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const float r2 = r * r;
  const float s = r + r * r2 * (kS1 + r2 * (kS2 + r2 * kS3));
  const float c = (1.0f - 0.5f * r2) + r2 * r2 * (kC1 + r2 * (kC2 + r2 * kC3));
  const auto q = static_cast<std::uint32_t>(static_cast<std::int32_t>(k));
  const bool swap = (q & 1u) != 0;
  float sv = swap ? c : s;
  float cv = swap ? s : c;
  // Sign flips as sign-bit xors, the same as the four-lane form.
  std::uint32_t bits;
  std::memcpy(&bits, &sv, sizeof bits);
  bits ^= (q & 2u) << 30;
  std::memcpy(&sv, &bits, sizeof bits);
  std::memcpy(&bits, &cv, sizeof bits);
  bits ^= ((q + 1u) & 2u) << 30;
  std::memcpy(&cv, &bits, sizeof bits);
  *sine = sv;
  *cosine = cv;
}

#if defined(__SSE2__)
#if defined(__GNUC__)
#define MAGIC_FORCE_INLINE inline __attribute__((always_inline))
#define MAGIC_NOINLINE __attribute__((noinline, cold))
#else
#define MAGIC_FORCE_INLINE inline
#define MAGIC_NOINLINE
#endif

namespace fast_sincos_detail {
// Lanes out of range, redone one by one: rare, kept out of the loops.
MAGIC_NOINLINE inline void Redo(__m128 x, __m128* sine, __m128* cosine) {
  alignas(16) float xs[4], ss[4], cs[4];
  _mm_store_ps(xs, x);
  _mm_store_ps(ss, *sine);
  _mm_store_ps(cs, *cosine);
  for (int i = 0; i < 4; ++i) FastSinCos(xs[i], &ss[i], &cs[i]);
  *sine = _mm_load_ps(ss);
  *cosine = _mm_load_ps(cs);
}
}  // namespace fast_sincos_detail

// Four lanes at once; lanes out of range are redone with the scalar form.
MAGIC_FORCE_INLINE void FastSinCos4(__m128 x, __m128* sine, __m128* cosine) {
  using namespace fast_sincos_detail;
  const __m128 sign_mask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 out_of_range =
      _mm_cmpnle_ps(_mm_and_ps(x, sign_mask), _mm_set1_ps(kFastSinCosRange));
  const __m128 k = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(kTwoOverPi)), _mm_set1_ps(kRound)),
                              _mm_set1_ps(kRound));
  __m128 r = _mm_sub_ps(x, _mm_mul_ps(k, _mm_set1_ps(kHalfPi1)));
  r = _mm_sub_ps(r, _mm_mul_ps(k, _mm_set1_ps(kHalfPi2)));
  r = _mm_sub_ps(r, _mm_mul_ps(k, _mm_set1_ps(kHalfPi3)));
  const __m128 r2 = _mm_mul_ps(r, r);
  __m128 ps = _mm_add_ps(_mm_set1_ps(kS2), _mm_mul_ps(r2, _mm_set1_ps(kS3)));
  ps = _mm_add_ps(_mm_set1_ps(kS1), _mm_mul_ps(r2, ps));
  const __m128 s = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(r, r2), ps));
  __m128 pc = _mm_add_ps(_mm_set1_ps(kC2), _mm_mul_ps(r2, _mm_set1_ps(kC3)));
  pc = _mm_add_ps(_mm_set1_ps(kC1), _mm_mul_ps(r2, pc));
  const __m128 c = _mm_add_ps(_mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(_mm_set1_ps(0.5f), r2)),
                              _mm_mul_ps(_mm_mul_ps(r2, r2), pc));
  const __m128i q = _mm_cvttps_epi32(k);
  const __m128 swap =
      _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(q, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
  __m128 sv = _mm_or_ps(_mm_and_ps(swap, c), _mm_andnot_ps(swap, s));
  __m128 cv = _mm_or_ps(_mm_and_ps(swap, s), _mm_andnot_ps(swap, c));
  const __m128i two = _mm_set1_epi32(2);
  sv = _mm_xor_ps(sv, _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(q, two), 30)));
  cv = _mm_xor_ps(
      cv, _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(_mm_add_epi32(q, _mm_set1_epi32(1)), two), 30)));
  *sine = sv;
  *cosine = cv;
  if (_mm_movemask_ps(out_of_range) != 0) Redo(x, sine, cosine);
}
#endif

}  // namespace magic_runtime
