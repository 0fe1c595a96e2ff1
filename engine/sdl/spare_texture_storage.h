// Device storage of freed textures, kept for the next texture of the same
// size. Making a texture's storage is the dear part of handing a large
// picture to the device: the driver takes fresh memory and clears it, and a
// software renderer faults it in page by page (10 ms for a full-screen
// picture here, 40 on a virtual machine). A screen change frees the old
// screen's pictures just before the next one's are made, and the splash's
// pictures go before the first location's backdrop comes, so a new backdrop
// mostly finds a storage of its size ready.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class SpareTextureStorage {
 public:
  // Storages smaller than `minBytes` are cheap to make and never kept; at
  // most `budgetBytes` are kept, the largest first.
  SpareTextureStorage(std::size_t minBytes, std::size_t budgetBytes)
      : m_minBytes(minBytes), m_budgetBytes(budgetBytes) {}

  // Offers the storage `name` of a freed width x height texture; returns the
  // names to delete now: `name` itself when it is not kept, or the spares it
  // pushes out (the smallest, the oldest of those first).
  std::vector<unsigned int> Keep(unsigned int name, int width, int height);
  // A kept storage of exactly that size, handed over; 0 when there is none.
  unsigned int Take(int width, int height);
  // Every kept storage, handed over (to be deleted with its context).
  std::vector<unsigned int> TakeAll();
  std::size_t Bytes() const { return m_bytes; }

 private:
  struct Spare {
    unsigned int name;
    int width, height;
    std::size_t Bytes() const;
  };

  std::size_t m_minBytes, m_budgetBytes;
  std::size_t m_bytes = 0;
  std::vector<Spare> m_spares;  // oldest first
};

}  // namespace engine
