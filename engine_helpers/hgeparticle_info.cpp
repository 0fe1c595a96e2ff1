/*
 * Decodes the fixed parameter record at the start of a particle file into an
 * hgeParticleSystemInfo. A small reader builds each 32-bit field from single bytes at a fixed
 * offset, so the result does not depend on the host's byte order or on alignment of the data.
 * ParseParticleSystemInfo checks the size once, then copies every field from offset 4 on.
 */
#include <cstdint>
#include <cstring>

#include "hgeparticle.h"

namespace {

class RecordReader {
 public:
  explicit RecordReader(const unsigned char* data) : data_(data) {}

  std::uint32_t U32(std::size_t offset) const {
    // The byte at offset is the lowest: bytes 01 00 00 00 give 1.
    return static_cast<std::uint32_t>(data_[offset]) | static_cast<std::uint32_t>(data_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data_[offset + 2]) << 16 |
           static_cast<std::uint32_t>(data_[offset + 3]) << 24;
  }
  int Int(std::size_t offset) const { return static_cast<int>(U32(offset)); }
  float Float(std::size_t offset) const {
    const std::uint32_t bits = U32(offset);
    float value;
    // Copies the bit pattern unchanged rather than converting the integer's value.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  }
  // Only the first byte is tested, though the field spans four bytes (the next starts at 32).
  bool Bool(std::size_t offset) const { return data_[offset] != 0; }
  hgeColorRGB Color(std::size_t offset) const {
    // Four consecutive floats, red, green, blue, alpha: the start colour fills 88 to 103 and the
    // end colour 104 to 119.
    return hgeColorRGB(Float(offset), Float(offset + 4), Float(offset + 8), Float(offset + 12));
  }

 private:
  const unsigned char* data_;
};

}  // namespace

bool ParseParticleSystemInfo(const void* data, std::size_t size, hgeParticleSystemInfo* info) {
  // The last read, the float at 124, ends at byte 127, so this one check covers every read below.
  if (!data || size < kParticleSystemInfoSize) return false;
  const RecordReader in(static_cast<const unsigned char*>(data));
  // Offset 0 holds the sprite pointer of the program that wrote the file.
  info->nEmission = in.Int(4);
  info->fLifetime = in.Float(8);
  info->fParticleLifeMin = in.Float(12);
  info->fParticleLifeMax = in.Float(16);
  info->fDirection = in.Float(20);
  info->fSpread = in.Float(24);
  info->bRelative = in.Bool(28);
  info->fSpeedMin = in.Float(32);
  info->fSpeedMax = in.Float(36);
  info->fGravityMin = in.Float(40);
  info->fGravityMax = in.Float(44);
  info->fRadialAccelMin = in.Float(48);
  info->fRadialAccelMax = in.Float(52);
  info->fTangentialAccelMin = in.Float(56);
  info->fTangentialAccelMax = in.Float(60);
  info->fSizeStart = in.Float(64);
  info->fSizeEnd = in.Float(68);
  info->fSizeVar = in.Float(72);
  info->fSpinStart = in.Float(76);
  info->fSpinEnd = in.Float(80);
  info->fSpinVar = in.Float(84);
  info->colColorStart = in.Color(88);
  info->colColorEnd = in.Color(104);
  info->fColorVar = in.Float(120);
  info->fAlphaVar = in.Float(124);
  return true;
}
