/*
 * Runs one loaded emitter on the CPU. Update cuts the elapsed time into equal steps, and each Step
 * does four things in order: it moves and shapes the living particles and drops the dead
 * (Advance), creates new ones (Emit, Birth), wraps the timeline when looping, and then shapes the
 * newborn. Particles of each particles type live in a ParticleStore: parallel arrays indexed by
 * slots first()..last(), oldest first, plus the rectangles, colours and frames that drawing reads.
 * With SSE2 the shaping is done four slots at a time and gives the same floats as the per-slot
 * path. Moving or turning the emitter can also carry its living particles along.
 */
#include "particles/magic/runtime/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "particles/magic/runtime/fast_sincos.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace magic_runtime {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Turns (x, y) about the origin with the library cos and sin. Only SetDirection uses it, to carry
// living particles when the emitter turns.
void Rotate(float angle, float* x, float* y) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float rx = *x * c - *y * s;
  const float ry = *x * s + *y * c;
  *x = rx;
  *y = ry;
}

// What the update pass reads from a type once per walk rather than once per
// particle.
struct TypeShape {
  // Built once per Advance or ShapeNewborn. It keeps a reference to the type's colour curve and
  // raw pointers into its frame sizes, so it must not outlive td. grow makes size birth * (1 +
  // grow * f): with size_at_death 0.5, grow is -0.5 and a particle halfway through its life is
  // 0.75 of its birth size.
  TypeShape(const ParticlesTypeDef& td, float emitter_scale)
      : color(td.color),
        widths(td.logical_width.data()),
        heights(td.logical_height.data()),
        frame_count(static_cast<long long>(td.frames.size())),
        fps(td.fps),
        grow(td.size_at_death - 1.0f),
        scale(emitter_scale),
        animated(td.frame_mode == FrameMode::kAnimated) {
    const auto same = [](const std::vector<int>& v) {
      return std::all_of(v.begin(), v.end(), [&](int n) { return n == v.front(); });
    };
    // With no frames this is false, so the per-lane size lookup is used.
    one_size = !td.logical_width.empty() && same(td.logical_width) && same(td.logical_height);
  }

  const ColorCurve& color;
  const int* widths;
  const int* heights;
  long long frame_count;
  float fps;
  float grow;
  float scale;
  bool animated;
  bool one_size;  // every frame has the same logical size
};

// Age in ms becomes seconds times fps, truncated and wrapped by the frame count. For example, age
// 1250 at 8 fps is 10 frames, which is frame 2 of 4.
int AnimatedFrame(const TypeShape& t, float age) {
  return static_cast<int>(static_cast<long long>(age / 1000.0f * t.fps) % t.frame_count);
}

// What one step does to a particle's motion.
struct Motion {
  // sec is the step in seconds, age_step the same step in ms, damping is exp(-drag * sec), and
  // dvx, dvy are the velocity gained from acceleration in this step, emitter scale included.
  float sec, age_step, damping, dvx, dvy;
};

#if !defined(__SSE2__)
// A particle's size, colour and rectangle from its age and place; the
// four-lane pass computes the same floats the same way.
void ShapeSlot(const TypeShape& t, ParticleStore& ps, std::size_t s) {
  using F = ParticleStore;
  // Life fraction, clamped to 1 so a particle that has just died still gets its final size and
  // colour.
  const float f = std::min(1.0f, ps.field(F::kAge)[s] / ps.field(F::kLife)[s]);
  const float size = ps.field(F::kBirthSize)[s] * (1.0f + t.grow * f) * t.scale;
  ps.field(F::kSize)[s] = size;
  ps.colors()[s] = t.color.At(f);
  ps.LayOutRect(s);
}

