// libFuzzer target: an Ogg file read for its Theora stream through the
// program's own demux loop, its pictures decoded and converted to ARGB.
#include <ogg/ogg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/video/ogg_theora_reader.h"
#include "controls/video/yuv_to_argb.h"
#include "core/debug.h"
#include "fuzz_support.h"

namespace {

// Every page carries a checksum, so nearly every mutation would stop at the
// demuxer: each whole page of the input gets its checksum set before reading.
void SetPageChecksums(std::string& data) {
  auto* bytes = reinterpret_cast<unsigned char*>(data.data());
  const std::size_t size = data.size();
  std::size_t at = 0;
  while (at + 27 <= size) {
    if (data.compare(at, 4, "OggS") != 0) {
      ++at;
      continue;
    }
    const std::size_t header = 27 + bytes[at + 26];
    if (at + header > size) break;
    std::size_t body = 0;
    for (std::size_t i = 27; i < header; ++i) body += bytes[at + i];
    if (at + header + body > size) break;
    ogg_page page{bytes + at, static_cast<long>(header), bytes + at + header,
                  static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    at += header + body;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzEngine engine;
  hgeInstall(&engine);
  engine.data.assign(reinterpret_cast<const char*>(bytes), size);
  SetPageChecksums(engine.data);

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
