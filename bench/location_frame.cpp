// One frame of a location holding 200 items (50 search items with one piece
// each, 50 coins, 25 usable items, 25 bandits) on an engine that records the
// quads: the screen's update and both of its render passes, against the floor
// of submitting the quads of such a frame straight to the engine. The figure
// is the ratio, the two timed in turn (goal at most 3x).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/program_services.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "ratio_reporter.h"
#include "screens/location/location_screen.h"
#include "support/null_engine.h"
#include "thread_clock.h"

namespace {

// Every texture load returns handle 1 and reports 64 by 64, so the screen's pictures resolve
// without any files. Each quad drawn is kept in quads, which the benchmarks clear after every
// frame and also use as the floor's input and as the reported count.
class RecordingEngine : public NullEngine {
 public:
  HTEXTURE Texture_Load(const char*, std::uint32_t, bool) override { return 1; }
  int Texture_GetWidth(HTEXTURE, bool) override { return 64; }
  int Texture_GetHeight(HTEXTURE, bool) override { return 64; }
  // Copies the quad by value, so the record stays valid after the caller's quad is gone.
  void Gfx_RenderQuad(const hgeQuad* quad) override { quads.push_back(*quad); }

  std::vector<hgeQuad> quads;
};

// Answers every sprite name with one 32 x 32 sprite and every animation name with one two-frame
// animation. It answers fonts and particle systems with null.
class Pictures : public ILuaResourceLookup {
 public:
  explicit Pictures(HTEXTURE tex) : sprite(tex, 0, 0, 32, 32), animation(tex, 2, 10, 0, 0, 32, 32) {}
  std::shared_ptr<hgeSprite> GetSprite(const std::string&) override {
    // The aliasing constructor with an empty owner points at the member but owns nothing, so
    // nothing is ever deleted through it. The pointer is valid only while this Pictures lives.
    return std::shared_ptr<hgeSprite>(std::shared_ptr<void>(), &sprite);
  }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string&) override {
    return std::shared_ptr<hgeAnimation>(std::shared_ptr<void>(), &animation);
  }
  std::shared_ptr<hgeFont> GetFont(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string&) override { return nullptr; }

  hgeSprite sprite;
  hgeAnimation animation;
};

// Builds bench_location with 50 search items of one piece each, 50 coins, 25 usable items and 25
// bandits. Positions spread by modular steps: for i = 1 the piece sits at (37, 53) and the coin at
// (53, 37). Layers cycle, for pieces through 0..6 and for coins through 0..4.
const char* kLocation = R"(
  g_user_data = { game_mode = 'normal', search_item_sequence_index = 0,
                  mouse_selection_type = '', mouse_selection_id = '' }
  local t = {
    coin_common_data = { particle_system = 'spark', destenation_position = { {600, 10} },
      coin_fly_animation = 'anim', fire_event_on_coin_finish_move = 'COIN_LANDED' },
    search_items_common_data = { peace_particles = 'spark', peace_effect_start = 'pick',
      peace_effect_finish = 'drop', search_item_particles = 'spark',
      search_item_on_screen_position = {100, 600, 570, 70}, search_item_render_count = 50 },
    usable_items_common_data = { time_for_blink = 0.5 },
    bandit_common_data = { gun_load_anim = 'anim', gun_shoot_anim = 'anim',
      particle_system = 'spark' },
    search_items = {}, coins = {}, usable_items = {}, bandits = {},
  }
  for i = 1, 50 do
    local x, y = (i * 37) % 900, (i * 53) % 600
    t.search_items[i] = { id = 's' .. i, sprite = 'pic', enable = true,
      pieces = { { id = 'p' .. i, full_sprite = 'pic', position = {x, y}, layer = i % 7 } } }
    t.coins[i] = { id = 'c' .. i, sprite = 'pic', enable = true, position = {y, x % 600},
                   layer = i % 5 }
  end
  for i = 1, 25 do
    t.usable_items[i] = { id = 'u' .. i, position = {(i * 71) % 900, (i * 29) % 600},
      layer = i % 3, front_anim = 'anim', highlight = 'pic' }
    t.bandits[i] = { id = 'b' .. i, sprite = 'pic', position = {(i * 41) % 900, 300},
                     highlight = 'pic' }
  end
  bench_location = t
)";

// The members are built in the order the screen needs. The engine comes first, then the picture
// lookup, the Lua table and last the screen, which reads all three.
struct Location {
  RecordingEngine engine;
  std::unique_ptr<Pictures> pictures;
  std::shared_ptr<LocationScreen> screen;
  std::string script;

