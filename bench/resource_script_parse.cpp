// Parsing a generated resource script of 10,000 entries (textures, sprites,
// animations, sounds and fonts with their usual parameters) into a resource
// manager. Reported as entries per second, as a ratio against the floor (the
// tokenizer alone over the same text: work any parser must do), and against
// the goal of 1 ms per 100 entries (x_goal well below 1: parsing is never the
// slow part of a screen load).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hgeresource.h"
#include "resource_script_tokenizer.h"
#include "support/null_engine.h"

namespace {

constexpr int kEntries = 10000;
constexpr double kGoalNsPerEntry = 1e6 / 100.0;

std::string GeneratedScript() {
  std::string text = "; generated\n";
  char line[256];
  for (int i = 0; i < kEntries; ++i) {
    switch (i % 5) {
      case 0:
        std::snprintf(line, sizeof line,
                      "Texture tex_%d\n{\n  filename = \"pics\\\\level_%d.png\"\n  resgroup = %d\n}\n",
                      i, i, 1 + i % 16);
        break;
      case 1:
        std::snprintf(line, sizeof line,
                      "Sprite spr_%d\n{\n  texture = tex_%d\n  rect = %d, %d, 64, 48\n"
                      "  hotspot = 32, 24\n  color = FF80C0FF\n  zorder = 0.5\n  resgroup = %d\n}\n",
                      i, i - 1, i % 512, i % 256, 1 + i % 16);
        break;
      case 2:
        std::snprintf(line, sizeof line,
                      "Animation anim_%d : spr_%d\n{\n  frames = 8\n  fps = 12.5\n"
                      "  mode = FORWARD, LOOP\n  blendmode = COLORMUL, ALPHABLEND, NOZWRITE\n}\n",
                      i, i - 1);
        break;
      case 3:
        std::snprintf(line, sizeof line, "Sound snd_%d { filename = sfx/s_%d.ogg resgroup = 3 }\n",
                      i, i);
        break;
      default:
        std::snprintf(line, sizeof line,
                      "Font font_%d { filename = fonts/f_%d.fnt color = FFFFFFFF scale = 1.5 "
                      "tracking = 1 }\n",
                      i, i % 7);
        break;
    }
    text += line;
  }
  return text;
}

class ScriptEngine : public NullEngine {
 public:
  std::string script = GeneratedScript();

  void* Resource_Load(const char* filename, std::uint32_t* size) override {
    if (std::strcmp(filename, "bench.res") != 0) return nullptr;
    void* data = std::malloc(script.size());
    std::memcpy(data, script.data(), script.size());
    if (size) *size = static_cast<std::uint32_t>(script.size());
    return data;
  }
  void Resource_Free(void* res) override { std::free(res); }
};

ScriptEngine& Engine() {
  static ScriptEngine engine;
  hgeInstall(&engine);
  return engine;
}

using Clock = std::chrono::steady_clock;

// Nanoseconds per entry of tokenizing the script alone, measured once.
double FloorNsPerEntry() {
  static const double floor = [] {
    const std::string& script = Engine().script;
    constexpr int kRuns = 20;
    const auto start = Clock::now();
    for (int run = 0; run < kRuns; ++run) {
      RScriptParser parser("bench.res", script);
      int tokens = 0;
      while (parser.get_token() != TTEND) ++tokens;
      benchmark::DoNotOptimize(tokens);
    }
    const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
    return spent.count() / kRuns / kEntries;
  }();
  return floor;
}

void BM_ParseScript(benchmark::State& state) {
  Engine();
  const double floor = FloorNsPerEntry();
  const auto start = Clock::now();
  for (auto _ : state) {
    hgeResourceManager rm("bench.res");
    benchmark::DoNotOptimize(rm.GetDescription(RES_SPRITE, "spr_1"));
  }
  const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
  const double entries = static_cast<double>(kEntries) * static_cast<double>(state.iterations());
  const double nsPerEntry = spent.count() / entries;
  state.counters["entries_per_s"] = 1e9 / nsPerEntry;
  state.counters["ns_per_entry"] = nsPerEntry;
  state.counters["x_floor"] = nsPerEntry / floor;
  state.counters["x_goal"] = nsPerEntry / kGoalNsPerEntry;
}

}  // namespace

BENCHMARK(BM_ParseScript)->Unit(benchmark::kMillisecond);
