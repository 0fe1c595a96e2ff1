// libFuzzer target: an Ogg file read for its Theora stream through the
// program's own demux loop, its pictures decoded and converted to ARGB.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/video/ogg_theora_reader.h"
#include "controls/video/yuv_to_argb.h"
#include "core/debug.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzEngine engine;
  hgeInstall(&engine);
  engine.data.assign(reinterpret_cast<const char*>(bytes), size);

  // No such file on disk: the reader takes it through the engine.
  try {
    OggTheoraReader reader;
    reader.Open("video/fuzz_input.ogg");
    const int width = reader.GetPictureWidth();
    const int height = reader.GetPictureHeight();
    // Larger pictures decode, but are not converted: the buffer would dwarf
    // the input.
    const bool convert = width > 0 && height > 0 && width * height <= 1024 * 1024;
    std::vector<std::uint32_t> argb(convert ? static_cast<std::size_t>(width) * height : 0);
    for (int picture = 0; picture < 16 && reader.DecodePicture(); ++picture) {
      if (!convert) continue;
      YuvToArgb(reader.GetPicture(), reader.GetPictureLeft(), reader.GetPictureTop(), width,
                height, argb.data(), width);
    }
  } catch (const crush_exception&) {
  }
  return 0;
}
