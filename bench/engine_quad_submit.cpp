// CPU cost of Gfx_RenderQuad putting one quad into the batch, and of a one-texel
// Texture_Lock, the per-frame hit-test path. Each is reported in ns and as a
// ratio against its floor: copying the quad's vertices into a vector, and
// reading the texel from a plain array.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "offscreen_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::SdlEngine& Engine() { return OffscreenEngine(); }

template <typename Body>
double NsPerCall(long calls, Body body) {
  const Clock::time_point start = Clock::now();
  for (long i = 0; i < calls; ++i) body(i);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
         static_cast<double>(calls);
}

void Report(benchmark::State& state, Clock::time_point start, double floorNs) {
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  state.counters["ns"] = ns;
  state.counters["floor_ns"] = floorNs;
  state.counters["x_floor"] = ns / floorNs;
}

hgeQuad SmallQuad(HTEXTURE tex) {
  hgeQuad q{};
  // Off the screen: the driver clips it and draws nothing.
  const float xs[4] = {-10, -9, -9, -10}, ys[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) q.v[k] = hgeVertex{xs[k], ys[k], 0.5f, 0xFFFFFFFF, 0, 0};
  q.tex = tex;
  q.blend = BLEND_DEFAULT;
  return q;
}

// Each iteration puts kChunk quads into the batch; drawing the batch is left
// out of the time (it is the driver's work, measured by the sprite frame).
constexpr int kChunk = 4096;

void BM_RenderQuadSubmit(benchmark::State& state) {
  engine::SdlEngine& hge = Engine();
  const HTEXTURE tex = hge.Texture_Create(16, 16);
  const hgeQuad quad = SmallQuad(tex);
  std::vector<hgeVertex> sink;
  sink.reserve(4 * kChunk);
  const double floor = NsPerCall(1 << 22, [&](long) {
    if (sink.size() == sink.capacity()) sink.clear();
    sink.insert(sink.end(), quad.v, quad.v + 4);
    benchmark::ClobberMemory();
  });
  double ns = 0.0;
  hge.Gfx_BeginScene();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kChunk; ++i) hge.Gfx_RenderQuad(&quad);
    const std::chrono::duration<double> spent = Clock::now() - start;
    state.SetIterationTime(spent.count());
    ns += spent.count() * 1e9;
    hge.Gfx_EndScene();
    hge.Gfx_BeginScene();
  }
  hge.Gfx_EndScene();
  const double perQuad = ns / (static_cast<double>(state.iterations()) * kChunk);
  state.counters["ns_per_quad"] = perQuad;
  state.counters["floor_ns"] = floor;
  state.counters["x_floor"] = perQuad / floor;
  hge.Texture_Free(tex);
}
BENCHMARK(BM_RenderQuadSubmit)->UseManualTime();

void BM_TextureLockOneTexel(benchmark::State& state) {
  engine::SdlEngine& hge = Engine();
  const HTEXTURE tex = hge.Texture_Create(1024, 1024);
  std::vector<std::uint32_t> plain(1024 * 1024, 0x80000000u);
  const double floor = NsPerCall(1 << 22, [&](long i) {
    benchmark::DoNotOptimize(plain[static_cast<std::size_t>((i * 7919) & 0xFFFFF)]);
  });
  long i = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    const int at = static_cast<int>((++i * 7919) & 0xFFFFF);
    const std::uint32_t* texel = hge.Texture_Lock(tex, true, at & 1023, at >> 10, 1, 1);
    benchmark::DoNotOptimize(*texel);
    hge.Texture_Unlock(tex);
  }
  Report(state, start, floor);
  hge.Texture_Free(tex);
}
BENCHMARK(BM_TextureLockOneTexel)->UseRealTime();

}  // namespace