// One step of motion for one slot, as the four-lane pass does it. True when
// the particle has reached the end of its life.
bool StepSlot(const TypeShape& t, const Motion& m, ParticleStore& ps, std::size_t s) {
  using F = ParticleStore;
  // The velocity is updated first (acceleration, then damping), and the position moves by the new
  // velocity. The death test uses the new age.
  const float age = ps.field(F::kAge)[s] + m.age_step;
  const float vx = (ps.field(F::kVx)[s] + m.dvx) * m.damping;
  const float vy = (ps.field(F::kVy)[s] + m.dvy) * m.damping;
  ps.field(F::kAge)[s] = age;
  ps.field(F::kVx)[s] = vx;
  ps.field(F::kVy)[s] = vy;
  ps.field(F::kX)[s] += vx * m.sec;
  ps.field(F::kY)[s] += vy * m.sec;
  ps.field(F::kAngle)[s] += ps.field(F::kSpin)[s] * m.sec;
  if (t.animated) ps.frames()[s] = AnimatedFrame(t, age);
  return age >= ps.field(F::kLife)[s];
}
#endif

#if defined(__SSE2__)
// Colour of four particles at life fractions f, for curves of at most two
// keys; the same floats as ColorCurve::At.
class ColorMix4 {
 public:
  // Usable for curves of up to two keys. A curve with no keys gives 0xFFFFFFFF for every f,
  // through both masks.
  explicit ColorMix4(const ColorCurve& c) : m_usable(c.KeyCount() <= 2) {
    if (c.KeyCount() == 0) {
      m_before = m_after = _mm_set1_epi32(-1);
      m_from_time = m_to_time = _mm_setzero_ps();
      return;
    }
    if (!m_usable) return;
    const std::size_t last = c.KeyCount() - 1;
    m_from_time = _mm_set1_ps(c.KeyAt(0).time);
    m_to_time = _mm_set1_ps(c.KeyAt(last).time);
    m_span = _mm_set1_ps(c.KeyAt(last).time - c.KeyAt(0).time);
    // Keys at 0 and 1 let At use f directly as the blend weight.
    m_unit = c.KeyAt(0).time == 0.0f && c.KeyAt(last).time == 1.0f;
    m_before = _mm_set1_epi32(static_cast<int>(c.KeyAt(0).argb));
    m_after = _mm_set1_epi32(static_cast<int>(c.KeyAt(last).argb));
    for (int k = 0; k < 4; ++k) {
      // Channel k goes to bits 8k..8k+7 of the packed colour.
      const float a = c.ChannelsAt(0)[static_cast<std::size_t>(k)];
      const float b = c.ChannelsAt(last)[static_cast<std::size_t>(k)];
      m_from[k] = _mm_set1_ps(a);
      m_delta[k] = _mm_set1_ps(b - a);
    }
  }

  bool usable() const { return m_usable; }

  // When f is at or before the first key's time it gets the first key's colour, and at or past the
  // last key's time the last key's colour. In between, each channel is from + delta * g, rounded
  // by adding 0.5 and truncating. For example, from 0 to 255 at g 0.5 gives 127.5 + 0.5, which is
  // 128.
  __m128i At(__m128 f) const {
    const __m128 before = _mm_cmple_ps(f, m_from_time);
    const __m128 inside = _mm_cmplt_ps(f, m_to_time);
    // Keys at 0 and 1 are the common case, and there (f - 0) / 1 is f.
    const __m128 g = m_unit ? f : _mm_div_ps(_mm_sub_ps(f, m_from_time), m_span);
    const __m128 half = _mm_set1_ps(0.5f);
    const auto channel = [&](int k) {
      return _mm_cvttps_epi32(_mm_add_ps(_mm_add_ps(m_from[k], _mm_mul_ps(m_delta[k], g)), half));
    };
    const __m128i mixed =
        _mm_or_si128(_mm_or_si128(channel(0), _mm_slli_epi32(channel(1), 8)),
                     _mm_or_si128(_mm_slli_epi32(channel(2), 16), _mm_slli_epi32(channel(3), 24)));
    const __m128i in = _mm_castps_si128(inside);
    // The "before" mask is applied last, so f equal to the first key's time takes that key even
    // when the span is zero.
    const __m128i out = _mm_or_si128(_mm_and_si128(in, mixed), _mm_andnot_si128(in, m_after));
    const __m128i b = _mm_castps_si128(before);
    return _mm_or_si128(_mm_and_si128(b, m_before), _mm_andnot_si128(b, out));
  }

