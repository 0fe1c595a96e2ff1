#include "lua/user_data_cost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A plain save costs less than a step a byte; what costs more than this
// many steps a byte (and a little more for the smallest saves) is refused.
// The heaviest ordinary data stay below half of it: ids of 32 bytes that
// Lua's hash samples alike ("%031dx": its hash sees every second byte), as
// many as 4 MiB hold, take about 17 a byte. Read up to the limit, a save
// costs about what that heaviest ordinary save of its size costs, some ten
// times a plain one.
constexpr long long kStepsPerByte = 32;
constexpr long long kFreeSteps = 1 << 20;
// Bytes that one step of a chain walk compares: memcmp takes many at once.
constexpr std::size_t kBytesPerStep = 32;
// Lua's largest table part: 2^26.
constexpr int kMaxBits = 26;

// How many leading bytes two strings of one size share, as memcmp finds it:
// a word at a time.
std::size_t SharedBytes(const char* a, const char* b, std::size_t size) {
  std::size_t same = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  for (; same + 8 <= size; same += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + same, 8);
    std::memcpy(&y, b + same, 8);
    if (x != y) return same + static_cast<std::size_t>(__builtin_ctzll(x ^ y) / 8);
  }
#endif
  while (same < size && a[same] == b[same]) ++same;
  return same;
}

int CeilLog2(std::size_t x) {
  int bits = 0;
  for (std::size_t size = 1; size < x; size <<= 1) ++bits;
  return bits;
}

}  // namespace

long long UserDataCostLimit(std::size_t bytes) {
  return kStepsPerByte * static_cast<long long>(bytes) + kFreeSteps;
}

std::uint32_t LuaStringHash(const char* text, std::size_t size) {
  std::uint32_t hash = static_cast<std::uint32_t>(size);
  const std::size_t step = (size >> 5) + 1;
  for (std::size_t left = size; left >= step; left -= step)
    hash ^= (hash << 5) + (hash >> 2) + static_cast<unsigned char>(text[left - 1]);
  return hash;
}

std::uint32_t LuaNumberHashSum(double number) {
  std::uint32_t halves[2];
  std::memcpy(halves, &number, sizeof halves);
  return halves[0] + halves[1];
}

std::string UserDataCost::Problem() const {
  const bool read = strings + numbers > limit;
  const bool mostlyStrings = read ? strings >= numbers : copiedStrings >= copiedNumbers;
  return std::string("its ") + (mostlyStrings ? "strings" : "numbers") +
         " fall together in Lua's hash table";
}

bool LuaStringTableModel::Add(const char* text, std::size_t size) {
  const std::uint32_t hash = LuaStringHash(text, size);
  const std::size_t place = hash & (m_heads.size() - 1);
  long long steps = 1;
  for (std::uint32_t at = m_heads[place]; at != kNone; at = m_entries[at].next) {
    const Entry& other = m_entries[at];
    ++steps;
    if (other.size == size) {
      // memcmp stops at the first byte that differs (the strings are distinct).
      const std::size_t same = SharedBytes(text, other.text, size);
      steps += static_cast<long long>((same + 1) / kBytesPerStep);
    }
    if ((steps & 1023) == 0 && m_cost.strings + steps > m_cost.limit) break;
  }
  m_cost.strings += steps;
  if (m_cost.Over()) return false;
  m_entries.push_back({text, size, hash, m_heads[place]});
  m_heads[place] = static_cast<std::uint32_t>(m_entries.size() - 1);
  if (m_entries.size() > m_heads.size()) Grow();
  return !m_cost.Over();
}

// luaS_resize: each old chain walked from its head, each string put at the
// head of its new place.
void LuaStringTableModel::Grow() {
  std::vector<std::uint32_t> heads(m_heads.size() * 2, kNone);
  const std::uint32_t mask = static_cast<std::uint32_t>(heads.size() - 1);
  for (std::uint32_t head : m_heads) {
    while (head != kNone) {
      Entry& entry = m_entries[head];
      const std::uint32_t next = entry.next;
      entry.next = heads[entry.hash & mask];
      heads[entry.hash & mask] = head;
      head = next;
    }
  }
  m_cost.strings += static_cast<long long>(m_heads.size() + m_entries.size());
  m_heads.swap(heads);
}

