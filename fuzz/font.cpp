// libFuzzer target: "[HGEFONT]" description files loaded, then text measured,
// wrapped and drawn with the glyphs they define.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "hgefont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static FuzzEngine engine;
  hgeInstall(&engine);
  engine.data.assign(reinterpret_cast<const char*>(bytes), size);

  hgeFont font("fonts/fuzz.fnt");
  const char* const text = "Wrap me, please: \xD0\x9F\xD1\x80\xD0\xB8 ?\n\tnext line\xE2\x80\xA6 \xF0\x9F\x98\x80";
  font.GetStringWidth(text);
  font.GetStringWidth(text, false);
  font.GetStringHeight(text);
  font.HasGlyph('A');
  font.SetTracking(1.5f);
  font.Render(10, 10, HGETEXT_CENTER | HGETEXT_MIDDLE, text);
  font.RenderN(10, 10, HGETEXT_RIGHT, 7, text);
  font.printfb(0, 0, 60, 40, HGETEXT_CENTER | HGETEXT_BOTTOM, "%s", text);
  font.printfbN(0, 0, 1, 1, HGETEXT_LEFT, 3, "%s", text);
  // The input itself as text: malformed UTF-8 included.
  font.printfb(0, 0, 120, 80, HGETEXT_LEFT, "%s", engine.data.c_str());
  return 0;
}
