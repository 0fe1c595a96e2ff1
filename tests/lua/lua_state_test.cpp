#include <gmock/gmock.h>

#include "core/program_services.h"
#include "lua_fixture.h"
#include "script/lua_hge_table.h"
#include "script/lua_start_up.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

int Thrower(lua_State* L) {
  throw crush_exception("src\\test.cpp", 7, std::string("broken: ") + luaL_optstring(L, 1, ""));
}

std::size_t TableSize() {
  std::size_t n = 0;
  for (const luaL_Reg* entry = hge_registration_table(); entry->name; ++entry) ++n;
  return n;
}

}  // namespace

TEST_F(LuaTest, InitRegistersHgeRunsTheFirstScriptAndKeepsItsResults) {
  script.Close();
  const LuaStatePtr state = OpenScriptState();
  L = state.get();
  EXPECT_EQ(lua_gettop(L), 0);
  Push("type(hge.schedule)");
  EXPECT_STREQ(lua_tostring(L, -1), "function");
  lua_settop(L, 0);
  lua_run_first_script(L);
  EXPECT_EQ(lua_gettop(L), 2);  // "kept", 2
  EXPECT_TRUE(lua_stack_at_baseline(L));
  Push("g_user_data.money");
  EXPECT_EQ(lua_tonumber(L, -1), 100);
  EXPECT_FALSE(lua_stack_at_baseline(L));
}

TEST_F(LuaTest, SecondInitIsRefusedAndKeepsTheState) {
  EXPECT_EQ(CrushText([] { OpenScriptState(); }), "second initialize of Lua.");
  EXPECT_EQ(GetProgramServices().lua, L);
  Push("type(hge.schedule)");
  EXPECT_STREQ(lua_tostring(L, -1), "function");
  lua_pop(L, 1);
}

// The state and what the scripts use beside it are installed while open and
// out of the set once closed; a closed state lets a new one open.
TEST_F(LuaTest, ShutdownTakesTheStateAndItsCompanionsOutOfTheServices) {
  const ProgramServices& services = GetProgramServices();
  EXPECT_EQ(services.lua, L);
  EXPECT_NE(services.logger, nullptr);
  EXPECT_NE(services.trophies, nullptr);
  EXPECT_NE(services.schedule, nullptr);
  script.Close();
  EXPECT_EQ(services.lua, nullptr);
  EXPECT_EQ(services.logger, nullptr);
  EXPECT_EQ(services.trophies, nullptr);
  EXPECT_EQ(services.schedule, nullptr);
  EXPECT_TRUE(lua_get_registered_names("").empty());
  script.Open();
  EXPECT_NE(services.lua, nullptr);
  EXPECT_FALSE(lua_get_registered_names("").empty());
}

TEST_F(LuaTest, FailingFirstScriptNamesTheFileAndTheLuaErrorAndCreatesNoCompanions) {
  script.Close();
  m_engine.ini["lua/path_to_first_lua_file"] = TestScript("broken.lua");
  const std::string text = CrushText([this] { script.Open(); });
  EXPECT_THAT(text, StartsWith("can't find file: '" + TestScript("broken.lua") + "'.\n lua error: "));
  EXPECT_THAT(text, HasSubstr(" current workind dir: /"));
  EXPECT_NE(GetProgramServices().lua, nullptr);  // the state stays open
  EXPECT_EQ(GetProgramServices().logger, nullptr);
  EXPECT_EQ(GetProgramServices().trophies, nullptr);
}

TEST_F(LuaTest, WithoutTheIniKeyTheDefaultPathIsUsed) {
  script.Close();
  m_engine.ini.clear();
  EXPECT_THAT(CrushText([this] { script.Open(); }),
              StartsWith("can't find file: 'assets/data/scripts/system/g_user_data.lua'."));
}

TEST_F(LuaTest, UnprotectedErrorPanicsWithTheLuaMessageAndTheStateStaysUsable) {
  lua_getglobal(L, "fail");
  lua_pushstring(L, "boom");
  EXPECT_EQ(CrushText([this] { lua_call(L, 1, 0); }), "lua panic function: boom");
  lua_settop(L, 0);
  int sum = 0;
  call_va("add", "ii>i", 2, 3, &sum);
  EXPECT_EQ(sum, 5);
  lua_pop(L, 1);
}

TEST_F(LuaTest, PanicWithANonStringErrorValueSaysNilValue) {
  lua_pushboolean(L, 1);
  EXPECT_EQ(CrushText([this] { lua_error(L); }), "Nil value occure");
  lua_settop(L, 0);
}

TEST_F(LuaTest, ExceptionInANativeFunctionReachesTheCallerWithItsText) {
  lua_register(L, "thrower", lua_guarded<Thrower>);
  Run("function call_thrower(x) thrower(x) end");
  const std::string text = CrushText([] { call_va("call_thrower", "s", "first"); });
  EXPECT_THAT(text, StartsWith("error running function call_thrower: src\\test.cpp(7):broken: first"));
  EXPECT_EQ(lua_gettop(L), 0);
  // The state stays usable, and a script's own pcall catches the error.
  Run("ok, message = pcall(thrower, 'second')");
  Push("tostring(ok) .. ' ' .. message");
  EXPECT_STREQ(lua_tostring(L, -1), "false src\\test.cpp(7):broken: second\n");
  lua_pop(L, 1);
  // Unprotected, it ends in the panic text.
  lua_getglobal(L, "thrower");
  lua_pushstring(L, "third");
  EXPECT_THAT(CrushText([this] { lua_call(L, 1, 0); }),
              StartsWith("lua panic function: src\\test.cpp(7):broken: third"));
  lua_settop(L, 0);
}

// The per-frame check that the stack is back where opening left it runs in
// every build, the optimised ones CI tests included (a leak of a value a
// frame would otherwise grow until pushes ran past the stack's room).
TEST_F(LuaTest, TheFramesStackBalanceCheckRunsInEveryBuild) {
  lua_settop(L, 2);  // where opening left it: the first script's two results
  EXPECT_EQ(CrushWhole([this] { lua_check_stack_baseline(L); }), "<none>");
  lua_pushnil(L);
  EXPECT_EQ(CrushWhole([this] { lua_check_stack_baseline(L); }),
            "src\\lua_support.cpp(N):Lua stack not balanced: top 3, expected 2\n");
  lua_settop(L, 0);
}

// A text with a zero byte is shown whole, the byte written \0: cut there, what
// follows would be lost (and with it, often, the reason).
TEST_F(LuaTest, PanicTextsKeepWhatFollowsAZeroByte) {
  lua_pushlstring(L, "before\0after", 12);
  EXPECT_EQ(CrushText([this] { lua_error(L); }), "lua panic function: before\\0after");
  lua_settop(L, 0);
}

// The names are those of the table the open state registered.
TEST_F(LuaTest, RegisteredNamesMatchSubstringsWithThePrefixInTableOrder) {
  const std::vector<std::string> all = lua_get_registered_names("");
  ASSERT_EQ(all.size(), TableSize());
  for (const std::string& name : all) EXPECT_THAT(name, StartsWith("hge."));
  EXPECT_EQ(lua_get_registered_names("hge."), all);
  EXPECT_EQ(lua_get_registered_names("cancel"),
            (std::vector<std::string>{"hge.cancel", "hge.cancel_all"}));
  EXPECT_EQ(lua_get_registered_names("hedul"), (std::vector<std::string>{"hge.schedule"}));
  EXPECT_TRUE(lua_get_registered_names("Schedule").empty());
}
