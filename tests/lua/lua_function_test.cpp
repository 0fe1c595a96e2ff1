/*
 * Tests of LuaFunction and LuaHandler on the fixture's open state. A function is held either by
 * global name or as a reference to a function value taken off the stack. Call takes a format
 * string whose letters before '>' are arguments and after it results. Failures come out as crush
 * texts naming the function. A successful Call with a result leaves a value on the stack, which
 * each test pops, while the failure cases leave the stack empty.
 */
#include <gmock/gmock.h>

#include "lua_fixture.h"

using ::testing::MatchesRegex;
using ::testing::StartsWith;

// "f>f" passes one float and reads one float back: 5 / 2 gives 2.5. The pop removes the value the
// call leaves behind.
TEST_F(LuaTest, FunctionByNameAndByReferenceCallWithFloats) {
  Run("function half(x) return x / 2 end");
  LuaFunction byName(L, "half");
  float result = 0;
  EXPECT_TRUE(byName.Call("f>f", 5.0f, &result));
  EXPECT_FLOAT_EQ(result, 2.5f);
  lua_pop(L, 1);
  EXPECT_EQ(byName.ToString(), "Lua function (func)=half");

  // Loading from a function value pops it (top back to 0) and keeps a numbered reference, which
  // ToString shows in place of a name. "ss>s" returns the concatenation, read before the pop that
  // follows.
  LuaFunction byRef;
  Push("function(a, b) return a .. b end");
  byRef.LoadFromLua(L);
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_TRUE(byRef.IsValid());
  EXPECT_THAT(byRef.ToString(), MatchesRegex("Lua function \\(refId\\)=[0-9]+"));
  const char* joined = nullptr;
  EXPECT_TRUE(byRef.Call("ss>s", "ab", "cd", &joined));
  EXPECT_STREQ(joined, "abcd");
  lua_pop(L, 1);
}

// A default-constructed function is invalid, and Call returns false rather than crushing, even
// with an empty format.
TEST_F(LuaTest, InvalidFunctionIsNotCalled) {
  LuaFunction none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(none.Call(""));
  EXPECT_EQ(none.ToString(), "Invalid function");
}

// A string on the stack loads as a global name and is popped like a function value would be. A
// number is refused and stays on the stack for the caller to clear.
TEST_F(LuaTest, FunctionLoadingAndCallFailures) {
  LuaFunction byName;
  lua_pushstring(L, "add");
  byName.LoadFromLua(L);
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(byName.ToString(), "Lua function (func)=add");

  lua_pushnumber(L, 3);
  EXPECT_EQ(CrushText([&] { byName.LoadFromLua(L); }),
            "Unknow type. Function can be string or function.");
  EXPECT_EQ(lua_gettop(L), 1);  // the caller's value stays
  lua_settop(L, 0);

  // The failures cover a global the state lacks, an unknown format letter (refused before the
  // call), an error raised inside fail, and a result of the wrong type. After all of them the
  // stack is back at 0.
  LuaFunction missing(L, "nowhere");
  EXPECT_EQ(CrushText([&] { missing.Call(""); }), "can't find global function by name:nowhere");
  EXPECT_EQ(CrushText([&] { byName.Call("iz", 1, 2); }),
            "invalid option 'z' in cpp before call: Lua function (func)=add");
  EXPECT_EQ(CrushText([&] { LuaFunction(L, "fail").Call("s", "bad"); }),
            "error running function Lua function (func)=fail: bad");
  bool b = false;
  EXPECT_EQ(CrushText([&] { byName.Call("ii>b", 1, 2, &b); }),
            "wrong result type, error running function Lua function (func)=add expected boolean!");
  EXPECT_EQ(lua_gettop(L), 0);
}

// LoadFromLua reads a field of the table on top, with a required flag and the table's name for
// messages. An absent optional field gives an invalid function that still keeps the handler's
// name. An absent required field crushes, and so does a number. The table stays at top 1
// throughout.
TEST_F(LuaTest, HandlerLoadsFromATableField) {
  Run("handlers = { by_name = 'add', inline = function(x) return x * 3 end, bad = 4 }");
  lua_getglobal(L, "handlers");

  LuaHandler byName;
  byName.LoadFromLua(L, "by_name", true, "handlers");
  EXPECT_EQ(byName.ToString(), "by_name = Lua function (func)=add");
  LuaHandler inlined;
  inlined.LoadFromLua(L, "inline", false, "handlers");
  LuaHandler absent;
  absent.LoadFromLua(L, "absent", false, "handlers");
  EXPECT_FALSE(absent.GetFunction().IsValid());
  EXPECT_EQ(absent.GetName(), "absent");

  LuaHandler required;
  EXPECT_EQ(CrushText([&] { required.LoadFromLua(L, "absent", true, "handlers"); }),
            "handler : absent not found");
  LuaHandler wrong;
  EXPECT_EQ(CrushText([&] { wrong.LoadFromLua(L, "bad", false, "handlers"); }),
            "Unknow type. Function can be string or function.");
  EXPECT_EQ(lua_gettop(L), 1);
  lua_pop(L, 1);

  // The inline function gives 5 * 3 = 15. The invalid handler's Call returns false without
  // crushing.
  int result = 0;
  EXPECT_TRUE(inlined.Call("i>i", 5, &result));
  EXPECT_EQ(result, 15);
  lua_pop(L, 1);
  EXPECT_FALSE(absent.Call("i", 1));
}

// A handler built from a name alone reports its own name as "unknown". Its Call wraps the inner
// function's error text in an outer one, and the stack is cleared afterwards.
TEST_F(LuaTest, HandlerCallWrapsEveryFailureWithTheFunction) {
  LuaHandler handler(L, "fail");
  EXPECT_EQ(handler.GetName(), "unknown");
  const std::string text = CrushText([&] { handler.Call("s", "why"); });
  EXPECT_THAT(text, StartsWith("error in call lua function: Lua function (func)=fail cause: "));
  EXPECT_THAT(text, ::testing::HasSubstr("error running function Lua function (func)=fail: why"));
  EXPECT_EQ(lua_gettop(L), 0);
}
