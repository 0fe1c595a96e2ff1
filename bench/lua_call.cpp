// Calling a Lua function through call_va and LuaHandler against the floor: a
// raw lua_getglobal + lua_pcall of the same function. The figure is the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/program_services.h"
#include "lua/lua_support.h"
#include "ratio_reporter.h"

namespace {

// Created once, on first call, with f defined. It is also set as call_va's state, so every
// benchmark calls the same f on the same stack.
lua_State* State() {
  static lua_State* L = [] {
    lua_State* opened = luaL_newstate();
    luaL_openlibs(opened);
    luaL_dostring(opened, "function f(a, b) return a + b end");
    GetProgramServices().lua = opened;  // call_va's state
    return opened;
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
    // A failed call aborts, so no timed iteration can finish without a result.
    if (lua_pcall(L, 2, 1, 0) != 0) std::abort();
    const int r = static_cast<int>(lua_tonumber(L, -1));
    // Pops the result so the stack does not grow across iterations.
    lua_pop(L, 1);
    benchmark::DoNotOptimize(r);
    // Feeds each result into the next call, bounded to 0..255: a = 1 gives 3, then 5, and so on.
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
    // Pops one value after each call, as BM_RawPcall does with its result.
    lua_pop(L, 1);
    benchmark::DoNotOptimize(r);
    a = r & 0xFF;
  }
}
BENCHMARK(BM_CallVa);

void BM_LuaHandlerCall(benchmark::State& state) {
  lua_State* L = State();
  // The handler is built once, outside the timed loop.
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

}  // namespace

// Prints each median time divided by the raw pcall's median time.
int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, "BM_RawPcall", {"BM_CallVa", "BM_LuaHandlerCall"},
                       "goal at most 1.5x");
}
