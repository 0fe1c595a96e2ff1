// libFuzzer target: the effects table, one effect a line.
#include <cstdint>
#include <exception>

#include "fuzz_support.h"
#include "managers/effects_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string path = WriteScratchFile("effects.ini", bytes, size);
  try {
    LoadEffectsTable(path);
  } catch (const std::exception&) {
    // A damaged table is reported; that is the expected end for most inputs.
  }
  return 0;
}
