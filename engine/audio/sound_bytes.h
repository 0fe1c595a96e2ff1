// The encoded bytes of one sound file, shared by its decoders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

using SoundBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

}  // namespace engine::audio
