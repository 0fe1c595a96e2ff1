// Content at the close: finalizers of the scripts' garbage run while every
// service stands; from the close of the script interface on, every function
// the scripts can call refuses, so the finalizers the state's close runs do
// nothing at all.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lua/lua_call.h"
#include "lua/lua_function.h"
#include "lua/lua_state.h"
#include "script_fixture.h"

namespace {

class InterfaceCloseTest : public ScriptTest {
 protected:
  // The engine's log lines that start with `prefix`, sorted.
  std::vector<std::string> LogLines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : engine.log)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

}  // namespace

// Every function of "hge" and of the save module, called by a finalizer
// that lua_close runs (the object is still reached when the state closes):
// each refuses with its own name, on the state, and tells the log. None does
// anything: no screen is deleted or set, no change starts, nothing is
// scheduled.
TEST_F(InterfaceCloseTest, EveryFunctionAFinalizerCallsAtTheCloseRefusesWithItsName) {
  MakeCurrent("plain");
  Register("menu");
  const std::string raised = testing::TempDir() + "interface_close_raised.txt";
  std::remove(raised.c_str());
  ASSERT_EQ(run(R"(
local raised = [[)" + raised + R"(]]
test_kept = {}
local loaders = { dofile = dofile, loadfile = loadfile, require = package.loaders[2] }
for module_name, module in pairs({ hge = hge, user_data_file = require("user_data_file"),
                                   loaders = loaders }) do
  for name, f in pairs(module) do
    local proxy = newproxy(true)
    getmetatable(proxy).__gc = function()
      local ok, err = pcall(f, "menu", "menu", "menu")
      local out = io.open(raised, "ab")
      out:write(tostring(ok), " ", tostring(err), "\n")
      out:close()
      f("menu", "menu", "menu")  -- uncaught, as content would: the close goes on
    end
    test_kept[#test_kept + 1] = proxy
  end
end
)"),
            "");
  std::vector<std::string> refusals;
  for (const std::string& name : lua_get_registered_names(""))
    refusals.push_back("the script interface is closed: " + name);
  for (const char* name : {"read", "write", "keep_damaged", "kept_old_version", "report"})
    refusals.push_back(std::string("the script interface is closed: user_data_file.") + name);
  // Content's script loaders, each by the name content calls it.
  for (const char* name : {"dofile", "loadfile", "require"})
    refusals.push_back(std::string("the script interface is closed: ") + name);
  ASSERT_EQ(refusals.size(), 264u + 5u + 3u);
  std::sort(refusals.begin(), refusals.end());
  // Each refusal is logged twice: the pcall's and the uncaught call's.
  std::vector<std::string> logged;
  for (const std::string& refusal : refusals) logged.insert(logged.end(), 2, refusal);
  engine.log.clear();

  script.Close();

  EXPECT_EQ(LogLines("the script interface is closed: "), logged);
  std::vector<std::string> errors;
  std::ifstream in(raised);
  for (std::string line; std::getline(in, line);) errors.push_back(line);
  std::sort(errors.begin(), errors.end());
  std::vector<std::string> expected;
  for (const std::string& refusal : refusals) expected.push_back("false " + refusal);
  EXPECT_EQ(errors, expected);
  EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "plain");
  EXPECT_TRUE(AGameWindow::GetScreenById("menu"));
  EXPECT_FALSE(AGameWindow::GetTopSceneWork());
  std::remove(raised.c_str());
}

// The garbage's finalizers run in the game's last collection, before the
// close, with everything in place: a change they ask for starts (its hook
// runs), and one that fails is logged without keeping the others from
// running.
TEST_F(InterfaceCloseTest, TheGarbagesFinalizersRunBeforeTheCloseAndAFailureIsLogged) {
  MakeCurrent("plain");
  Register("menu");
  Register("sel");
  ASSERT_EQ(run(R"(
local function finalizer(f)
  local proxy = newproxy(true)
  getmetatable(proxy).__gc = f
end
finalizer(function() error("broken finalizer") end)
finalizer(function() hge.fade("menu") end)
finalizer(function() hge.delete_screen_by_id("sel") end)
)"),
            "");
  LuaCalls();
  engine.log.clear();

  {
    const AGameWindow::ContentScope scope;
    script.FinalizeGarbage();
  }

  EXPECT_EQ(LuaCalls(), std::vector<std::string>{"change plain>menu"});
  EXPECT_FALSE(AGameWindow::GetScreenById("sel"));
  EXPECT_EQ(LogLines("a finalizer failed at the close: "),
            std::vector<std::string>{
                "a finalizer failed at the close: [string \"...\"]:6: broken finalizer"});
  script.Close();
  EXPECT_EQ(LogLines("the script interface is closed: "), std::vector<std::string>{});
}

// What the program calls by name once the state is gone (a call the close
// reached) is refused with an error naming the function, never run on no
// state.
TEST_F(InterfaceCloseTest, CallsWithNoStateAreRefusedNamingTheFunction) {
  script.Close();
  const struct {
    const char* form;
    std::function<void()> call;
    const char* error;
  } cases[] = {
      {"call_va", [] { call_va("OnChangeScreenCallback", "ss", "a", "b"); },
       "src\\lua_support.cpp(N):no Lua state to call the function in: OnChangeScreenCallback"},
      {"call_va, results asked", [] {
         const char* text = nullptr;
         call_va("GetScreenAnimation", "ss>s", "a", "b", &text);
       },
       "src\\lua_support.cpp(N):no Lua state to call the function in: GetScreenAnimation"},
      {"a function by name", [] { LuaFunction(nullptr, "Test_F").Call("i", 1); },
       "src\\lua_support.cpp(N):no Lua state to call the function in: Lua function (func)=Test_F"},
      {"a handler", [] { LuaHandler(nullptr, "Test_H").Call(""); },
       "src\\lua_support.cpp(N):error in call lua function: Lua function (func)=Test_H cause: "
       "src\\lua_support.cpp(N):"
       "no Lua state to call the function in: Lua function (func)=Test_H"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    std::string text = WithoutLineNumbers(CrushWholeText(c.call));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    EXPECT_EQ(text, c.error);
  }
}
