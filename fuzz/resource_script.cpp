// libFuzzer target: resource scripts read, precached and purged. Every file
// the engine is asked for holds the input, so includes, particle files, fonts
// and string tables all read fuzzed bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hgeresource.h"
#include "support/null_engine.h"

namespace {

class FuzzEngine : public NullEngine {
 public:
  std::string data;

  void* Resource_Load(const char*, std::uint32_t* size) override {
    void* copy = std::malloc(data.size() + 1);
    std::memcpy(copy, data.data(), data.size());
    if (size) *size = static_cast<std::uint32_t>(data.size());
    return copy;
  }
  void Resource_Free(void* res) override { std::free(res); }
};

}  // namespace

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
