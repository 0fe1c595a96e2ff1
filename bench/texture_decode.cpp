// Decoding a 1024 x 768 PNG picture (a backdrop's size) into the memory a
// texture is made from, against the chain it replaced: SDL_image's surface,
// a converted second surface and a cleared texel buffer the rows were copied
// into, three full-size buffers with two clearing passes. Both run in turn on
// the thread's own clock; the figure is the median of the pairs' ratios
// (goal at most 0.6x), for a detailed picture and a flat one.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "sdl/image_decode.h"
#include "thread_clock.h"

namespace {

// Two pictures: one with the detail of a painted backdrop (gradients and
// grain, where inflating the data costs most), one of flat areas and bands
// as the demo's own (where the memory passes cost most); both with alpha.
std::string MakePicture(bool detailed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const unsigned grain =
          detailed ? (static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 29
                   : 0u;
      const unsigned r = detailed ? (x / 4 + grain) & 0xFF : 0x30;
      const unsigned g = (y / (detailed ? 3 : 96) * (detailed ? 1 : 24)) & 0xFF;
      const unsigned b = (x / 64 + y / 64) % 2 ? 0x40 : 0xC0;
      const unsigned a = y < 700 ? 0xFF : 0x80;
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  std::vector<char> buffer(16u << 20);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  IMG_SavePNG_RW(s, rw, 0);
  const auto size = static_cast<std::size_t>(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(buffer.data(), size);
}

const std::string& Picture(bool detailed) {
  static const std::string pictures[2] = {MakePicture(false), MakePicture(true)};
  return pictures[detailed ? 1 : 0];
}

// The replaced chain, as it was.
std::vector<std::uint32_t> ThreeBuffers(const std::string& png) {
  SDL_Surface* surface =
      IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  SDL_SetColorKey(surface, SDL_FALSE, 0);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(argb->w) * argb->h, 0u);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&texels[static_cast<std::size_t>(y) * argb->w],
                static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch,
                static_cast<std::size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return texels;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_DecodeIntoTheTexture(benchmark::State& state) {
  // As in the program, where each texture's memory is new to it: buffers of
  // a picture's size come fresh from the system (and its first touch of
  // them), not from memory the allocator kept from the last round.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 20);
  const std::string& png = Picture(state.range(0) != 0);
  const std::vector<std::uint32_t> reference = ThreeBuffers(png);
  if (engine::DecodeImage(png.data(), png.size(), "bench.png", false).texels !=
      engine::TexelBuffer(reference.begin(), reference.end())) {
    state.SkipWithError("the two decoders disagree");
    return;
  }
  std::vector<double> ratios, once, chain;
  for (auto _ : state) {
    const double start = ThreadMilliseconds();
    engine::DecodedImage image = engine::DecodeImage(png.data(), png.size(), "bench.png", false);
    benchmark::DoNotOptimize(image.texels.data());
    image = engine::DecodedImage();
    const double decoded = ThreadMilliseconds();
    std::vector<std::uint32_t> old = ThreeBuffers(png);
    benchmark::DoNotOptimize(old.data());
    old = std::vector<std::uint32_t>();
    const double chained = ThreadMilliseconds();
    once.push_back(decoded - start);
    chain.push_back(chained - decoded);
    if (chained > decoded) ratios.push_back((decoded - start) / (chained - decoded));
  }
  state.counters["decode_ms"] = Median(once);
  state.counters["three_buffers_ms"] = Median(chain);
  if (!ratios.empty()) state.counters["x_three_buffers"] = Median(ratios);
}
BENCHMARK(BM_DecodeIntoTheTexture)
    ->ArgName("detailed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  return RunWithCounterRatios(
      argc, argv,
      {"BM_DecodeIntoTheTexture/detailed:0/min_time:2.000",
       "BM_DecodeIntoTheTexture/detailed:1/min_time:2.000"},
      {{"x_three_buffers", "decode into the texture / the three-buffer chain it replaced",
        "goal at most 0.6x"}});
}
