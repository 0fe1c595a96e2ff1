#include "particles/magic/runtime/particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace magic_runtime {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

void Rotate(float angle, float* x, float* y) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float rx = *x * c - *y * s;
  const float ry = *x * s + *y * c;
  *x = rx;
  *y = ry;
}

// A particle's size, colour and rectangle from its age: the values read from
// the type once per walk rather than once per particle.
class ViewShaper {
 public:
  ViewShaper(const ParticlesTypeDef& td, float scale)
      : m_color(td.color),
        m_widths(td.logical_width.data()),
        m_heights(td.logical_height.data()),
        m_grow(td.size_at_death - 1.0f),
        m_scale(scale) {}

  void Apply(Particle& p) const {
    const float f = std::min(1.0f, p.age / p.life);
    p.view.size = p.birth_size * (1.0f + m_grow * f) * m_scale;
    p.view.color = m_color.At(f);
    const auto frame = static_cast<std::size_t>(p.view.frame);
    p.view.width = static_cast<float>(m_widths[frame]) * p.view.size;
    p.view.height = static_cast<float>(m_heights[frame]) * p.view.size;
  }

 private:
  const ColorCurve& m_color;
  const decltype(ParticlesTypeDef::logical_width)::value_type* m_widths;
  const decltype(ParticlesTypeDef::logical_height)::value_type* m_heights;
  float m_grow;
  float m_scale;
};

std::vector<SubState> FreshSubs(const EmitterDef& def) {
  std::vector<SubState> subs(def.subs.size());
  for (std::size_t i = 0; i < subs.size(); ++i) subs[i].types.resize(def.subs[i].types.size());
  return subs;
}

}  // namespace

ParticleEmitter::ParticleEmitter(std::shared_ptr<EmitterDef> def, std::uint32_t seed)
    : m_def(std::move(def)), m_rng(seed), m_subs(FreshSubs(*m_def)) {}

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
      m_direction(from.m_direction) {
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
  if (!(ms > 0.0)) ms = 0.0;
  ms = std::min(ms, kMaxUpdate);
  const int steps = std::max(1, static_cast<int>(std::ceil(ms / kMaxStep)));
  const double dt = ms / steps;
  for (int i = 0; i < steps && !m_ended; ++i) Step(dt);
  return !m_ended;
}

void ParticleEmitter::Step(double dt) {
  const double t0 = m_time;
  const double t1 = t0 + dt;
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
  if (m_time >= d.duration && loop_mode != 0 && !interrupt) {
    // Loop back to the start of the visible run; living particles carry on.
    m_time = d.interval1 + std::fmod(m_time - d.duration, d.duration - d.interval1);
    for (std::size_t i = 0; i < m_subs.size(); ++i) {
      if (d.subs[i].active_from >= d.interval1) m_subs[i].started = false;
    }
    for (int i = 0; i < sub_count(); ++i) Emit(i, d.interval1, m_time);
  }
  const bool emission_over = interrupt || (loop_mode == 0 && m_time >= d.duration);
  if (emission_over && ParticleCount() == 0) {
    m_ended = true;
    ClearParticles();
  }
}