  Location() {
    // Installed before the sprites and the screen are built, so they are built against this
    // engine.
    hgeInstall(&engine);
    pictures = std::make_unique<Pictures>(engine.Texture_Load("pic.png", 0, false));
    SetLuaResourceLookup(pictures.get());
    lua_State* L = luaL_newstate();
    GetProgramServices().lua = L;  // the screen reads its table from it
    luaL_openlibs(L);
    // On a script error, prints the message Lua left on top of the stack and stops, since the
    // screen needs bench_location.
    if (luaL_dostring(L, kLocation) != 0) {
      std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
      std::abort();
    }
    // mkstemp replaces the XXXXXX in place through the writable data(), creating an empty file.
    // Only its path is needed as the screen's script, so the descriptor is closed at once and the
    // destructor removes the file.
    std::string name =
        (std::filesystem::temp_directory_path() / "bench_location_XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) std::abort();
    close(fd);
    script = name;
    try {
      screen = std::make_shared<LocationScreen>(&engine, script, "bench_location");
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      std::abort();
    }
  }
  // The screen is released before its script file is removed.
  ~Location() {
    screen.reset();
    std::remove(script.c_str());
  }

  // One frame is an update of 1/60 s and then both render passes. The quads of "scene" and "items"
  // accumulate together in engine.quads.
  void Frame() {
    screen->OnFrame(1.0f / 60.0f);
    screen->RenderLayer("scene");
    screen->RenderLayer("items");
  }
};

// A function-local static, so all three benchmarks share one Location, built on first use and
// outside any timed loop.
Location& TheLocation() {
  static Location location;
  return location;
}

// The floor: one frame's quads are recorded untimed, then only those quads are replayed into the
// engine each iteration.
void BM_SubmitQuads(benchmark::State& state) {
  Location& location = TheLocation();
  RecordingEngine& engine = location.engine;
  engine.quads.clear();
  location.Frame();
  // Copied before the clear below, so the replay has its own input.
  const std::vector<hgeQuad> quads = engine.quads;
  engine.quads.clear();
  for (auto _ : state) {
    for (const hgeQuad& quad : quads) engine.Gfx_RenderQuad(&quad);
    benchmark::DoNotOptimize(engine.quads.data());
    engine.quads.clear();
  }
  state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_SubmitQuads);

// Times whole frames. The quads counter holds the count from the last iteration.
void BM_LocationFrame(benchmark::State& state) {
  Location& location = TheLocation();
  RecordingEngine& engine = location.engine;
  std::size_t drawn = 0;
  for (auto _ : state) {
    location.Frame();
    drawn = engine.quads.size();
    benchmark::DoNotOptimize(engine.quads.data());
    engine.quads.clear();
  }
  state.counters["quads"] = static_cast<double>(drawn);
}
BENCHMARK(BM_LocationFrame);

// Sorts a copy and takes the upper middle; with 4 values it returns the third. Callers must not
// pass an empty vector.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The figure: the floor and the frame in turn, each on the thread's own
// processor clock, and the median of the pairs' ratios. Timed apart, a busy
// moment of the machine that meets one side only moves the ratio by more than
// the room the goal leaves.
void BM_LocationFrameAgainstTheFloor(benchmark::State& state) {
  constexpr int kRepeats = 20;  // of each side, long enough to time
  Location& location = TheLocation();
  RecordingEngine& engine = location.engine;
  engine.quads.clear();
  location.Frame();
  const std::vector<hgeQuad> quads = engine.quads;
  engine.quads.clear();
  std::vector<double> ratios;
  for (auto _ : state) {
    // Both sides run on the same thread's processor clock, back to back in one iteration.
    const double start = ThreadMilliseconds();
    for (int r = 0; r < kRepeats; ++r) {
      for (const hgeQuad& quad : quads) engine.Gfx_RenderQuad(&quad);
      benchmark::DoNotOptimize(engine.quads.data());
      engine.quads.clear();
    }
    const double floorDone = ThreadMilliseconds();
    for (int r = 0; r < kRepeats; ++r) {
      location.Frame();
      benchmark::DoNotOptimize(engine.quads.data());
      engine.quads.clear();
    }
    const double frameDone = ThreadMilliseconds();
    // For example, a floor of 2 ms and a frame side of 5 ms give 2.5. An iteration whose floor
    // time did not advance is dropped rather than divided by zero.
    if (floorDone > start) ratios.push_back((frameDone - floorDone) / (floorDone - start));
  }
  if (!ratios.empty()) state.counters["x_floor"] = Median(ratios);
}
// MinTime adds the "/min_time:2.000" suffix that main looks the benchmark up by.
BENCHMARK(BM_LocationFrameAgainstTheFloor)->MinTime(2.0);

}  // namespace

// Prints the median over repetitions of x_floor, and only when it is above 0.
int main(int argc, char** argv) {
  return RunWithCounterRatios(argc, argv, {"BM_LocationFrameAgainstTheFloor/min_time:2.000"},
                              {{"x_floor", "location frame / its quads submitted straight",
                                "goal at most 3x"}});
}
