// One emitter instance: its timeline, modes, placement and living particles.
// Pure simulation: no handles, files or drawing; deterministic for a seed.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "particles/magic/runtime/magic.h"
#include "particles/magic/runtime/particle_store.h"
#include "particles/magic/runtime/ptc_definition.h"

namespace magic_runtime {

struct TypeState {
  ParticleStore particles;
  std::size_t newborn = 0;  // the last ones, born this step, their views not laid out yet
  double accumulator = 0.0;
  int texture_id = -1;
};

struct SubState {
  std::vector<TypeState> types;
  bool started = false;  // the window start (burst, first particle) is behind in this run
};

class ParticleEmitter {
 public:
  // The longest time one Update simulates; a longer pause is cut to it.
  static constexpr double kMaxUpdate = 10000.0;
  static constexpr double kMaxStep = 1000.0 / 30.0;

  ParticleEmitter(std::shared_ptr<EmitterDef> def, std::uint32_t seed);
  // Settings, modes, placement and texture ids of `from`; no particles, time 0.
  ParticleEmitter(const ParticleEmitter& from, std::uint32_t seed);
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;

  const EmitterDef& def() const { return *m_def; }
  const std::shared_ptr<EmitterDef>& shared_def() const { return m_def; }

  // False once the run has ended (the emitter then holds no particles).
  bool Update(double ms);
  void Restart();
  void Stop();
  // Restart, then simulate to `ms` on the timeline with emission on.
  void SimulateTo(double ms);

  bool InInterval() const;
  bool SubInInterval(int sub) const;
  int ParticleCount() const;
  double time() const { return m_time; }
  bool ended() const { return m_ended; }

  void SetPosition(float x, float y);
  void GetPosition(float* x, float* y) const { *x = m_x; *y = m_y; }
  void SetDirection(float angle);
  float direction() const { return m_direction; }

  bool interpolation = false;
  int loop_mode = 0;
  bool position_mode = false;
  bool direction_mode = false;
  bool interrupt = false;
  float scale = 1.0f;

  SubState& sub(int i) { return m_subs[static_cast<std::size_t>(i)]; }
  const SubState& sub(int i) const { return m_subs[static_cast<std::size_t>(i)]; }
  int sub_count() const { return static_cast<int>(m_subs.size()); }

 private:
  void Step(double dt);
  void Emit(int sub, double t0, double t1);
  void Advance(const ParticlesTypeDef& def, TypeState& state, double dt) const;
  void ShapeNewborn(const ParticlesTypeDef& def, TypeState& state) const;
  void Birth(const SubEmitterDef& sub, const ParticlesTypeDef& def, TypeState& state);
  void ClearParticles();
  float Uniform(float a, float b);
  float Uniform(const FloatRange& r) { return Uniform(r.min, r.max); }

  std::shared_ptr<EmitterDef> m_def;
  std::mt19937 m_rng;
  std::vector<SubState> m_subs;
  double m_time = 0.0;
  bool m_ended = false;
  float m_x = 0.0f, m_y = 0.0f;
  float m_direction = 0.0f;
  // Of m_direction, for placing each newborn.
  float m_direction_cos = 1.0f, m_direction_sin = 0.0f;
};

}  // namespace magic_runtime