 private:
  bool m_usable;
  bool m_unit = false;
  __m128 m_from_time, m_to_time, m_span = _mm_set1_ps(1.0f);
  __m128i m_before, m_after;
  __m128 m_from[4] = {}, m_delta[4] = {};
};

// StepSlot (when kMove) and ShapeSlot for the slots from..to-1, four at a
// time (the lanes past the last particle work on the store's slack). Reports
// the dead.
template <bool kMove>
void MoveAndShape4(const TypeShape& t, const Motion& m, ParticleStore& ps, std::size_t from,
                   std::size_t to, std::size_t* first_dead, std::size_t* last_dead,
                   std::size_t* dead) {
  using F = ParticleStore;
  float* const x = ps.field(F::kX);
  float* const y = ps.field(F::kY);
  float* const vx = ps.field(F::kVx);
  float* const vy = ps.field(F::kVy);
  float* const age = ps.field(F::kAge);
  const float* const life = ps.field(F::kLife);
  const float* const birth = ps.field(F::kBirthSize);
  const float* const spin = ps.field(F::kSpin);
  float* const angle = ps.field(F::kAngle);
  int* const frames = ps.frames();
  float* const sizes = ps.field(F::kSize);
  std::uint32_t* const colors = ps.colors();
  MAGIC_PARTICLE_VERTEXES* const rects = ps.rects();
  const ColorMix4 mix(t.color);
  const __m128 sec = _mm_set1_ps(m.sec);
  const __m128 step = _mm_set1_ps(m.age_step);
  const __m128 damping = _mm_set1_ps(m.damping);
  const __m128 dvx = _mm_set1_ps(m.dvx);
  const __m128 dvy = _mm_set1_ps(m.dvy);
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 grow = _mm_set1_ps(t.grow);
  const __m128 scale = _mm_set1_ps(t.scale);
  const __m128 width0 = _mm_set1_ps(t.one_size ? static_cast<float>(t.widths[0]) : 0.0f);
  const __m128 height0 = _mm_set1_ps(t.one_size ? static_cast<float>(t.heights[0]) : 0.0f);
  // kMove false is the newborn pass: nothing moves, ages and frames stay as they are, and only
  // size, rectangle and colour are written.
  for (std::size_t i = from; i < to; i += 4) {
    const std::size_t lanes = std::min<std::size_t>(4, to - i);
    __m128 a = _mm_loadu_ps(age + i);
    const __m128 l = _mm_loadu_ps(life + i);
    __m128 px = _mm_loadu_ps(x + i);
    __m128 py = _mm_loadu_ps(y + i);
    __m128 turn = _mm_loadu_ps(angle + i);
    if (kMove) {
      a = _mm_add_ps(a, step);
      const __m128 u = _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(vx + i), dvx), damping);
      const __m128 v = _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(vy + i), dvy), damping);
      px = _mm_add_ps(px, _mm_mul_ps(u, sec));
      py = _mm_add_ps(py, _mm_mul_ps(v, sec));
      turn = _mm_add_ps(turn, _mm_mul_ps(_mm_loadu_ps(spin + i), sec));
      _mm_storeu_ps(age + i, a);
      _mm_storeu_ps(vx + i, u);
      _mm_storeu_ps(vy + i, v);
      _mm_storeu_ps(x + i, px);
      _mm_storeu_ps(y + i, py);
      _mm_storeu_ps(angle + i, turn);
    }

    // Lanes past `to` are masked out: with two real lanes the mask is 0b11. The compare matches
    // the scalar age >= life.
    const unsigned died =
        kMove ? static_cast<unsigned>(_mm_movemask_ps(_mm_cmpge_ps(a, l))) & ((1u << lanes) - 1u)
              : 0u;
    if (died != 0) {
      for (std::size_t k = 0; k < lanes; ++k) {
        if ((died >> k) & 1u) {
          *first_dead = std::min(*first_dead, i + k);
          *last_dead = i + k;
          ++*dead;
        }
      }
    }

    // Uses this step's age, so the shape matches the death test above.
    const __m128 f = _mm_min_ps(_mm_div_ps(a, l), one);
    const __m128 size =
        _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(birth + i), _mm_add_ps(one, _mm_mul_ps(grow, f))), scale);
    // Frames are updated before the per-lane width lookup below, so sizes follow the new frame.
    if (kMove && t.animated) {
      alignas(16) float ages[4];
      _mm_store_ps(ages, a);
      for (std::size_t k = 0; k < lanes; ++k) frames[i + k] = AnimatedFrame(t, ages[k]);
    }
    __m128 width = _mm_mul_ps(width0, size);
    __m128 height = _mm_mul_ps(height0, size);
    // Frames differ in size, so each real lane looks up its own frame's logical size. Unused lanes
    // stay 0.
    if (!t.one_size) {
      alignas(16) float lane_sizes[4], ws[4] = {}, hs[4] = {};
      _mm_store_ps(lane_sizes, size);
      for (std::size_t k = 0; k < lanes; ++k) {
        ws[k] = static_cast<float>(t.widths[frames[i + k]]) * lane_sizes[k];
        hs[k] = static_cast<float>(t.heights[frames[i + k]]) * lane_sizes[k];
      }
      width = _mm_load_ps(ws);
      height = _mm_load_ps(hs);
    }

    // The rectangles, as MagicParticleCorners lays them.
    {
      __m128 sine, cosine;
      FastSinCos4(turn, &sine, &cosine);
      const __m128 half = _mm_set1_ps(0.5f);
      const __m128 hw = _mm_mul_ps(width, half), hh = _mm_mul_ps(height, half);
      const __m128 wc = _mm_mul_ps(hw, cosine), ws = _mm_mul_ps(hw, sine);
      const __m128 hc = _mm_mul_ps(hh, cosine), hs = _mm_mul_ps(hh, sine);
      const __m128 xm = _mm_sub_ps(px, wc), xp = _mm_add_ps(px, wc);
      const __m128 ym = _mm_sub_ps(py, ws), yp = _mm_add_ps(py, ws);
      __m128 x1 = _mm_add_ps(xm, hs), y1 = _mm_sub_ps(ym, hc);
      __m128 x2 = _mm_add_ps(xp, hs), y2 = _mm_sub_ps(yp, hc);
      // Each rectangle is eight floats. The transpose turns lane-wise x1, y1, x2, y2 into one row
      // per particle, stored at r + 8k. The second transpose fills the last four floats at offset
      // 4.
      _MM_TRANSPOSE4_PS(x1, y1, x2, y2);
      auto* r = reinterpret_cast<float*>(rects + i);
      _mm_storeu_ps(r, x1);
      _mm_storeu_ps(r + 8, y1);
      _mm_storeu_ps(r + 16, x2);
      _mm_storeu_ps(r + 24, y2);
      __m128 x3 = _mm_sub_ps(xp, hs), y3 = _mm_add_ps(yp, hc);
      __m128 x4 = _mm_sub_ps(xm, hs), y4 = _mm_add_ps(ym, hc);
      _MM_TRANSPOSE4_PS(x3, y3, x4, y4);
      _mm_storeu_ps(r + 4, x3);
      _mm_storeu_ps(r + 12, y3);
      _mm_storeu_ps(r + 20, x4);
      _mm_storeu_ps(r + 28, y4);
    }

    _mm_storeu_ps(sizes + i, size);
    __m128i color;
    if (mix.usable()) {
      color = mix.At(f);
    } else {
      alignas(16) float fs[4];
      alignas(16) std::uint32_t cs[4] = {};
      _mm_store_ps(fs, f);
      for (std::size_t k = 0; k < lanes; ++k) cs[k] = t.color.At(fs[k]);
      color = _mm_load_si128(reinterpret_cast<const __m128i*>(cs));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colors + i), color);
  }
}
#endif

