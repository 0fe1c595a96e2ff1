// The living particles of one emitter type, one array per quantity, so that the
// update pass runs as plain four-lane float loops; the views and rectangles
// handed to callers are laid out by that pass.
#pragma once

#include <cstddef>
#include <vector>

#include "particles/magic/runtime/magic.h"

namespace magic_runtime {

// One particle read out whole.
struct Particle {
  MAGIC_PARTICLE view;
  float vx, vy;  // px/s
  float age, life;  // ms
  float birth_size;
  float spin;  // rad/s
};

class ParticleStore {
 public:
  enum Field { kX, kY, kVx, kVy, kAge, kLife, kBirthSize, kSpin, kAngle, kFieldCount };
  // Slots past the end that a four-lane pass may read and write.
  static constexpr std::size_t kSlack = 4;

  std::size_t size() const { return m_end - m_begin; }
  bool empty() const { return m_end == m_begin; }
  void clear() { m_begin = m_end = 0; }
  // The i-th living particle, in birth order.
  Particle operator[](std::size_t i) const;
  operator std::vector<Particle>() const;

  // Arrays indexed by slot; the living particles are the slots first()..last()-1.
  std::size_t first() const { return m_begin; }
  std::size_t last() const { return m_end; }
  float* field(Field f) { return m_data.data() + static_cast<std::size_t>(f) * m_stride; }
  const float* field(Field f) const {
    return m_data.data() + static_cast<std::size_t>(f) * m_stride;
  }
  int* frames() { return m_frames.data(); }
  MAGIC_PARTICLE* views() { return m_views.data(); }
  const MAGIC_PARTICLE* views() const { return m_views.data(); }
  MAGIC_PARTICLE_VERTEXES* rects() { return m_rects.data(); }

  // A new slot at the end, its fields unset.
  std::size_t Append();
  // The first n living particles are gone.
  void DropFront(std::size_t n) { m_begin += n; }
  // Slot `to` (at or before `from`) takes the particle of slot `from`.
  void MoveSlot(std::size_t from, std::size_t to);
  void SetLast(std::size_t last) { m_end = last; }
  // Zeroes the slack after the last particle, so that the values a pass leaves
  // there never drift into slow (subnormal) numbers.
  void ClearSlack();

 private:
  void Relocate(std::size_t capacity);

  std::vector<float> m_data;  // kFieldCount arrays of m_stride floats
  std::vector<int> m_frames;
  std::vector<MAGIC_PARTICLE> m_views;
  std::vector<MAGIC_PARTICLE_VERTEXES> m_rects;
  std::size_t m_capacity = 0;
  std::size_t m_stride = 0;  // m_capacity + kSlack
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
};

}  // namespace magic_runtime
