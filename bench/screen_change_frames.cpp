// The frames of the screen changes a player makes in the demo, in the real
// program, headless, at 1/60 s a frame: the splash with its video, the menu,
// the selector, the location, back, the mini-game, back. The program records
// each frame's main-thread processor time (HARROWMERE_FRAME_STATS); scripts
// on a scratch copy of the demo note the frame of every screen change and of
// the splash's loading step, where a wait is expected and which is left out.
// The figure for each change is its worst frame, in processor time: on a
// virtual machine most of a long frame's wall time is the host taking the
// processor away, which says nothing of the program. Goal: no frame over
// 33 ms (two frames at 60 Hz). A probe of fixed work beside the run shows what
// the machine alone makes of a frame of that kind: where its worst is far
// over its median, so are the program's frames, and the goal cannot be
// judged there. Each run starts with a cold driver cache (a fresh shader
// cache folder): a software renderer builds each draw state's program at
// its first use unless its on-disk cache has it, so only a cold run shows
// whether a first use still falls in a visible frame. Five runs; the figures
// are their median and their worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "noise_probe.h"
#include "ratio_reporter.h"
#include "scratch_game.h"

namespace {

using bench_game::ScratchGame;

constexpr double kGoalMs = 33.0;
// The probe beside the run: fixed work of a long frame's size.
constexpr double kProbeWorkMs = 10.0;
constexpr int kFrames = 1500;
// Frames after a change's first that still belong to it: fade-out, load,
// fade-in and the new screen's entry.
constexpr int kChangeFrames = 120;
// The loading step: its initialisation, sixteen precache frames, its end.
constexpr int kLoadingFrames = 18;

const char* const kInput = R"(# Play, Location, back, Mini-game, back
9s click left 512 440
12s click left 512 400
14.5s key Escape
17s click left 512 460
20s key Escape
)";

// The frame count so far is the number of lines of the statistics.
std::string NotesScript(const std::string& stats, const std::string& notes) {
  return R"(
local function bench_note(what)
  local frames = 0
  for _ in io.lines(")" + stats + R"(") do frames = frames + 1 end
  local file = io.open(")" + notes + R"(", "ab")
  file:write(frames, " ", what, "\n")
  file:close()
end
local bench_change = OnChangeScreenCallback
function OnChangeScreenCallback(from_id, to_id)
  bench_note(from_id .. "->" .. to_id)
  if bench_change then bench_change(from_id, to_id) end
end
-- The loading step asks for the console's controls as it starts.
local bench_mt = getmetatable(_G) or {}
local bench_index = bench_mt.__index
bench_mt.__index = function(t, key)
  if key == "g_console_controls" and not bench_loading_noted then
    bench_loading_noted = true
    bench_note("loading")
  end
  if type(bench_index) == "function" then return bench_index(t, key) end
  if type(bench_index) == "table" then return bench_index[key] end
end
setmetatable(_G, bench_mt)
)";
}

struct Note {
  long frame;
  std::string what;
};

struct Window {
  std::string name;
  long first, last;  // frames, both included
};

std::vector<double> ReadFrames(const std::string& text) {
  std::istringstream lines(text);
  std::vector<double> mainMs;
  long number = 0;
  double main = 0, wall = 0;
  while (lines >> number >> main >> wall) mainMs.push_back(main);
  return mainMs;
}

std::vector<Note> ReadNotes(const std::string& text) {
  std::istringstream lines(text);
  std::vector<Note> notes;
  Note note;
  while (lines >> note.frame >> note.what) notes.push_back(note);
  return notes;
}

// The windows of the run: the splash up to its loading step (the video's
// start among them), then one for each change, the loading step left out.
std::vector<Window> Windows(const std::vector<Note>& notes, long frames) {
  std::vector<Window> windows;
  long loading = -1;
  for (const Note& note : notes)
    if (note.what == "loading") loading = note.frame;
  if (loading < 0) return windows;
  windows.push_back({"splash and its video", 1, loading - 1});
  long after = loading + kLoadingFrames;
  for (const Note& note : notes) {
    if (note.what == "loading") continue;
    // The splash's last picture, after the loading step, runs into the
    // first change (to the menu).
    const long first = windows.size() == 1 ? after : std::max(after, note.frame);
    windows.push_back({note.what, first, std::min(frames - 1, note.frame + kChangeFrames)});
    after = note.frame + kChangeFrames + 1;
  }
  return windows;
}