// One SubState per declared sub-emitter and one TypeState per particles type. Each store is bound
// to its type's logical frame sizes, which live in def; the emitter's shared_ptr keeps def alive.
std::vector<SubState> FreshSubs(const EmitterDef& def) {
  std::vector<SubState> subs(def.subs.size());
  for (std::size_t i = 0; i < subs.size(); ++i) {
    subs[i].types.resize(def.subs[i].types.size());
    for (std::size_t k = 0; k < subs[i].types.size(); ++k) {
      const ParticlesTypeDef& td = def.subs[i].types[k];
      subs[i].types[k].particles.SetFrameSizes(&td.logical_width, &td.logical_height);
    }
  }
  return subs;
}

}  // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<EmitterDef> def, std::uint32_t seed)
    : m_def(std::move(def)), m_rng(seed), m_subs(FreshSubs(*m_def)) {}

// The copy takes the settings, position, direction and texture ids. Time, particles, emission
// progress and generator state start fresh, and the new seed makes its particles differ from the
// source's.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& from, std::uint32_t seed)
    : interpolation(from.interpolation),
      loop_mode(from.loop_mode),
      position_mode(from.position_mode),
      direction_mode(from.direction_mode),
      interrupt(from.interrupt),
      scale(from.scale),
      m_def(from.m_def),
      m_rng(seed),
      m_subs(FreshSubs(*m_def)),
      m_x(from.m_x),
      m_y(from.m_y),
      m_direction(from.m_direction),
      m_direction_cos(from.m_direction_cos),
      m_direction_sin(from.m_direction_sin) {
  for (std::size_t i = 0; i < m_subs.size(); ++i) {
    for (std::size_t k = 0; k < m_subs[i].types.size(); ++k) {
      m_subs[i].types[k].texture_id = from.m_subs[i].types[k].texture_id;
    }
  }
}

