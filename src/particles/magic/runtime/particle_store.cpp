/*
 * Implements the particle store: each float quantity lives in its own block of m_stride slots in
 * m_data, beside per-slot frames, colours, corner rectangles and views. The living particles fill
 * slots m_begin..m_end-1, so dead ones leave from the front through DropFront and newborns join at
 * the back through Append. When the arrays are full, Append calls Relocate, which either slides
 * the living down to slot 0 or copies them into larger arrays, and then re-zeroes the slack. Views
 * are built only on request, from the fields and the frame size tables, so SetFrameSizes must come
 * before any view is made.
 */
#include "particles/magic/runtime/particle_store.h"

#include <algorithm>
#include <cstring>

namespace magic_runtime {

// Width and height are the frame's logical size times the size factor: a 32-pixel-wide frame at
// size 0.5 gives a width of 16. The frame must index into both tables.
MAGIC_PARTICLE ParticleStore::View(std::size_t s) const {
  MAGIC_PARTICLE v{};
  v.x = field(kX)[s];
  v.y = field(kY)[s];
  v.size = field(kSize)[s];
  v.angle = field(kAngle)[s];
  v.color = m_colors[s];
  v.frame = m_frames[s];
  const auto frame = static_cast<std::size_t>(v.frame);
  v.width = static_cast<float>((*m_widths)[frame]) * v.size;
  v.height = static_cast<float>((*m_heights)[frame]) * v.size;
  return v;
}

void ParticleStore::LayOutRect(std::size_t s) {
  const MAGIC_PARTICLE v = View(s);
  MagicParticleCorners(v, &m_rects[s]);
}

// The returned pointer's index 0 is slot m_begin.
MAGIC_PARTICLE* ParticleStore::LayOutViews() {
  for (std::size_t s = m_begin; s < m_end; ++s) m_views[s] = View(s);
  return m_views.data() + m_begin;
}

// i counts from the first living particle, not from slot 0.
Particle ParticleStore::operator[](std::size_t i) const {
  const std::size_t s = m_begin + i;
  Particle p{};
  p.view = View(s);
  p.vx = field(kVx)[s];
  p.vy = field(kVy)[s];
  p.age = field(kAge)[s];
  p.life = field(kLife)[s];
  p.birth_size = field(kBirthSize)[s];
  p.spin = field(kSpin)[s];
  return p;
}

ParticleStore::operator std::vector<Particle>() const {
  std::vector<Particle> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
  return out;
}

std::size_t ParticleStore::Append() {
  if (m_end == m_capacity) {
    // Dead particles leave from the front: slide the living down while that
    // frees at least half of the room, else grow.
    const std::size_t capacity =
        m_capacity == 0 ? 16 : (m_begin >= m_capacity / 2 ? m_capacity : m_capacity * 2);
    Relocate(capacity);
  }
  return m_end++;
}

void ParticleStore::Relocate(std::size_t capacity) {
  const std::size_t n = size();
  const std::size_t stride = capacity + kSlack;
  // memmove is used because the source and destination ranges can overlap; views are not moved,
  // since LayOutViews rebuilds them.
  if (capacity == m_capacity) {
    for (int f = 0; f < kFieldCount; ++f) {
      float* a = field(static_cast<Field>(f));
      std::memmove(a, a + m_begin, n * sizeof(float));
    }
    std::memmove(m_frames.data(), m_frames.data() + m_begin, n * sizeof(int));
    std::memmove(m_colors.data(), m_colors.data() + m_begin, n * sizeof(std::uint32_t));
    std::memmove(m_rects.data(), m_rects.data() + m_begin, n * sizeof(MAGIC_PARTICLE_VERTEXES));
  } else {
    std::vector<float> data(stride * kFieldCount, 0.0f);
    for (int f = 0; f < kFieldCount; ++f) {
      const float* a = field(static_cast<Field>(f));
      std::copy(a + m_begin, a + m_end, data.data() + static_cast<std::size_t>(f) * stride);
    }
    std::vector<int> frames(stride, 0);
    std::copy(m_frames.begin() + static_cast<std::ptrdiff_t>(m_begin),
              m_frames.begin() + static_cast<std::ptrdiff_t>(m_end), frames.begin());
    std::vector<std::uint32_t> colors(stride, 0);
    std::copy(m_colors.begin() + static_cast<std::ptrdiff_t>(m_begin),
              m_colors.begin() + static_cast<std::ptrdiff_t>(m_end), colors.begin());
    std::vector<MAGIC_PARTICLE> views(stride, MAGIC_PARTICLE{});
    std::vector<MAGIC_PARTICLE_VERTEXES> rects(stride, MAGIC_PARTICLE_VERTEXES{});
    std::copy(m_rects.begin() + static_cast<std::ptrdiff_t>(m_begin),
              m_rects.begin() + static_cast<std::ptrdiff_t>(m_end), rects.begin());
    m_data.swap(data);
    m_rects.swap(rects);
    m_frames.swap(frames);
    m_colors.swap(colors);
    m_views.swap(views);
    m_capacity = capacity;
    m_stride = stride;
  }
  // Both branches leave the living particles starting at slot 0.
  m_begin = 0;
  m_end = n;
  ClearSlack();
}

void ParticleStore::MoveSlot(std::size_t from, std::size_t to) {
  for (int f = 0; f < kFieldCount; ++f) {
    float* a = field(static_cast<Field>(f));
    a[to] = a[from];
  }
  m_frames[to] = m_frames[from];
  m_colors[to] = m_colors[from];
  m_rects[to] = m_rects[from];
}

void ParticleStore::ClearSlack() {
  // Before the first Append there are no arrays to fill.
  if (m_capacity == 0) return;
  for (int f = 0; f < kFieldCount; ++f) std::fill_n(field(static_cast<Field>(f)) + m_end, kSlack, 0.0f);
}

}  // namespace magic_runtime