std::uint32_t LuaKeyPlace(const LuaKeyModel& key, std::uint32_t nodes) {
  if (key.kind != LuaKeyModel::kNumber) return key.hash & (nodes - 1);
  if (key.identity == 0) return 0;  // the number 0 (a -0 is read as 0)
  return key.hash % ((nodes - 1) | 1);
}

std::uint32_t LuaNodeCount(std::size_t keys) {
  return keys == 0 ? 0 : std::uint32_t(1) << CeilLog2(keys);
}

LuaNodeModel::LuaNodeModel(UserDataCost& cost, std::size_t keys)
    : m_cost(cost), m_nodes(LuaNodeCount(keys)), m_lastFree(LuaNodeCount(keys)) {}

void LuaNodeModel::Spend(const LuaKeyModel& key, long long steps) {
  (key.kind == LuaKeyModel::kString ? m_cost.strings : m_cost.numbers) += steps;
}

bool LuaNodeModel::Add(const LuaKeyModel& key) {
  const std::uint32_t count = static_cast<std::uint32_t>(m_nodes.size());
  std::uint32_t place = LuaKeyPlace(key, count);
  // The lookup before the store: the chain through its place, to the end.
  long long steps = 1;
  for (std::uint32_t at = m_nodes[place].next; at != kNone; at = m_nodes[at].next) ++steps;
  if (m_nodes[place].used) {
    std::uint32_t free = kNone;
    while (m_lastFree > 0) {
      --m_lastFree;
      ++steps;
      if (!m_nodes[m_lastFree].used) {
        free = m_lastFree;
        break;
      }
    }
    if (free == kNone) return false;  // more keys than the part was made for
    std::uint32_t other = LuaKeyPlace(m_nodes[place].key, count);
    if (other != place) {
      // The key there is out of its own place: it moves to the free one.
      while (m_nodes[other].next != place) {
        other = m_nodes[other].next;
        ++steps;
      }
      m_nodes[other].next = free;
      m_nodes[free] = m_nodes[place];
      m_nodes[place].next = kNone;
    } else {
      m_nodes[free].next = m_nodes[place].next;
      m_nodes[place].next = free;
      place = free;
    }
  }
  m_nodes[place].key = key;
  m_nodes[place].used = true;
  Spend(key, steps);
  return !m_cost.Over();
}

bool LuaNodeModel::CountCopy(std::vector<std::uint32_t>& counts) {
  const std::size_t own = m_nodes.size();
  std::vector<const LuaKeyModel*> order;
  for (const Node& node : m_nodes)
    if (node.used) order.push_back(&node.key);
  for (std::size_t size = 1; size <= 2 * own; size *= 2) {
    counts.assign(size, 0);
    const std::size_t held = std::min(size, order.size());
    for (std::size_t i = 0; i < held; ++i) {
      const LuaKeyModel& key = *order[i];
      const bool string = key.kind == LuaKeyModel::kString;
      if (string && size > own) continue;
      // The walk of the chain the key goes into, itself included.
      const long long steps = 1 + counts[LuaKeyPlace(key, static_cast<std::uint32_t>(size))]++;
      (string ? m_cost.copiedStrings : m_cost.copiedNumbers) += steps;
      if (m_cost.Over()) return false;
    }
  }
  return true;
}

bool IsLuaArrayIndex(double number) {
  return number >= 1 && number <= double(1 << kMaxBits) && std::floor(number) == number;
}

void LuaArraySizer::Add(double key) {
  if (!IsLuaArrayIndex(key)) return;
  ++m_counts[CeilLog2(static_cast<std::size_t>(key))];
  ++m_total;
}

std::size_t LuaArraySizer::Size(std::size_t* inArray) const {
  std::size_t below = 0, size = 0, in = 0;
  for (std::size_t bits = 0, twoToBits = 1; twoToBits / 2 < m_total && bits <= kMaxBits;
       ++bits, twoToBits *= 2) {
    if (m_counts[bits] > 0) {
      below += m_counts[bits];
      if (below > twoToBits / 2) {
        size = twoToBits;
        in = below;
      }
    }
    if (below == m_total) break;
  }
  *inArray = in;
  return size;
}