float ParticleEmitter::Uniform(float a, float b) {
  // Our own mapping, so a seed gives the same particles with every library.
  const float u = static_cast<float>(m_rng() >> 8) * (1.0f / 16777216.0f);
  return a + (b - a) * u;
}

bool ParticleEmitter::Update(double ms) {
  if (m_ended) return false;
  // Negative time, zero and NaN all become 0. Even then one step of length 0 runs, so new settings
  // take effect.
  if (!(ms > 0.0)) ms = 0.0;
  ms = std::min(ms, kMaxUpdate);
  // The clamped time is split into equal steps no longer than kMaxStep. For example, 2.5 *
  // kMaxStep gives three steps of a third each.
  const int steps = std::max(1, static_cast<int>(std::ceil(ms / kMaxStep)));
  const double dt = ms / steps;
  for (int i = 0; i < steps && !m_ended; ++i) Step(dt);
  return !m_ended;
}

void ParticleEmitter::Step(double dt) {
  const double t0 = m_time;
  const double t1 = t0 + dt;
  // Existing particles move before emission, so particles born in this step do not move in it.
  for (std::size_t i = 0; i < m_subs.size(); ++i) {
    for (std::size_t k = 0; k < m_subs[i].types.size(); ++k) {
      Advance(m_def->subs[i].types[k], m_subs[i].types[k], dt);
    }
  }
  if (!interrupt) {
    for (int i = 0; i < sub_count(); ++i) Emit(i, t0, t1);
  }
  m_time = t1;
  const EmitterDef& d = *m_def;
  // Example: duration 1000, interval1 200 and time 1010 give 200 + fmod(10, 800) = 210.
  // Sub-emitters that begin at or after interval1 are marked unstarted so their burst repeats, and
  // the slice 200..210 is emitted at once.
  if (m_time >= d.duration && loop_mode != 0 && !interrupt) {
    // Loop back to the start of the visible run; living particles carry on.
    m_time = d.interval1 + std::fmod(m_time - d.duration, d.duration - d.interval1);
    for (std::size_t i = 0; i < m_subs.size(); ++i) {
      if (d.subs[i].active_from >= d.interval1) m_subs[i].started = false;
    }
    for (int i = 0; i < sub_count(); ++i) Emit(i, d.interval1, m_time);
  }
  // The newborn are shaped together, four at a time.
  for (std::size_t i = 0; i < m_subs.size(); ++i) {
    for (std::size_t k = 0; k < m_subs[i].types.size(); ++k) {
      if (m_subs[i].types[k].newborn != 0) ShapeNewborn(d.subs[i].types[k], m_subs[i].types[k]);
    }
  }
  // The emitter ends only once emission can no longer happen and every particle is gone. After
  // that Update returns false until Restart.
  const bool emission_over = interrupt || (loop_mode == 0 && m_time >= d.duration);
  if (emission_over && ParticleCount() == 0) {
    m_ended = true;
    ClearParticles();
  }
}

