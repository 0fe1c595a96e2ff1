// Calling a Lua function through call_va and LuaHandler against the floor: a
// raw lua_getglobal + lua_pcall of the same function. The figure is the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "lua/lua_support.h"

namespace {

lua_State* State() {
  static lua_State* L = [] {
    g_lua_state = luaL_newstate();
    luaL_openlibs(g_lua_state);
    luaL_dostring(g_lua_state, "function f(a, b) return a + b end");
    return g_lua_state;
  }();
  return L;
}

void BM_RawPcall(benchmark::State& state) {
  lua_State* L = State();
  int a = 1;
  for (auto _ : state) {
    lua_getglobal(L, "f");
    lua_pushnumber(L, a);
    lua_pushnumber(L, 2);
    if (lua_pcall(L, 2, 1, 0) != 0) std::abort();
    const int r = static_cast<int>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    benchmark::DoNotOptimize(r);
    a = r & 0xFF;
  }
}
BENCHMARK(BM_RawPcall);

void BM_CallVa(benchmark::State& state) {
  lua_State* L = State();
  int a = 1;
  for (auto _ : state) {
    int r = 0;
    call_va("f", "ii>i", a, 2, &r);
    lua_pop(L, 1);
    benchmark::DoNotOptimize(r);
    a = r & 0xFF;
  }
}
BENCHMARK(BM_CallVa);

void BM_LuaHandlerCall(benchmark::State& state) {
  lua_State* L = State();
  LuaHandler handler(L, "f");
  int a = 1;
  for (auto _ : state) {
    int r = 0;
    handler.Call("ii>i", a, 2, &r);
    lua_pop(L, 1);
    benchmark::DoNotOptimize(r);
    a = r & 0xFF;
  }
}
BENCHMARK(BM_LuaHandlerCall);

// Prints each benchmark as usual, then the ratios against the floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto floor = reporter.times.find("BM_RawPcall");
  if (floor != reporter.times.end() && floor->second > 0) {
    for (const char* name : {"BM_CallVa", "BM_LuaHandlerCall"}) {
      const auto it = reporter.times.find(name);
      if (it != reporter.times.end())
        std::printf("%s / BM_RawPcall: %.2fx (goal under 1.5x)\n", name, it->second / floor->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
