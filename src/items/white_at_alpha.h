// A white tint at an alpha from 0 to 1 (clamped): the fades and blinks of items.
#pragma once

#include <algorithm>
#include <cstdint>

inline std::uint32_t WhiteAtAlpha(float alpha) {
  const float a = std::min(1.0f, std::max(0.0f, alpha));
  return (static_cast<std::uint32_t>(a * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
}
