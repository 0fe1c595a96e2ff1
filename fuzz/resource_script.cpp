// libFuzzer target: resource scripts read, precached and purged. Every file
// the engine is asked for holds the input, so includes, particle files, fonts
// and string tables all read fuzzed bytes.
#include <cstdint>

#include "fuzz_support.h"
#include "hgeresource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzEngine engine;
  hgeInstall(&engine);
  engine.data.assign(reinterpret_cast<const char*>(bytes), size);

  hgeResourceManager rm("fuzz.res");
  rm.Precache();
  rm.GetTexture("undeclared.png", 1);
  rm.GetStringTable("undeclared.txt", 1);
  rm.Purge(1);
  rm.Precache(1);
  rm.ChangeScript(nullptr);
  return 0;
}
