// Decoding and converting a generated 1024 x 768 Theora stream (30 pictures
// of a scrolling textured gradient, detailed enough to cost like film). Reported as pictures per second and as a ratio
// against the floor, decoding alone over the same file: x_floor is the
// conversion's share on top (goal: at most 1.15).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/video/ogg_theora_reader.h"
#include "controls/video/yuv_to_argb.h"
#include "ratio_reporter.h"
#include "support/null_engine.h"
#include "support/theora_test_video.h"
#include "thread_clock.h"

namespace {

constexpr int kPictures = 30;

const std::string& VideoFile() {
  static const std::string path = [] {
    static NullEngine engine;
    hgeInstall(&engine);
    TheoraTestVideo video;
    video.width = 1024;
    video.height = 768;
    video.frames = kPictures;
    video.quality = 48;
    video.paint = [](int n, const TheoraTestVideo::Planes& p) {
      for (int y = 0; y < p.frameHeight; ++y)
        for (int x = 0; x < p.frameWidth; ++x) {
          const unsigned sx = static_cast<unsigned>(x + 3 * n);
          const unsigned grain = (sx * 2654435761u ^ static_cast<unsigned>(y) * 40503u) >> 26;
          p.y[y * p.yStride + x] =
              static_cast<std::uint8_t>(32 + ((x + y + 8 * n) & 127) + static_cast<int>(grain));
          if (!(x & 1) && !(y & 1)) {
            p.u[(y / 2) * p.uvStride + x / 2] = static_cast<std::uint8_t>((x / 2 + 3 * n) & 0xFF);
            p.v[(y / 2) * p.uvStride + x / 2] = static_cast<std::uint8_t>((y / 2 - 5 * n) & 0xFF);
          }
        }
    };
    const std::string file =
        (std::filesystem::temp_directory_path() / "harrowmere_bench_video.ogg").string();
    WriteTheoraTestVideo(video, file);
    return file;
  }();
  return path;
}

using Clock = ThreadClock;

// Seconds for one pass over the file; with convert, every picture is
// converted into an ARGB buffer as the video control does.
double Pass(bool convert, std::vector<std::uint32_t>& pixels) {
  const auto start = Clock::now();
  OggTheoraReader reader;
  reader.Open(VideoFile());
  const int w = reader.GetPictureWidth(), h = reader.GetPictureHeight();
  pixels.resize(static_cast<std::size_t>(w) * h);
  while (reader.DecodePicture()) {
    const YuvPlanes planes = reader.GetPicture();
    if (convert)
      YuvToArgb(planes, reader.GetPictureLeft(), reader.GetPictureTop(), w, h, pixels.data(), w);
    benchmark::DoNotOptimize(planes.y);
  }
  benchmark::DoNotOptimize(pixels.data());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration runs both passes, so load on the machine hits both alike;
// the best of each counts.
void BM_DecodeAndConvert(benchmark::State& state) {
  std::vector<std::uint32_t> pixels;
  Pass(true, pixels);  // makes the file and warms the caches
  double floor = 1e9, best = 1e9;
  for (auto _ : state) {
    floor = std::min(floor, Pass(false, pixels));
    best = std::min(best, Pass(true, pixels));
  }
  state.counters["pictures_per_s"] = kPictures / best;
  state.counters["decode_only_pictures_per_s"] = kPictures / floor;
  state.counters["x_floor"] = best / floor;
}

}  // namespace

BENCHMARK(BM_DecodeAndConvert)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  return RunWithCounterRatios(argc, argv, {"BM_DecodeAndConvert/min_time:2.000"},
                              {{"x_floor", "decode and conversion / decode alone",
                                "goal at most 1.15x"}});
}
