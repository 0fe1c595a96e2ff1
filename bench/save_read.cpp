// Reading a save of about 1 MiB into Lua tables: the game's reader (parsed
// by the save's grammar, its cost to Lua's hash tables counted, the tables
// built presized) against the floor, Lua itself loading and running the same
// text as a chunk (the work of any reader that builds these tables). Beside
// the plain save: the heaviest ordinary shape (ids that share most of their
// bytes, the ones Lua's string hash samples among them), and a text of the
// same size whose strings all fall together in Lua's string table, which is
// refused once its counted cost passes the limit; each is its own ratio
// against the floor (goal: each within 4x, so that no save, read or refused,
// holds the start much longer than Lua would take to run a plain one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lua/user_data_read.h"
#include "ratio_reporter.h"

namespace {

constexpr std::size_t kTextBytes = 1u << 20;
constexpr int kMaxDepth = 100;
constexpr std::size_t kMaxMemory = 64u << 20;

// What a save holds: finds by id, counters, a nested record per screen.
std::string PlainSave() {
  std::string text = "g_user_data = {\n";
  char line[160];
  for (int i = 0; text.size() < kTextBytes; ++i) {
    std::snprintf(line, sizeof line,
                  "  [\"screen_%d\"] = { [\"found\"] = { \"item_%d\", \"coin_%d\" }, "
                  "[\"time\"] = %d.25, [\"done\"] = %s },\n",
                  i, i, i, i * 7, i % 2 ? "true" : "false");
    text += line;
  }
  return text + "}\n";
}

// Zero-padded counters of 32 bytes: Lua hashes every second byte of them,
// so ids a hundred apart share a hash.
std::string PaddedIds() {
  std::string text = "g_user_data = {\n";
  char line[64];
  for (int i = 0; text.size() < kTextBytes; ++i) {
    std::snprintf(line, sizeof line, "  [\"%031dx\"] = true,\n", i);
    text += line;
  }
  return text + "}\n";
}

// Strings of 32 bytes that differ only in the bytes Lua's hash skips (the
// even places): every one falls into one chain of the string table.
std::string CollidingStrings() {
  std::string text = "g_user_data = {\n";
  std::string value(32, 'a');
  for (unsigned i = 0; text.size() < kTextBytes; ++i) {
    unsigned n = i;
    for (std::size_t place = 0; place < value.size(); place += 2, n /= 26)
      value[place] = static_cast<char>('a' + n % 26);
    text += "  \"" + value + "\",\n";
  }
  return text + "}\n";
}

lua_State* State() {
  static lua_State* L = [] {
    lua_State* opened = luaL_newstate();
    luaL_openlibs(opened);
    return opened;
  }();
  return L;
}

// Lua's own parse and run of the text, in an empty environment.
void BM_LuaRunsTheText(benchmark::State& state) {
  const std::string text = PlainSave();
  lua_State* L = State();
  for (auto _ : state) {
    if (luaL_loadbuffer(L, text.data(), text.size(), "=save") != 0) std::abort();
    lua_newtable(L);
    lua_setfenv(L, -2);
    if (lua_pcall(L, 0, 0, 0) != 0) std::abort();
    lua_gc(L, LUA_GCCOLLECT, 0);
  }
}

void ReadEach(benchmark::State& state, const std::string& text, bool refused) {
  lua_State* L = State();
  std::string problem;
  for (auto _ : state) {
    const bool read = ReadSaveData(L, text.data(), text.size(), kMaxDepth, kMaxMemory, &problem);
    if (read == refused) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      std::abort();
    }
    if (read) lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
  }
}

void BM_ReadPlainSave(benchmark::State& state) { ReadEach(state, PlainSave(), false); }
void BM_ReadPaddedIds(benchmark::State& state) { ReadEach(state, PaddedIds(), false); }
void BM_RefuseCollidingStrings(benchmark::State& state) {
  ReadEach(state, CollidingStrings(), true);
}

BENCHMARK(BM_LuaRunsTheText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPaddedIds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseCollidingStrings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, "BM_LuaRunsTheText",
                       {"BM_ReadPlainSave", "BM_ReadPaddedIds", "BM_RefuseCollidingStrings"},
                       "goal: at most 4x");
}
