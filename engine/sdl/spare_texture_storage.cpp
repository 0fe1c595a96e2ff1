/*
 * Keeps freed texture storages, oldest first, with a running byte total held within a budget. Keep
 * adds an offered storage and then evicts the smallest until the total fits. Take hands back a
 * storage of exactly the asked size, and TakeAll empties the list. Names returned by Keep and
 * TakeAll are the caller's to delete.
 */
#include "sdl/spare_texture_storage.h"

#include <algorithm>

namespace engine {

std::size_t SpareTextureStorage::Spare::Bytes() const {
  // Four bytes per texel: 1024 x 768 gives 3145728.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::vector<unsigned int> SpareTextureStorage::Keep(unsigned int name, int width, int height) {
  const Spare offered{name, width, height};
  if (width <= 0 || height <= 0 || offered.Bytes() < m_minBytes ||
      offered.Bytes() > m_budgetBytes)
    return {name};
  m_spares.push_back(offered);
  m_bytes += offered.Bytes();
  std::vector<unsigned int> dropped;
  while (m_bytes > m_budgetBytes) {
    // min_element finds the first of equals: the oldest.
    const auto smallest = std::min_element(
        m_spares.begin(), m_spares.end(),
        [](const Spare& a, const Spare& b) { return a.Bytes() < b.Bytes(); });
    dropped.push_back(smallest->name);
    m_bytes -= smallest->Bytes();
    m_spares.erase(smallest);
  }
  return dropped;
}

unsigned int SpareTextureStorage::Take(int width, int height) {
  // The search runs from the back, so the newest storage of that size is handed out.
  const auto found = std::find_if(m_spares.rbegin(), m_spares.rend(), [&](const Spare& s) {
    return s.width == width && s.height == height;
  });
  if (found == m_spares.rend()) return 0;
  const unsigned int name = found->name;
  m_bytes -= found->Bytes();
  // std::next(found).base() is the forward iterator to the found element.
  m_spares.erase(std::next(found).base());
  return name;
}

std::vector<unsigned int> SpareTextureStorage::TakeAll() {
  std::vector<unsigned int> names;
  for (const Spare& spare : m_spares) names.push_back(spare.name);
  m_spares.clear();
  m_bytes = 0;
  return names;
}

}  // namespace engine
