// Cost of text layout per glyph: a 2,000-character wrapped paragraph of Latin
// and Cyrillic words laid out and drawn once per frame, and GetStringWidth of
// one line per call. Each is reported in ns per glyph and as a ratio against
// the floor, the UTF-8 decoding of the same text (work any layout must do).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hgefont.h"
#include "hgefont_utf8.h"
#include "support/null_engine.h"

namespace {

// Serves one font description from memory and counts the quads drawn.
class LayoutEngine : public NullEngine {
 public:
  LayoutEngine() {
    description_ = "[HGEFONT]\nBitmap=glyphs.png\n";
    auto add_range = [this](unsigned first, unsigned last) {
      for (unsigned code = first; code <= last; ++code) {
        char line[96];
        std::snprintf(line, sizeof line, "Char=%X,%u,%u,%u,18,1,1\n", code, (code % 32) * 16,
                      (code / 32 % 16) * 20, 8 + code % 5);
        description_ += line;
      }
    };
    add_range(0x20, 0x7E);
    add_range(0x410, 0x44F);
  }

  void* Resource_Load(const char* filename, std::uint32_t* size) override {
    if (std::strcmp(filename, "bench.fnt") != 0) return nullptr;
    void* data = std::malloc(description_.size());
    std::memcpy(data, description_.data(), description_.size());
    if (size) *size = static_cast<std::uint32_t>(description_.size());
    return data;
  }
  void Resource_Free(void* res) override { std::free(res); }
  HTEXTURE Texture_Load(const char*, std::uint32_t, bool) override { return 1; }
  int Texture_GetWidth(HTEXTURE, bool) override { return 512; }
  int Texture_GetHeight(HTEXTURE, bool) override { return 512; }
  void Gfx_RenderQuad(const hgeQuad* quad) override {
    ++quads;
    benchmark::DoNotOptimize(quad->v[0].x);
  }

  long quads = 0;

 private:
  std::string description_;
};

// About 2,000 code points: Latin and Cyrillic words with a few line breaks.
std::string Paragraph() {
  const char* words[] = {"The", "lantern", "swung", "over", "the", "harbour", "wall",
                         "\xD0\xA4\xD0\xBE\xD0\xBD\xD0\xB0\xD1\x80\xD1\x8C",   // lantern
                         "\xD0\xBA\xD0\xB0\xD1\x87\xD0\xB0\xD0\xBB\xD1\x81\xD1\x8F",  // swung
                         "\xD0\xBD\xD0\xB0\xD0\xB4", "\xD1\x81\xD1\x82\xD0\xB5\xD0\xBD\xD0\xBE\xD0\xB9",
                         "and", "nobody", "noticed", "the", "missing", "key."};
  std::string text;
  std::u32string codes;
  for (int i = 0;; ++i) {
    text += words[i % (sizeof(words) / sizeof(words[0]))];
    text += i % 97 == 96 ? "\n" : " ";
    DecodeUtf8(text.c_str(), codes);
    if (codes.size() >= 2000) break;
  }
  return text;
}

std::size_t GlyphCount(const std::string& text) {
  std::u32string codes;
  DecodeUtf8(text.c_str(), codes);
  return codes.size();
}

// ns per glyph of decoding the paragraph, measured once.
double FloorNsPerGlyph() {
  static const double floor = [] {
    const std::string text = Paragraph();
    std::u32string codes;
    const int reps = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
      DecodeUtf8(text.c_str(), codes);
      benchmark::DoNotOptimize(codes.data());
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / reps / static_cast<double>(GlyphCount(text));
  }();
  return floor;
}

using Clock = std::chrono::steady_clock;

// Per-glyph cost of the timed loop that began at start, and its ratio to the floor.
void ReportPerGlyph(benchmark::State& state, std::size_t glyphs_per_iteration, Clock::time_point start) {
  const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
  const double glyphs = static_cast<double>(glyphs_per_iteration) * static_cast<double>(state.iterations());
  const double ns_per_glyph = spent.count() / glyphs;
  state.SetItemsProcessed(static_cast<std::int64_t>(glyphs));
  state.counters["ns_per_glyph"] = ns_per_glyph;
  state.counters["x_floor"] = ns_per_glyph / FloorNsPerGlyph();
}

void BM_Floor_DecodeParagraph(benchmark::State& state) {
  const std::string text = Paragraph();
  std::u32string codes;
  const auto start = Clock::now();
  for (auto _ : state) {
    DecodeUtf8(text.c_str(), codes);
    benchmark::DoNotOptimize(codes.data());
  }
  ReportPerGlyph(state, GlyphCount(text), start);
}
BENCHMARK(BM_Floor_DecodeParagraph);

void BM_WrappedParagraphPerFrame(benchmark::State& state) {
  LayoutEngine engine;
  hgeInstall(&engine);
  {
    hgeFont font("bench.fnt");
    const std::string text = Paragraph();
    const int align = static_cast<int>(state.range(0));
    const auto start = Clock::now();
    for (auto _ : state) font.printfb(20, 20, 600, 700, align, "%s", text.c_str());
    ReportPerGlyph(state, GlyphCount(text), start);
    state.counters["quads_per_frame"] = static_cast<double>(engine.quads) / static_cast<double>(state.iterations());
  }
  hgeInstall(nullptr);
}
BENCHMARK(BM_WrappedParagraphPerFrame)->Arg(HGETEXT_LEFT)->Arg(HGETEXT_CENTER | HGETEXT_MIDDLE);

void BM_GetStringWidthPerCall(benchmark::State& state) {
  LayoutEngine engine;
  hgeInstall(&engine);
  {
    hgeFont font("bench.fnt");
    const std::string line = "Harbour \xD0\xA4\xD0\xBE\xD0\xBD\xD0\xB0\xD1\x80\xD1\x8C and the missing key";
    const auto start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(font.GetStringWidth(line.c_str()));
    ReportPerGlyph(state, GlyphCount(line), start);
  }
  hgeInstall(nullptr);
}
BENCHMARK(BM_GetStringWidthPerCall);

}  // namespace