void ParticleEmitter::Emit(int index, double t0, double t1) {
  const SubEmitterDef& sd = m_def->subs[static_cast<std::size_t>(index)];
  SubState& ss = m_subs[static_cast<std::size_t>(index)];
  // A sub-emitter's window is [active_from, min(active_to, duration)). An empty window, or a slice
  // that ends before the window opens, emits nothing.
  const double from = sd.active_from;
  const double to = std::min<double>(sd.active_to, m_def->duration);
  if (from >= to || t1 <= from) return;
  if (!ss.started) {
    ss.started = true;
    for (std::size_t k = 0; k < sd.types.size(); ++k) {
      const ParticlesTypeDef& td = sd.types[k];
      TypeState& ts = ss.types[k];
      // The burst is made once per start and is subject to max_particles through Birth.
      for (int n = 0; n < td.burst; ++n) Birth(sd, td, ts);
      // One particle is due at once, so an emitter shows something from its first frame.
      ts.accumulator = td.rate.At(from) > 0.0 ? 1.0 : 0.0;
    }
  }
  const double a = std::max(t0, from);
  const double b = std::min(t1, to);
  for (std::size_t k = 0; k < sd.types.size(); ++k) {
    const ParticlesTypeDef& td = sd.types[k];
    TypeState& ts = ss.types[k];
    // The rate is sampled at the slice's middle and multiplied by its length in seconds. For
    // example, 30 per second over 50 ms adds 1.5: one particle is born and 0.5 carries on.
    // Particles due beyond max_particles are not kept for later.
    if (b > a) ts.accumulator += td.rate.At((a + b) * 0.5) * (b - a) / 1000.0;
    if (ts.accumulator < 1.0) continue;
    const double due = std::floor(ts.accumulator);
    ts.accumulator -= due;
    const double room = static_cast<double>(td.max_particles) - static_cast<double>(ts.particles.size());
    const int count = static_cast<int>(std::max(0.0, std::min(due, room)));
    for (int n = 0; n < count; ++n) Birth(sd, td, ts);
  }
}

void ParticleEmitter::Birth(const SubEmitterDef& sd, const ParticlesTypeDef& td, TypeState& ts) {
  // The store never grows past max_particles.
  if (static_cast<int>(ts.particles.size()) >= td.max_particles) return;
  float ox = 0.0f, oy = 0.0f;
  switch (td.shape) {
    case ShapeKind::kPoint: break;
    case ShapeKind::kCircle: {
      // sqrt spreads points evenly over the disc's area instead of bunching them at the centre.
      // Rectangle and line offsets are centred on the emitter.
      const float r = td.shape_a * std::sqrt(Uniform(0.0f, 1.0f));
      const float a = Uniform(0.0f, kTwoPi);
      ox = r * std::cos(a);
      oy = r * std::sin(a);
      break;
    }
    case ShapeKind::kRect:
      ox = Uniform(-0.5f, 0.5f) * td.shape_a;
      oy = Uniform(-0.5f, 0.5f) * td.shape_b;
      break;
    case ShapeKind::kLine:
      ox = Uniform(-0.5f, 0.5f) * td.shape_a;
      break;
  }
  ox += sd.offset_x;
  oy += sd.offset_y;
  // The shape offset plus the sub-emitter offset turn with the emitter's direction, using the cos
  // and sin cached by SetDirection, and are then scaled.
  const float rx = ox * m_direction_cos - oy * m_direction_sin;
  const float ry = ox * m_direction_sin + oy * m_direction_cos;
  ox = rx;
  oy = ry;
  const float x = m_x + ox * scale;
  const float y = m_y + oy * scale;
  // Heading 0 points up the screen: velocity is (sin, -cos) * speed, so heading pi/2 moves right.
  // The draws happen in a fixed order, and that order is what makes a seed repeat the same
  // particles.
  const float heading = td.direction + m_direction + Uniform(-0.5f, 0.5f) * td.spread;
  const float speed = Uniform(td.speed) * scale;
  const float life = Uniform(td.life);
  const float birth_size = Uniform(td.size);
  const float angle = Uniform(td.angle);
  const float spin = Uniform(td.spin);
  const int frames = static_cast<int>(td.frames.size());
  // The min guards u * frames reaching frames.
  const int frame = td.frame_mode == FrameMode::kRandom
                        ? std::min(frames - 1, static_cast<int>(Uniform(0.0f, 1.0f) * frames))
                        : 0;
  ParticleStore& ps = ts.particles;
  const std::size_t s = ps.Append();
  using F = ParticleStore;
  ps.field(F::kX)[s] = x;
  ps.field(F::kY)[s] = y;
  ps.field(F::kVx)[s] = std::sin(heading) * speed;
  ps.field(F::kVy)[s] = -std::cos(heading) * speed;
  ps.field(F::kAge)[s] = 0.0f;
  ps.field(F::kLife)[s] = life;
  ps.field(F::kBirthSize)[s] = birth_size;
  ps.field(F::kSpin)[s] = spin;
  ps.field(F::kAngle)[s] = angle;
  ps.frames()[s] = frame;
  // Counted so that ShapeNewborn shapes exactly the slots appended in this step.
  ++ts.newborn;
}

