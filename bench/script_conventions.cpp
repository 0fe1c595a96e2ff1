// A registered "hge" function with two arguments called from a Lua loop,
// against the floor: a bare C function doing the same work, registered
// without the conventions (no guard, no argument readers). The figure is the
// ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "lua/lua_support.h"
#include "ratio_reporter.h"
#include "script/lua_hge_table.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int BareIequals(lua_State* L) {
  std::size_t na = 0, nb = 0;
  const char* a = lua_tolstring(L, 1, &na);
  const char* b = lua_tolstring(L, 2, &nb);
  bool equal = a && b && na == nb;
  for (std::size_t i = 0; equal && i < na; ++i) equal = Lower(a[i]) == Lower(b[i]);
  lua_pushboolean(L, equal);
  return 1;
}

lua_State* State() {
  static lua_State* L = [] {
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    luaL_register(state, "hge", hge_registration_table());
    lua_pop(state, 1);
    lua_register(state, "bare_iequals", BareIequals);
    luaL_dostring(state,
                  "function with_conventions(n) local f = hge.string_iequals "
                  "for i = 1, n do f('Harrowmere', 'HARROWMERE') end end "
                  "function bare(n) local f = bare_iequals "
                  "for i = 1, n do f('Harrowmere', 'HARROWMERE') end end");
    return state;
  }();
  return L;
}

void RunLoop(benchmark::State& state, const char* function) {
  lua_State* L = State();
  for (auto _ : state) {
    lua_getglobal(L, function);
    lua_pushinteger(L, 1000);
    if (lua_pcall(L, 1, 0, 0) != 0) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_BareFunction(benchmark::State& state) { RunLoop(state, "bare"); }
BENCHMARK(BM_BareFunction);

void BM_HgeFunction(benchmark::State& state) { RunLoop(state, "with_conventions"); }
BENCHMARK(BM_HgeFunction);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, "BM_BareFunction", {"BM_HgeFunction"}, "goal at most 1.3x");
}
