// The demo location in the real program, headless, over 5,000 frames of
// 1/60 s: the program records each frame's main-thread time and wall time
// (HARROWMERE_FRAME_STATS); a script on a scratch copy of the demo goes from
// the main menu straight to the location and notes the frame it arrives in.
// The figure is the worst frame against the median frame, the location's
// first frame left out: goal at most 3x. A stall that hits one frame in a
// thousand shows here and in no median.
//
// Beside it runs a probe: the same amount of fixed work a frame does, timed
// the same way, with the frame's pause between. What its worst costs against
// its median is what the machine alone (other programs, a host that takes
// the processor away) does to such a frame: where that is over the goal, the
// goal cannot be judged on that machine.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "noise_probe.h"
#include "ratio_reporter.h"
#include "support/file_text.h"
#include "support/program_spawn.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 5000;
// The splash and the menu take a few hundred frames; a run that has not
// reached the location by then has gone wrong.
constexpr int kFrameLimit = 4000 + kFrames;

void AppendText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// The demo copied to a scratch folder, started as a returning user.
struct ScratchGame {
  ScratchGame() {
    root = fs::temp_directory_path() / ("bench_demo_location_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "game");
    fs::create_directories(root / "home/Vorrin/Harrowmere Demo");
    std::error_code ec;
    fs::create_hard_link(HARROWMERE_PROGRAM, root / "game/harrowmere", ec);
    if (ec) fs::copy_file(HARROWMERE_PROGRAM, root / "game/harrowmere");
    fs::copy(fs::path(HARROWMERE_SOURCE_DIR) / "demo/assets", root / "game/assets",
             fs::copy_options::recursive);
    std::ofstream(root / "home/Vorrin/Harrowmere Demo/save.tbl")
        << "g_user_data = { intro_seen = true }\n";
    stats = (root / "frames.txt").string();
    arrival = (root / "arrival.txt").string();
    errors = (root / "stderr.txt").string();
    const fs::path scripts = root / "game/assets/data/scripts";
    AppendText((scripts / "screen_main.lua").string(), R"(
local bench_menu_in = g_main_screen.on_fade_in
g_main_screen.on_fade_in = "Bench_MenuIn"
function Bench_MenuIn()
  if bench_menu_in and _G[bench_menu_in] then _G[bench_menu_in]() end
  if not bench_left_menu then
    bench_left_menu = true
    hge.schedule(100, "Bench_ToLocation")
  end
end
function Bench_ToLocation()
  hge.load_screen("assets/data/scripts/loc_demo.lua", "loc_demo", "location")
  hge.fade("loc_demo")
end
)");
    // Called in the frame that loads the location: the frames before it are
    // the lines of the statistics so far.
    AppendText((scripts / "loc_demo.lua").string(), R"(
local bench_location_in = loc_demo.on_fade_in
loc_demo.on_fade_in = "Bench_LocationIn"
function Bench_LocationIn()
  local frames = 0
  for _ in io.lines(")" + stats + R"(") do frames = frames + 1 end
  local file = io.open(")" + arrival + R"(", "wb")
  file:write(frames)
  file:close()
  if bench_location_in and _G[bench_location_in] then _G[bench_location_in]() end
end
)");
  }
  ~ScratchGame() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  pid_t Start() const {
    return SpawnProgram((root / "game/harrowmere").string(),
                        {{"XDG_DATA_HOME", (root / "home").string()},
                         {"SDL_VIDEODRIVER", "offscreen"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"ALSOFT_DRIVERS", "null"},
                         {"HARROWMERE_NO_ERROR_BOX", "1"},
                         {"HARROWMERE_VSYNC", "0"},
                         {"HARROWMERE_FRAMES", std::to_string(kFrameLimit)},
                         {"HARROWMERE_FRAME_TIME", std::to_string(1.0 / 60.0)},
                         {"HARROWMERE_FRAME_STATS", stats}},
                        "/dev/null", errors);
  }

  fs::path root;
  std::string stats;
  std::string arrival;
  std::string errors;
};

struct Frame {
  double mainMs = 0.0;
  double wallMs = 0.0;
};

struct Runs {
  std::vector<Frame> frames;  // from the arrival on
  std::vector<double> probe;
};

std::vector<Frame> ParseFrames(const std::string& text, long first) {
  std::istringstream lines(text);
  long number = 0;
  Frame frame;
  std::vector<Frame> frames;
  while (lines >> number >> frame.mainMs >> frame.wallMs)
    if (number >= first) frames.push_back(frame);
  return frames;
}

// The frames from the arrival on, once there are enough of them (the
// program is then stopped), or none when the run ends before that. The probe
// starts once the location's first frames show what a frame takes.
constexpr int kFramesBeforeTheProbe = 100;

Runs RunToTheLocation(const ScratchGame& game, std::string* error) {
  std::error_code ec;
  fs::remove(game.stats, ec);
  fs::remove(game.arrival, ec);
  const pid_t pid = game.Start();
  if (pid <= 0) {
    *error = "can't start the program";
    return {};
  }
  NoiseProbe probe;
  bool probing = false;
  for (;;) {
    int status = 0;
    const bool ended = waitpid(pid, &status, WNOHANG) == pid;
    const std::string arrival = ReadWholeFile(game.arrival);
    const std::string text = arrival.empty() ? std::string() : ReadWholeFile(game.stats);
    const long first = std::strtol(arrival.c_str(), nullptr, 10);
    const long lines = std::count(text.begin(), text.end(), '\n');
    // Parsed only when needed (the bench must not take the program's time).
    if (!arrival.empty() && !probing && lines > first + kFramesBeforeTheProbe) {
      const std::vector<Frame> frames = ParseFrames(text, first + 1);
      std::vector<double> main, wall;
      for (const Frame& frame : frames) {
        main.push_back(frame.mainMs);
        wall.push_back(frame.wallMs);
      }
      const double work = Median(main);
      probe.Start(work, std::max(0.0, Median(wall) - work));
      probing = true;
    }
    if (!arrival.empty() && lines > first + kFrames) {
      Runs runs{ParseFrames(text, first), {}};
      if (runs.frames.size() > kFrames) {
        runs.frames.resize(kFrames + 1);
        runs.probe = probe.Stop();
        if (!ended) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
        }
        return runs;
      }
    }
    if (ended) {
      *error = "the run ended before " + std::to_string(kFrames) +
               " frames on the location: " + ReadWholeFile(game.errors);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

void BM_DemoLocation(benchmark::State& state) {
  ScratchGame game;
  for (auto _ : state) {
    std::string error;
    const Runs runs = RunToTheLocation(game, &error);
    const std::vector<Frame>& frames = runs.frames;
    if (frames.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    // The first frame on the location is left out: it finishes the load.
    std::vector<double> main, wall;
    for (std::size_t i = 1; i < frames.size(); ++i) {
      main.push_back(frames[i].mainMs);
      wall.push_back(frames[i].wallMs);
    }
    const double medianMain = Median(main), medianWall = Median(wall);
    const double worstMain = *std::max_element(main.begin(), main.end());
    const double worstWall = *std::max_element(wall.begin(), wall.end());
    state.counters["median_main_ms"] = medianMain;
    state.counters["worst_main_ms"] = worstMain;
    state.counters["median_wall_ms"] = medianWall;
    state.counters["worst_wall_ms"] = worstWall;
    state.counters["x_median"] = worstMain / medianMain;
    state.counters["x_median_wall"] = worstWall / medianWall;
    // The probe's first run is left out as the frames' first is.
    if (runs.probe.size() > 1) {
      const std::vector<double> probe(runs.probe.begin() + 1, runs.probe.end());
      const double medianProbe = Median(probe);
      state.counters["probe_runs"] = static_cast<double>(probe.size());
      state.counters["probe_median_ms"] = medianProbe;
      state.counters["probe_x_median"] =
          *std::max_element(probe.begin(), probe.end()) / medianProbe;
    }
  }
}
BENCHMARK(BM_DemoLocation)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithCounterRatios(
      argc, argv, {"BM_DemoLocation/iterations:1"},
      {{"x_median", "worst frame / median frame (main thread)", "goal at most 3x"},
       {"probe_x_median", "the same for fixed work of a median frame's size beside it",
        "what this machine alone gives: the goal holds only where it is under 3x"}});
}