void ParticleEmitter::Emit(int index, double t0, double t1) {
  const SubEmitterDef& sd = m_def->subs[static_cast<std::size_t>(index)];
  SubState& ss = m_subs[static_cast<std::size_t>(index)];
  const double from = sd.active_from;
  const double to = std::min<double>(sd.active_to, m_def->duration);
  if (from >= to || t1 <= from) return;
  if (!ss.started) {
    ss.started = true;
    for (std::size_t k = 0; k < sd.types.size(); ++k) {
      const ParticlesTypeDef& td = sd.types[k];
      TypeState& ts = ss.types[k];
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
  if (static_cast<int>(ts.particles.size()) >= td.max_particles) return;
  float ox = 0.0f, oy = 0.0f;
  switch (td.shape) {
    case ShapeKind::kPoint: break;
    case ShapeKind::kCircle: {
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
  Rotate(m_direction, &ox, &oy);
  Particle p{};
  p.view.x = m_x + ox * scale;
  p.view.y = m_y + oy * scale;
  const float heading = td.direction + m_direction + Uniform(-0.5f, 0.5f) * td.spread;
  const float speed = Uniform(td.speed) * scale;
  p.vx = std::sin(heading) * speed;
  p.vy = -std::cos(heading) * speed;
  p.life = Uniform(td.life);
  p.birth_size = Uniform(td.size);
  p.view.angle = Uniform(td.angle);
  p.spin = Uniform(td.spin);
  const int frames = static_cast<int>(td.frames.size());
  p.view.frame = td.frame_mode == FrameMode::kRandom
                     ? std::min(frames - 1, static_cast<int>(Uniform(0.0f, 1.0f) * frames))
                     : 0;
  FinishView(td, p);
  ts.particles.push_back(p);
}

void ParticleEmitter::Advance(const ParticlesTypeDef& td, TypeState& ts, double dt) const {
  auto& ps = ts.particles;
  const float sec = static_cast<float>(dt / 1000.0);
  const float age_step = static_cast<float>(dt);
  const float damping = std::exp(-td.drag * sec);
  const float dvx = td.accel_x * scale * sec;
  const float dvy = td.accel_y * scale * sec;
  const bool animated = td.frame_mode == FrameMode::kAnimated;
  const auto frame_count = static_cast<long long>(td.frames.size());
  const ViewShaper shaper(td, scale);
  // Living particles close up behind the dead in the same pass, in order. Each
  // is read whole, then written once, field by field, to its new place (which
  // may be its old one).
  Particle* kept = ps.data();
  for (const Particle& from : ps) {
    const float age = from.age + age_step;
    const float life = from.life;
    if (age >= life) continue;
    const float vx = (from.vx + dvx) * damping;
    const float vy = (from.vy + dvy) * damping;
    const float x = from.view.x + vx * sec;
    const float y = from.view.y + vy * sec;
    const float spin = from.spin;
    const float angle = from.view.angle + spin * sec;
    const float birth_size = from.birth_size;
    const int frame = animated ? static_cast<int>(
                                     static_cast<long long>(age / 1000.0f * td.fps) % frame_count)
                               : from.view.frame;
    Particle& p = *kept++;
    p.view.x = x;
    p.view.y = y;
    p.view.angle = angle;
    p.view.frame = frame;
    p.vx = vx;
    p.vy = vy;
    p.age = age;
    p.life = life;
    p.birth_size = birth_size;
    p.spin = spin;
    shaper.Apply(p);
  }
  ps.resize(static_cast<std::size_t>(kept - ps.data()));
}

void ParticleEmitter::FinishView(const ParticlesTypeDef& td, Particle& p) const {
  ViewShaper(td, scale).Apply(p);
}

void ParticleEmitter::ClearParticles() {
  for (SubState& s : m_subs) {
    for (TypeState& t : s.types) t.particles.clear();
  }
}

void ParticleEmitter::Restart() {
  ClearParticles();
  for (SubState& s : m_subs) {
    s.started = false;
    for (TypeState& t : s.types) t.accumulator = 0.0;
  }
  m_time = 0.0;
  m_ended = false;
}

void ParticleEmitter::Stop() {
  ClearParticles();
  m_ended = true;
}

void ParticleEmitter::SimulateTo(double ms) {
  Restart();
  const bool saved = interrupt;
  interrupt = false;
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

void ParticleEmitter::SetPosition(float x, float y) {
  const float dx = x - m_x, dy = y - m_y;
  m_x = x;
  m_y = y;
  if (!position_mode) return;
  for (SubState& s : m_subs) {
    for (TypeState& t : s.types) {
      for (Particle& p : t.particles) {
        p.view.x += dx;
        p.view.y += dy;
      }
    }
  }
}

void ParticleEmitter::SetDirection(float angle) {
  const float delta = angle - m_direction;
  m_direction = angle;
  if (!direction_mode) return;
  for (SubState& s : m_subs) {
    for (TypeState& t : s.types) {
      for (Particle& p : t.particles) {
        float rx = p.view.x - m_x, ry = p.view.y - m_y;
        Rotate(delta, &rx, &ry);
        p.view.x = m_x + rx;
        p.view.y = m_y + ry;
        Rotate(delta, &p.vx, &p.vy);
        p.view.angle += delta;
      }
    }
  }
}

}  // namespace magic_runtime
