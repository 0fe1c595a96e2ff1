// libFuzzer target: "[HGESTRINGTABLE]" files parsed and looked up.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "hgestrings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzEngine engine;
  hgeInstall(&engine);
  engine.data.assign(reinterpret_cast<const char*>(bytes), size);

  // The engine hands the input back for this path. Both the lookups run over whatever table
  // parsed, one with an ordinary key and one with the empty key.
  hgeStringTable table("strings/fuzz.txt");
  table.GetString("title");
  table.GetString("");
  return 0;
}
