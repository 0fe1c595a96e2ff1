// Start to the first shown frame: the real program, headless, runs one frame
// and ends (HARROWMERE_FRAMES=1), timed from outside as a whole process, once
// on the shipped demo and once on an empty game of the same window, in turn.
// The empty game is the program's own floor (its engine, window, Lua and
// managers with nothing to load); the demo's figure against it is what the
// demo's content adds before its first frame. Both are the figures to set
// beside another engine's empty window (the goal: each at most 0.8 of that
// of LOVE 11.4 on the same machine, which is not needed to build or run this).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "scratch_game.h"

namespace {

using bench_game::ScratchGame;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void BM_StartToTheFirstFrame(benchmark::State& state) {
  ScratchGame demo(ScratchGame::Kind::kDemo, "start_up_demo");
  ScratchGame empty(ScratchGame::Kind::kEmpty, "start_up_empty");
  const std::map<std::string, std::string> oneFrame = {{"HARROWMERE_FRAMES", "1"}};
  // The first start of each copies the configuration and fills the caches.
  for (const ScratchGame* game : {&empty, &demo}) {
    if (!game->RunToTheEnd(oneFrame).ok) {
      state.SkipWithError(("the program failed: " + ReadWholeFile(game->Errors())).c_str());
      return;
    }
  }
  std::vector<double> demoWall, emptyWall, demoCpu, emptyCpu, wallRatio, cpuRatio;
  for (auto _ : state) {
    // In turn, so that a change in the machine's load meets both alike.
    const ScratchGame::Run e = empty.RunToTheEnd(oneFrame);
    const ScratchGame::Run d = demo.RunToTheEnd(oneFrame);
    if (!e.ok || !d.ok) {
      state.SkipWithError("a run failed");
      return;
    }
    emptyWall.push_back(e.wallSeconds * 1e3);
    demoWall.push_back(d.wallSeconds * 1e3);
    emptyCpu.push_back(e.cpuSeconds * 1e3);
    demoCpu.push_back(d.cpuSeconds * 1e3);
    wallRatio.push_back(d.wallSeconds / e.wallSeconds);
    cpuRatio.push_back(d.cpuSeconds / e.cpuSeconds);
  }
  state.counters["demo_ms"] = Median(demoWall);
  state.counters["empty_ms"] = Median(emptyWall);
  state.counters["demo_cpu_ms"] = Median(demoCpu);
  state.counters["empty_cpu_ms"] = Median(emptyCpu);
  state.counters["x_empty"] = Median(wallRatio);
  state.counters["x_empty_cpu"] = Median(cpuRatio);
}
BENCHMARK(BM_StartToTheFirstFrame)->Iterations(9)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string name = "BM_StartToTheFirstFrame/iterations:9";
  const double demo = reporter.CounterMedian(name, "demo_ms");
  if (demo > 0) {
    std::printf("start to the first shown frame: demo %.0f ms (%.0f ms processor), empty game "
                "%.0f ms (%.0f ms processor) (goal: each at most 0.8 of LOVE 11.4's empty "
                "window, timed beside it the same way)\n",
                demo, reporter.CounterMedian(name, "demo_cpu_ms"),
                reporter.CounterMedian(name, "empty_ms"),
                reporter.CounterMedian(name, "empty_cpu_ms"));
    std::printf("%s demo / empty game: %.2fx wall, %.2fx processor (what the demo's content "
                "adds before its first frame, its first draw included)\n",
                name.c_str(), reporter.CounterMedian(name, "x_empty"),
                reporter.CounterMedian(name, "x_empty_cpu"));
  }
  benchmark::Shutdown();
  return 0;
}
