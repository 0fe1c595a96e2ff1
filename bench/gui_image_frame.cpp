// A screen GUI of 200 image controls nested three deep (40 top controls, each
// with two children, each child with one more) on a recording engine: one frame
// is the GUI's update plus its render submit. Reported in us per frame and as
// a ratio against the floor: the same quads submitted straight to the engine
// (x_floor, goal at most 1.5x), and against the sprites drawing them without
// the GUI (x_stretch_floor).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "controls/control_factory.h"
#include "core/program_services.h"
#include "hgegui.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "ratio_reporter.h"
#include "support/null_engine.h"
#include "thread_clock.h"

namespace {

using Clock = ThreadClock;

// Serves one 32 x 32 picture and records the quads drawn, as a test engine
// would, without the test support library.
class RecordingEngine : public NullEngine {
 public:
  HTEXTURE Texture_Load(const char*, std::uint32_t, bool) override { return 1; }
  int Texture_GetWidth(HTEXTURE, bool) override { return 32; }
  int Texture_GetHeight(HTEXTURE, bool) override { return 32; }
  void Gfx_RenderQuad(const hgeQuad* quad) override { quads.push_back(*quad); }

  std::vector<hgeQuad> quads;
};

class OneSprite : public ILuaResourceLookup {
 public:
  explicit OneSprite(HTEXTURE tex) : sprite(tex, 0, 0, 32, 32) {}
  hgeSprite sprite;
  std::shared_ptr<hgeSprite> GetSprite(const std::string&) override {
    return std::shared_ptr<hgeSprite>(std::shared_ptr<void>(), &sprite);
  }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeFont> GetFont(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string&) override { return nullptr; }
};

std::string ControlsTable() {
  std::string lua = "return {";
  for (int i = 0; i < 40; ++i) {
    const std::string id = std::to_string(i);
    lua += "{ id = 't" + id + "', kind = 'image', sprite = 'pic', rect = {" +
           std::to_string(i * 20 % 900) + ", " + std::to_string(i * 13 % 600) +
           ", 64, 64}, controls = {";
    for (int k = 0; k < 2; ++k) {
      const std::string kid = id + "_" + std::to_string(k);
      lua += "{ id = 'c" + kid + "', kind = 'image', sprite = 'pic', rect = {" +
             std::to_string(8 + k * 24) + ", 8, 24, 24}, controls = {"
             "{ id = 'g" + kid + "', kind = 'image', sprite = 'pic', rect = {4, 4, 8, 8} } } },";
    }
    lua += "} },";
  }
  return lua + "}";
}

double FloorUsPerFrame(RecordingEngine& engine, const std::vector<hgeQuad>& quads) {
  constexpr int kFrames = 20000;
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    for (const hgeQuad& q : quads) engine.Gfx_RenderQuad(&q);
    benchmark::DoNotOptimize(engine.quads.data());
    engine.quads.clear();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
}

// A second, closer floor: each picture drawn by its own sprite, stretched
// over the same rectangles, without controls or GUI.
double StretchUsPerFrame(RecordingEngine& engine, hgeSprite& sprite, const std::vector<hgeQuad>& quads) {
  constexpr int kFrames = 20000;
  const Clock::time_point start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    for (const hgeQuad& q : quads) {
      sprite.SetColor(q.v[0].col);
      sprite.RenderStretch(q.v[0].x, q.v[0].y, q.v[2].x, q.v[2].y);
    }
    benchmark::DoNotOptimize(engine.quads.data());
    engine.quads.clear();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
}

void BM_GuiImageFrame(benchmark::State& state) {
  RecordingEngine engine;
  hgeInstall(&engine);
  OneSprite lookup(engine.Texture_Load("pic.png", 0, false));
  SetLuaResourceLookup(&lookup);
  lua_State* L = luaL_newstate();
  const ScopedProgramServices installed;
  GetProgramServices().lua = L;
  {
    hgeGUI gui;
    if (luaL_dostring(L, ControlsTable().c_str()) != 0) state.SkipWithError(lua_tostring(L, -1));
    LoadControlsFromLuaTable(L, &gui, nullptr, "bench", nullptr);
    lua_pop(L, 1);

    engine.quads.clear();
    gui.Render();
    const std::vector<hgeQuad> quads = engine.quads;
    engine.quads.clear();
    const double floor = FloorUsPerFrame(engine, quads);
    const double stretch = StretchUsPerFrame(engine, lookup.sprite, quads);

    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
      gui.Update(1.0f / 60.0f);
      gui.Render();
      benchmark::DoNotOptimize(engine.quads.data());
      engine.quads.clear();
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["frame_us"] = us;
    state.counters["floor_us"] = floor;
    state.counters["x_floor"] = us / floor;
    state.counters["x_stretch_floor"] = us / stretch;
    state.counters["quads"] = static_cast<double>(quads.size());
  }
  lua_close(L);
  SetLuaResourceLookup(nullptr);
  hgeInstall(nullptr);
}

BENCHMARK(BM_GuiImageFrame);

}  // namespace

int main(int argc, char** argv) {
  return RunWithCounterRatios(argc, argv, {"BM_GuiImageFrame"},
                              {{"x_floor", "GUI frame / the same quads submitted straight",
                                "goal at most 1.5x"}});
}