void ParticleEmitter::Advance(const ParticlesTypeDef& td, TypeState& ts, double dt) const {
  ParticleStore& ps = ts.particles;
  if (ps.empty()) return;
  const float sec = static_cast<float>(dt / 1000.0);
  // Acceleration is scaled with the emitter, like speed and offsets in Birth.
  const Motion m{sec, static_cast<float>(dt), std::exp(-td.drag * sec), td.accel_x * scale * sec,
                 td.accel_y * scale * sec};
  const TypeShape shape(td, scale);
  const std::size_t first = ps.first(), last = ps.last();
  ps.ClearSlack();
  // Every particle moves and is shaped, dead or not; the dead are then dropped
  // in one go, the living keeping their order.
  std::size_t first_dead = last, last_dead = 0, dead = 0;
#if defined(__SSE2__)
  MoveAndShape4<true>(shape, m, ps, first, last, &first_dead, &last_dead, &dead);
#else
  for (std::size_t s = first; s < last; ++s) {
    if (StepSlot(shape, m, ps, s)) {
      first_dead = std::min(first_dead, s);
      last_dead = s;
      ++dead;
    }
    ShapeSlot(shape, ps, s);
  }
#endif
  if (dead == 0) return;
  // Deaths form the oldest run when the dead slots are exactly first..first+dead-1. For example,
  // deaths at 0, 1 and 2 with dead 3 give last_dead 2 = 0 + 3 - 1. Deaths at 0 and 2 instead
  // compact from slot 0.
  if (first_dead == first && last_dead == first + dead - 1) {
    // The oldest died: the common case, nothing moves.
    ps.DropFront(dead);
  } else {
    const float* age = ps.field(ParticleStore::kAge);
    const float* life = ps.field(ParticleStore::kLife);
    std::size_t kept = first_dead;
    for (std::size_t s = first_dead + 1; s < last; ++s) {
      // The same test as the death check, so exactly the slots counted dead are skipped.
      if (!(age[s] >= life[s])) ps.MoveSlot(s, kept++);
    }
    ps.SetLast(kept);
  }
}

void ParticleEmitter::ShapeNewborn(const ParticlesTypeDef& td, TypeState& ts) const {
  ParticleStore& ps = ts.particles;
  // Newborn were appended last, so they are the top count slots. The min keeps the range inside
  // the store.
  const std::size_t count = std::min(ts.newborn, ps.size());
  ts.newborn = 0;
  if (count == 0) return;
  const TypeShape shape(td, scale);
  const std::size_t last = ps.last();
#if defined(__SSE2__)
  ps.ClearSlack();
  std::size_t unused = 0;
  // Only the newborn are shaped: no motion, and the dead reports are discarded.
  MoveAndShape4<false>(shape, Motion{}, ps, last - count, last, &unused, &unused, &unused);
#else
  for (std::size_t s = last - count; s < last; ++s) ShapeSlot(shape, ps, s);
#endif
}

