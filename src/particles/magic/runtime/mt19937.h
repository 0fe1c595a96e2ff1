// The 32-bit Mersenne Twister, giving exactly std::mt19937's numbers for the
// same seed. Our own so that a number costs no call: every particle born
// draws six or more of them.
#pragma once

#include <cstdint>

namespace magic_runtime {

class Mt19937 {
 public:
  explicit Mt19937(std::uint32_t seed) {
    m_state[0] = seed;
    for (std::uint32_t i = 1; i < kN; ++i) {
      m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    }
    m_next = kN;
  }

  std::uint32_t operator()() {
    if (m_next >= kN) Refill();
    std::uint32_t y = m_state[m_next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

 private:
  static constexpr std::uint32_t kN = 624;
  static constexpr std::uint32_t kM = 397;

  void Refill() {
    const auto twist = [](std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
      const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
      return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    };
    std::uint32_t i = 0;
    for (; i < kN - kM; ++i) m_state[i] = twist(m_state[i], m_state[i + 1], m_state[i + kM]);
    for (; i < kN - 1; ++i) m_state[i] = twist(m_state[i], m_state[i + 1], m_state[i + kM - kN]);
    m_state[kN - 1] = twist(m_state[kN - 1], m_state[0], m_state[kM - 1]);
    m_next = 0;
  }

  std::uint32_t m_state[kN];
  std::uint32_t m_next;
};

}  // namespace magic_runtime
