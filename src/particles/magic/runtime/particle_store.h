// The living particles of one emitter type, one array per quantity, so that the
// update pass runs as plain four-lane float loops. That pass also lays out
// what drawing takes (rectangles, colours); the views are laid out only when
// asked for.
#pragma once

#include <cstddef>
#include <cstdint>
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
  enum Field { kX, kY, kVx, kVy, kAge, kLife, kBirthSize, kSpin, kAngle, kSize, kFieldCount };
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
  const int* frames() const { return m_frames.data(); }
  std::uint32_t* colors() { return m_colors.data(); }
  const std::uint32_t* colors() const { return m_colors.data(); }
  MAGIC_PARTICLE_VERTEXES* rects() { return m_rects.data(); }
  // The type's logical frame sizes, for the views' width and height.
  void SetFrameSizes(const std::vector<int>* widths, const std::vector<int>* heights) {
    m_widths = widths;
    m_heights = heights;
  }
  // Lays out the views of the living particles; they stay where they are
  // until the store changes.
  MAGIC_PARTICLE* LayOutViews();
  // The rectangle of a slot from its fields, as the update pass lays it out.
  void LayOutRect(std::size_t slot);
  MAGIC_PARTICLE* views() { return m_views.data(); }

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
  MAGIC_PARTICLE View(std::size_t slot) const;

  std::vector<float> m_data;  // kFieldCount arrays of m_stride floats
  std::vector<int> m_frames;
  std::vector<std::uint32_t> m_colors;
  std::vector<MAGIC_PARTICLE> m_views;
  std::vector<MAGIC_PARTICLE_VERTEXES> m_rects;
  std::size_t m_capacity = 0;
  std::size_t m_stride = 0;  // m_capacity + kSlack
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  const std::vector<int>* m_widths = nullptr;
  const std::vector<int>* m_heights = nullptr;
};

}  // namespace magic_runtime