void ParticleEmitter::ClearParticles() {
  for (SubState& s : m_subs) {
    for (TypeState& t : s.types) {
      t.particles.clear();
      t.newborn = 0;
    }
  }
}

// Clears particles, emission progress and time but keeps settings, position and direction. The
// generator is not reseeded, so a restarted emitter makes different particles.
void ParticleEmitter::Restart() {
  ClearParticles();
  for (SubState& s : m_subs) {
    s.started = false;
    for (TypeState& t : s.types) t.accumulator = 0.0;
  }
  m_time = 0.0;
  m_ended = false;
}

// Leaves the emitter ended: Update returns false and InInterval is false until Restart.
void ParticleEmitter::Stop() {
  ClearParticles();
  m_ended = true;
}

void ParticleEmitter::SimulateTo(double ms) {
  Restart();
  const bool saved = interrupt;
  interrupt = false;
  // Always starts from time zero. The target is clamped to 0..2 * duration + kMaxUpdate, and it is
  // run in kMaxUpdate chunks with interrupt off so emission happens; the caller's interrupt flag
  // is restored afterwards.
  double left = std::min(std::max(ms, 0.0), m_def->duration * 2.0 + kMaxUpdate);
  while (left > 0.0 && !m_ended) {
    const double chunk = std::min(left, kMaxUpdate);
    Update(chunk);
    left -= chunk;
  }
  interrupt = saved;
}

bool ParticleEmitter::InInterval() const {
  return !m_ended && m_time >= m_def->interval1;
}

// True while the sub-emitter's window is open, or while any of its particles still live after the
// window has closed.
bool ParticleEmitter::SubInInterval(int index) const {
  if (m_ended) return false;
  const SubEmitterDef& sd = m_def->subs[static_cast<std::size_t>(index)];
  const double to = std::min<double>(sd.active_to, m_def->duration);
  if (m_time >= sd.active_from && m_time < to) return true;
  for (const TypeState& t : m_subs[static_cast<std::size_t>(index)].types) {
    if (!t.particles.empty()) return true;
  }
  return false;
}

int ParticleEmitter::ParticleCount() const {
  std::size_t n = 0;
  for (const SubState& s : m_subs) {
    for (const TypeState& t : s.types) n += t.particles.size();
  }
  return static_cast<int>(n);
}

// The new position is always stored, so later births use it. Only in position mode are living
// particles moved by the same delta, and their rectangles are laid out again so drawing is right
// without an update.
void ParticleEmitter::SetPosition(float x, float y) {
  const float dx = x - m_x, dy = y - m_y;
  m_x = x;
  m_y = y;
  if (!position_mode) return;
  using F = ParticleStore;
  for (SubState& sub : m_subs) {
    for (TypeState& t : sub.types) {
      ParticleStore& ps = t.particles;
      for (std::size_t s = ps.first(); s < ps.last(); ++s) {
        ps.field(F::kX)[s] += dx;
        ps.field(F::kY)[s] += dy;
        ps.LayOutRect(s);
      }
    }
  }
}

// Caches cos and sin for Birth. In direction mode each living particle turns by the change about
// the emitter's current position, and so do its velocity and angle. For example, a quarter turn
// puts a particle 10 to the right at 10 below.
void ParticleEmitter::SetDirection(float angle) {
  const float delta = angle - m_direction;
  m_direction = angle;
  m_direction_cos = std::cos(angle);
  m_direction_sin = std::sin(angle);
  if (!direction_mode) return;
  using F = ParticleStore;
  for (SubState& sub : m_subs) {
    for (TypeState& t : sub.types) {
      ParticleStore& ps = t.particles;
      for (std::size_t s = ps.first(); s < ps.last(); ++s) {
        float& x = ps.field(F::kX)[s];
        float& y = ps.field(F::kY)[s];
        float rx = x - m_x, ry = y - m_y;
        Rotate(delta, &rx, &ry);
        x = m_x + rx;
        y = m_y + ry;
        Rotate(delta, &ps.field(F::kVx)[s], &ps.field(F::kVy)[s]);
        ps.field(F::kAngle)[s] += delta;
        ps.LayOutRect(s);
      }
    }
  }
}

}  // namespace magic_runtime