void BM_ScreenChanges(benchmark::State& state) {
  ScratchGame game(ScratchGame::Kind::kDemo, "screen_changes");
  const std::string stats = (game.Root() / "frames.txt").string();
  const std::string notes = (game.Root() / "notes.txt").string();
  const std::string input = (game.Root() / "input.txt").string();
  bench_game::WriteText(input, kInput);
  bench_game::AppendText(game.Assets() / "data/scripts/system/g_user_data.lua",
                         NotesScript(stats, notes));
  for (auto _ : state) {
    std::error_code ec;
    std::filesystem::remove(stats, ec);
    std::filesystem::remove(notes, ec);
    const std::string cache = (game.Root() / "cache").string();
    std::filesystem::remove_all(cache, ec);
    std::filesystem::create_directories(cache, ec);
    NoiseProbe probe;
    probe.Start(kProbeWorkMs, 1000.0 / 60.0);
    const ScratchGame::Run run = game.RunToTheEnd({{"HARROWMERE_VSYNC", "0"},
                                                   {"HARROWMERE_FRAMES", std::to_string(kFrames)},
                                                   {"HARROWMERE_FRAME_TIME", "0.0166667"},
                                                   {"HARROWMERE_FRAME_STATS", stats},
                                                   {"HARROWMERE_INPUT", input},
                                                   {"XDG_CACHE_HOME", cache},
                                                   {"MESA_SHADER_CACHE_DIR", cache}});
    std::vector<double> probed = probe.Stop();
    const std::vector<double> frames = ReadFrames(ReadWholeFile(stats));
    const std::vector<Window> windows =
        Windows(ReadNotes(ReadWholeFile(notes)), static_cast<long>(frames.size()));
    if (!run.ok || windows.size() < 7) {
      state.SkipWithError(("the run did not make its screen changes: " +
                           ReadWholeFile(game.Errors()))
                              .c_str());
      return;
    }
    double worst = 0.0, worstFromMenu = 0.0;
    for (std::size_t w = 0; w < windows.size(); ++w) {
      const Window& window = windows[w];
      double windowWorst = 0.0;
      for (long f = window.first; f <= window.last; ++f)
        windowWorst = std::max(windowWorst, frames[static_cast<std::size_t>(f)]);
      state.counters["worst_ms " + window.name] = windowWorst;
      worst = std::max(worst, windowWorst);
      // The first window is the splash's; the menu comes in the second.
      if (w > 0) worstFromMenu = std::max(worstFromMenu, windowWorst);
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_ms_from_menu"] = worstFromMenu;
    state.counters["x_goal"] = worst / kGoalMs;
    if (probed.size() > 2) {
      probed.erase(probed.begin());  // it found its size while the program started
      state.counters["probe_median_ms"] = Median(probed);
      state.counters["probe_worst_ms"] = *std::max_element(probed.begin(), probed.end());
    }
  }
}
BENCHMARK(BM_ScreenChanges)->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond);

double WorstOfRuns(const RatioReporter& reporter, const std::string& name,
                   const std::string& counter) {
  const auto it = reporter.counters.find(name + " " + counter);
  if (it == reporter.counters.end() || it->second.empty()) return 0.0;
  return *std::max_element(it->second.begin(), it->second.end());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string name = "BM_ScreenChanges/iterations:1/repeats:5";
  const std::string prefix = name + " worst_ms ";
  for (const auto& [key, values] : reporter.counters) {
    if (key.rfind(prefix, 0) != 0) continue;
    const std::string change = key.substr(prefix.size());
    std::printf("%s: worst main-thread frame %.1f ms, worst of the runs %.1f ms (goal at most "
                "%.0f ms)\n",
                change.c_str(), reporter.CounterMedian(name, "worst_ms " + change),
                WorstOfRuns(reporter, name, "worst_ms " + change), kGoalMs);
  }
  const double fromMenu = WorstOfRuns(reporter, name, "worst_ms_from_menu");
  if (fromMenu > 0)
    std::printf("%s worst frame from the menu's first on, worst of the cold-cache runs / %.0f "
                "ms: %.2fx (goal at most 1x)\n",
                name.c_str(), kGoalMs, fromMenu / kGoalMs);
  const double probeMedian = reporter.CounterMedian(name, "probe_median_ms");
  if (probeMedian > 0)
    std::printf("fixed work of %.0f ms beside it: median %.1f ms, worst %.1f ms (what this "
                "machine alone makes of such a frame: the goal is judged only where the worst "
                "stays near the median)\n",
                kProbeWorkMs, probeMedian, reporter.CounterMedian(name, "probe_worst_ms"));
  const double ratio = reporter.CounterMedian(name, "x_goal");
  if (ratio > 0)
    std::printf("%s worst screen-change frame / %.0f ms: %.2fx (goal at most 1x)\n", name.c_str(),
                kGoalMs, ratio);
  benchmark::Shutdown();
  return 0;
}
