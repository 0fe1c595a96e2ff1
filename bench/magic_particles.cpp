// Cost of Magic Particles effects per particle: 50 looping effects of 200
// particles each updated and drawn once per frame, reported in particles per
// millisecond and as a ratio against the floor, drawing the same number of
// quads through hgeSprite::Render4V (work any particle renderer must do).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hgesprite.h"
#include "ratio_reporter.h"
#include "particles/magic/magic_particle_manager.h"
#include "support/null_engine.h"
#include "thread_clock.h"

namespace {

// 50 effects of 200 particles give at most 10,000 particles a frame. max = 200 in kFile matches
// kParticles.
constexpr int kEffects = 50;
constexpr int kParticles = 200;

const char* const kFile = R"(magic-ptc 1
[emitter bench_loop]
duration = 1000
[type t]
intensive = 1
frames = dot.png
frame_size = 8, 8
rate = 400
max = 200
spread = 360
speed = 20, 80
accel = 0, 30
life = 1000
size = 0.5, 1 -> 0.2
spin = -90, 90
color = 0:FFFFFFFF, 1:00FF8000
)";

// Serves the particle file, a tiny picture and lockable textures; counts quads.
class BenchEngine : public NullEngine {
 public:
  // Only "bench/fx.ptc" is served, and any other name gives null. The text is handed over as a
  // malloc'd copy that Resource_Free releases. The size is written only when a pointer is given.
  void* Resource_Load(const char* name, std::uint32_t* size) override {
    if (std::strcmp(name, "bench/fx.ptc") != 0) return nullptr;
    const std::size_t n = std::strlen(kFile);
    void* data = std::malloc(n);
    std::memcpy(data, kFile, n);
    if (size) *size = static_cast<std::uint32_t>(n);
    return data;
  }
  void Resource_Free(void* res) override { std::free(res); }
  // The first call, made with a wildcard, lists "fx.ptc"; the follow-up call with null ends the
  // list, so exactly one file is enumerated.
  const char* Resource_EnumFiles(const char* wildcard) override {
    const bool first = wildcard != nullptr;
    return first ? "fx.ptc" : nullptr;
  }
  // Any created texture becomes atlas handle 2 with w * h pixels, and its height is derived back
  // as size / w. For example, 256 x 128 gives 32,768 pixels and a height of 128. atlas_w_ starts
  // at 1 so that division is defined before any create.
  HTEXTURE Texture_Create(int w, int h) override {
    atlas_.assign(static_cast<std::size_t>(w) * h, 0);
    atlas_w_ = w;
    return 2;
  }
  HTEXTURE Texture_Load(const char*, std::uint32_t, bool) override { return 1; }
  int Texture_GetWidth(HTEXTURE tex, bool) override { return tex == 2 ? atlas_w_ : 8; }
  int Texture_GetHeight(HTEXTURE tex, bool) override {
    return tex == 2 ? static_cast<int>(atlas_.size()) / atlas_w_ : 8;
  }
  // Handle 2 locks the atlas buffer; any other handle locks the 8 x 8 picture of 64 pixels.
  std::uint32_t* Texture_Lock(HTEXTURE tex, bool, int, int, int, int) override {
    return tex == 2 ? atlas_.data() : picture_;
  }
  // Counts each quad and reads one coordinate, so the quad's data is touched.
  void Gfx_RenderQuad(const hgeQuad* quad) override {
    ++quads;
    benchmark::DoNotOptimize(quad->v[0].x);
  }

  long quads = 0;

 private:
  std::vector<std::uint32_t> atlas_;
  int atlas_w_ = 1;
  std::uint32_t picture_[64] = {};
};

using Clock = ThreadClock;

// ns per particle of drawing kEffects x kParticles quads through a sprite: the
// fastest of several trials, so that a busy machine does not lower the bar.
double FloorNsPerParticle() {
  // Computed once with its own engine: 10 trials of 40 passes over 10,000 quads, keeping the
  // lowest ns per quad. For example, one trial of 20 ms gives 20e6 / 40 / 10,000 = 50 ns.
  static const double floor = [] {
    BenchEngine engine;
    hgeInstall(&engine);
    double best = 0.0;
    {
      hgeSprite sprite(2, 0, 0, 8, 8);
      const int reps = 40;
      for (int trial = 0; trial < 10; ++trial) {
        const auto start = Clock::now();
        for (int r = 0; r < reps; ++r) {
          for (int i = 0; i < kEffects * kParticles; ++i) {
            const float x = static_cast<float>(i % 1024);
            // Colour and x change with every quad, so no two consecutive quads are identical.
            sprite.SetColor(0xFFFFFFFFu - static_cast<std::uint32_t>(i));
            sprite.Render4V(x, 0, x + 8, 0, x + 8, 8, x, 8);
          }
        }
        const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
        const double ns = spent.count() / reps / (kEffects * kParticles);
        if (trial == 0 || ns < best) best = ns;
      }
    }
    hgeInstall(nullptr);
    return best;
  }();
  return floor;
}

