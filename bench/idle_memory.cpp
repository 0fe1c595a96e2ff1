// Idle memory at the menu: the real program, headless, at 1/60 s a frame,
// runs the demo from its splash to the main menu and on for five seconds
// there; its resident set (VmRSS) is then read from outside. The floor is the
// empty game of the same window, read the same way five seconds into its own
// main screen: the engine, window, driver, Lua and managers with nothing to
// hold. The demo's figure against it is what the demo's content keeps in
// memory at its menu. For another engine's empty game as the baseline (the
// method in docs/performance.md), give its resident set in megabytes in
// HARROWMERE_BASELINE_RSS_MB: the demo's figure is then printed against it
// too (goal at most 1.1x).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ratio_reporter.h"
#include "scratch_game.h"

namespace {

using bench_game::ScratchGame;

// Five seconds at 60 frames a second.
constexpr long kIdleFrames = 300;

// Notes the frame of the change to the main menu (the frame count so far is
// the number of lines of the statistics).
std::string NotesScript(const std::string& stats, const std::string& notes) {
  return R"(
local bench_change = OnChangeScreenCallback
function OnChangeScreenCallback(from_id, to_id)
  if to_id == "g_main_screen" then
    local frames = 0
    for _ in io.lines(")" + stats + R"(") do frames = frames + 1 end
    local file = io.open(")" + notes + R"(", "ab")
    file:write(frames, "\n")
    file:close()
  end
  if bench_change then bench_change(from_id, to_id) end
end
)";
}

long CountLines(const std::string& path) {
  std::ifstream file(path);
  long lines = 0;
  std::string line;
  while (std::getline(file, line)) ++lines;
  return lines;
}

// VmRSS in megabytes (10^6 bytes, as the sizes the baseline is given in), 0 when unread.
double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    double kib = 0;
    fields >> kib;
    return kib * 1024.0 / 1e6;
  }
  return 0.0;
}

// The resident set after kIdleFrames frames at the main menu; 0 when the run
// did not get there within a minute.
double IdleResidentMegabytes(const ScratchGame& game) {
  const std::string stats = (game.Root() / "frames.txt").string();
  const std::string notes = (game.Root() / "notes.txt").string();
  std::error_code ec;
  std::filesystem::remove(stats, ec);
  std::filesystem::remove(notes, ec);
  const pid_t pid = game.Start({{"HARROWMERE_VSYNC", "0"},
                                {"HARROWMERE_FRAMES", "100000"},
                                {"HARROWMERE_FRAME_TIME", "0.0166667"},
                                {"HARROWMERE_FRAME_STATS", stats}});
  if (pid <= 0) return 0.0;
  double megabytes = 0.0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  long menu = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return 0.0;
    if (menu < 0) {
      std::ifstream file(notes);
      if (!(file >> menu)) menu = -1;
    } else if (CountLines(stats) >= menu + kIdleFrames) {
      megabytes = ResidentMegabytes(pid);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return megabytes;
}

void BM_IdleMemoryAtTheMenu(benchmark::State& state) {
  ScratchGame demo(ScratchGame::Kind::kDemo, "idle_memory_demo");
  ScratchGame empty(ScratchGame::Kind::kEmpty, "idle_memory_empty");
  bench_game::AppendText(demo.Assets() / "data/scripts/system/g_user_data.lua",
                         NotesScript((demo.Root() / "frames.txt").string(),
                                     (demo.Root() / "notes.txt").string()));
  bench_game::AppendText(empty.Assets() / "data/scripts/system/g_user_data.lua",
                         NotesScript((empty.Root() / "frames.txt").string(),
                                     (empty.Root() / "notes.txt").string()));
  for (auto _ : state) {
    // In turn, so that a change in the machine meets both alike.
    const double e = IdleResidentMegabytes(empty);
    const double d = IdleResidentMegabytes(demo);
    if (e <= 0 || d <= 0) {
      state.SkipWithError(("a run did not reach its menu: " + ReadWholeFile(demo.Errors()) +
                           ReadWholeFile(empty.Errors()))
                              .c_str());
      return;
    }
    state.counters["demo_mb"] = d;
    state.counters["empty_mb"] = e;
    state.counters["x_empty"] = d / e;
  }
}
BENCHMARK(BM_IdleMemoryAtTheMenu)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string name = "BM_IdleMemoryAtTheMenu/iterations:1/repeats:3";
  const double demo = reporter.CounterMedian(name, "demo_mb");
  if (demo > 0) {
    const double empty = reporter.CounterMedian(name, "empty_mb");
    std::printf("resident at the idle menu: demo %.1f MB, empty game %.1f MB\n", demo, empty);
    std::printf("%s demo / empty game: %.2fx (what the demo's content keeps at its menu)\n",
                name.c_str(), reporter.CounterMedian(name, "x_empty"));
    const char* baseline = std::getenv("HARROWMERE_BASELINE_RSS_MB");
    const double base = baseline ? std::strtod(baseline, nullptr) : 0.0;
    if (base > 0)
      std::printf("%s demo / baseline of %.1f MB: %.2fx (goal at most 1.1x)\n", name.c_str(),
                  base, demo / base);
  }
  benchmark::Shutdown();
  return 0;
}