// Turns elapsed time since start into rates. For example, 10,000 particles over 100 iterations in
// 50 ms gives 20,000 per ms, which is 50 ns each. Against a 25 ns floor that gives x_floor 2.0.
void Report(benchmark::State& state, double particles_per_iteration, Clock::time_point start) {
  const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
  const double particles = particles_per_iteration * static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<std::int64_t>(particles));
  state.counters["particles_per_ms"] = particles / spent.count();
  state.counters["x_floor"] = spent.count() * 1e6 / particles / FloorNsPerParticle();
}

void BM_Floor_SpriteQuads(benchmark::State& state) {
  BenchEngine engine;
  hgeInstall(&engine);
  {
    hgeSprite sprite(2, 0, 0, 8, 8);
    const auto start = Clock::now();
    for (auto _ : state) {
      for (int i = 0; i < kEffects * kParticles; ++i) {
        const float x = static_cast<float>(i % 1024);
        sprite.SetColor(0xFFFFFFFFu - static_cast<std::uint32_t>(i));
        sprite.Render4V(x, 0, x + 8, 0, x + 8, 8, x, 8);
      }
    }
    Report(state, kEffects * kParticles, start);
  }
  hgeInstall(nullptr);
}
BENCHMARK(BM_Floor_SpriteQuads);

void BM_UpdateAndRender50Effects(benchmark::State& state) {
  BenchEngine engine;
  hgeInstall(&engine);
  {
    MagicParticlesManager manager(&engine, "bench/");
    std::vector<MagicParticles> effects;
    for (int i = 0; i < kEffects; ++i) {
      effects.push_back(manager.CreateEffect("bench_loop", 20.0f * i, 300.0f, true, ""));
      // Each effect is advanced 90 steps of 1/60 s, that is 1.5 s, before timing starts.
      for (int warm = 0; warm < 90; ++warm) effects.back().Update(1.0f / 60.0f);
    }
    long drawn = 0;
    const long before = engine.quads;
    const auto start = Clock::now();
    for (auto _ : state) {
      for (MagicParticles& e : effects) e.Update(1.0f / 60.0f);
      // Render's return value is summed as the number of particles drawn.
      for (MagicParticles& e : effects) drawn += e.Render();
    }
    const double per_frame = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    Report(state, per_frame, start);
    state.counters["particles_per_frame"] = per_frame;
    // Taken from the engine's own quad count, as a cross-check on what Render reports.
    state.counters["quads_per_frame"] =
        static_cast<double>(engine.quads - before) / static_cast<double>(state.iterations());
  }
  hgeInstall(nullptr);
}
BENCHMARK(BM_UpdateAndRender50Effects)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The figure: the floor and the effects in turn, on the thread's own clock,
// and the median of the pairs' ratios; a floor taken once, as its best run,
// against the effects' average meets the machine's busy moments on one side
// only.
void BM_EffectsAgainstTheFloor(benchmark::State& state) {
  BenchEngine engine;
  hgeInstall(&engine);
  {
    MagicParticlesManager manager(&engine, "bench/");
    std::vector<MagicParticles> effects;
    for (int i = 0; i < kEffects; ++i) {
      effects.push_back(manager.CreateEffect("bench_loop", 20.0f * i, 300.0f, true, ""));
      for (int warm = 0; warm < 90; ++warm) effects.back().Update(1.0f / 60.0f);
    }
    hgeSprite sprite(2, 0, 0, 8, 8);
    std::vector<double> ratios;
    // Each iteration times the effects and then draws exactly as many sprite quads as they
    // reported. It records effects time over floor time, so both sides meet the same moment of the
    // machine.
    for (auto _ : state) {
      const auto start = Clock::now();
      long drawn = 0;
      for (MagicParticles& e : effects) e.Update(1.0f / 60.0f);
      for (MagicParticles& e : effects) drawn += e.Render();
      const auto effectsDone = Clock::now();
      for (long i = 0; i < drawn; ++i) {
        const float x = static_cast<float>(i % 1024);
        sprite.SetColor(0xFFFFFFFFu - static_cast<std::uint32_t>(i));
        sprite.Render4V(x, 0, x + 8, 0, x + 8, 8, x, 8);
      }
      const auto floorDone = Clock::now();
      // A pair is kept only when something was drawn and the floor's time advanced, so the ratio
      // never divides by zero.
      if (floorDone > effectsDone && drawn > 0)
        ratios.push_back(std::chrono::duration<double>(effectsDone - start).count() /
                         std::chrono::duration<double>(floorDone - effectsDone).count());
    }
    if (!ratios.empty()) state.counters["x_floor"] = Median(ratios);
  }
  hgeInstall(nullptr);
}
// MinTime adds the "/min_time:2.000" suffix that main looks the benchmark up by.
BENCHMARK(BM_EffectsAgainstTheFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Prints the median x_floor over repetitions, and only when it is above 0.
int main(int argc, char** argv) {
  return RunWithCounterRatios(argc, argv, {"BM_EffectsAgainstTheFloor/min_time:2.000"},
                              {{"x_floor", "50 effects / their quads drawn through a sprite",
                                "goal at most 5x"}});
}
