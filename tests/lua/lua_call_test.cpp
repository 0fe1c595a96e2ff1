/*
 * Tests call_va, which calls a global Lua function by name with arguments and results described by
 * a signature. In the signature, b is a boolean, d a double, i an int and s a string from a const
 * char* or std::string, and '>' starts the results. Results are left on the Lua stack for the
 * caller to pop; the tests pop them and check the stack is back to its size. Failures are caught
 * as text by CrushText or CrushWhole. The tests check that a failed call leaves the stack as it
 * found it, and that values not matching the signature are refused before any call is made.
 */
#include <gmock/gmock.h>


#include "lua_fixture.h"

using ::testing::StartsWith;

namespace {

class CallVaTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    // types lists each argument as type:value. select('#', ...) is used so nil arguments are still
    // counted.
    Run("function types(...) local t = {} for i = 1, select('#', ...) do "
        "t[#t + 1] = type((select(i, ...))) .. ':' .. tostring((select(i, ...))) end "
        "return table.concat(t, ',') end");
    Run("function give(v) return v end");
  }
};

}  // namespace

TEST_F(CallVaTest, EachArgumentLetterPushesItsLuaType) {
  const char* result = nullptr;
  // 0 given for b is pushed as false, i pushes a Lua number, and both string forms are pushed as
  // strings.
  call_va("types", "bbdiss>s", 0, true, 2.5, 7, "text", std::string("more"), &result);
  EXPECT_STREQ(result, "boolean:false,boolean:true,number:2.5,number:7,string:text,string:more");
  // Popped only after the comparison, since result points at the string still on the stack.
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CallVaTest, EmptySignatureCallsWithNothing) {
  Run("called = false function mark() called = true end");
  call_va("mark", "");
  Push("called");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);
}

struct ResultCase {
  const char* value;  // Lua expression handed to give()
  char letter;
  // For a stored value this is its text; for a refused one, the text after the common "wrong
  // result type" prefix.
  const char* expected;  // the stored value as text, or the error suffix
};

class CallVaResults : public CallVaTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(CallVaResults, StoreOrRejectWithTheLettersMessage) {
  const ResultCase& c = GetParam();
  Run(std::string("function f() return ") + c.value + " end");
  const std::string signature = std::string(">") + c.letter;
  std::string stored;
  // One branch per letter, each reading the result into a variable of that letter's C++ type.
  const std::string error = CrushText([&] {
    switch (c.letter) {
      case 'b': {
        bool v = false;
        call_va("f", signature.c_str(), &v);
        stored = v ? "true" : "false";
        break;
      }
      case 'd': {
        double v = 0;
        call_va("f", signature.c_str(), &v);
        stored = std::to_string(v);
        break;
      }
      case 'i': {
        int v = 0;
        call_va("f", signature.c_str(), &v);
        stored = std::to_string(v);
        break;
      }
      case 's': {
        const char* v = nullptr;
        call_va("f", signature.c_str(), &v);
        stored = v;
        break;
      }
    }
  });
  // On success the result stays on the stack and is popped. On failure nothing is left, so both
  // paths end with an empty stack.
  if (error == "<none>") {
    EXPECT_EQ(stored, c.expected);
    lua_pop(L, 1);
  } else {
    EXPECT_EQ(error, std::string("wrong result type, error running function f") + c.expected);
  }
  EXPECT_EQ(lua_gettop(L), 0);
}

// Strings convert to d, numbers to s. i truncates toward zero and clamps to the int range, e.g.
// 1e300 gives 2147483647, and NaN gives 0. b takes only real booleans, refusing 1 and nil.
INSTANTIATE_TEST_SUITE_P(
    Letters, CallVaResults,
    ::testing::Values(ResultCase{"true", 'b', "true"}, ResultCase{"false", 'b', "false"},
                      ResultCase{"1", 'b', " expected boolean!"},
                      ResultCase{"nil", 'b', " expected boolean!"},
                      ResultCase{"2.5", 'd', "2.500000"}, ResultCase{"'12'", 'd', "12.000000"},
                      ResultCase{"'x'", 'd', " expected number!"},
                      ResultCase{"2.9", 'i', "2"}, ResultCase{"-2.9", 'i', "-2"},
                      ResultCase{"1e300", 'i', "2147483647"},
                      ResultCase{"-1e300", 'i', "-2147483648"},
                      ResultCase{"0/0", 'i', "0"}, ResultCase{"true", 'i', " expected number!"},
                      ResultCase{"'abc'", 's', "abc"}, ResultCase{"12", 's', "12"},
                      ResultCase{"{}", 's', " expected string!"}));

TEST_F(CallVaTest, SeveralResultsStayOnTheStackInOrder) {
  int a = 0;
  const char* b = nullptr;
  bool c = false;
  // Three results are kept in signature order and stay on the stack.
  call_va("echo", "isb>isb", 4, "x", true, &a, &b, &c);
  EXPECT_EQ(a, 4);
  EXPECT_STREQ(b, "x");
  EXPECT_TRUE(c);
  EXPECT_EQ(lua_gettop(L), 3);
  lua_pop(L, 3);
}

TEST_F(CallVaTest, AStackThatCannotGrowIsOurErrorNotALuaError) {
  // Raised as a Lua error it would unwind past its C++ callers (and, called
  // from inside a coroutine, the wrong thread).
  const int filled = 7980;
  // 7980 nils leave too little room for the 30 arguments below.
  ASSERT_TRUE(lua_checkstack(L, filled));
  for (int i = 0; i < filled; ++i) lua_pushnil(L);
  // The failure is reported as a C++ error with "too many arguments", and the stack keeps exactly
  // the nils that were there.
  EXPECT_EQ(CrushWhole([] {
              call_va("echo", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiii", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                      12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30);
            }),
            "src\\lua_support.cpp(N):too many arguments\n");
  EXPECT_EQ(lua_gettop(L), filled);
  // Once the stack is emptied, calls work again.
  lua_settop(L, 0);
  int sum = 0;
  call_va("add", "ii>i", 1, 2, &sum);
  EXPECT_EQ(sum, 3);
  lua_pop(L, 1);
}

TEST_F(CallVaTest, FailuresKeepTheirMessagesAndRestoreTheStack) {
  // A value pushed by the caller must survive every failure below; the final stack size of 1
  // checks it.
  lua_pushstring(L, "caller's value");
  EXPECT_EQ(CrushText([] { call_va("missing", ""); }), "Can't find Lua function:'missing'.");
  EXPECT_EQ(CrushText([] { call_va("fail", "s", "oops"); }), "error running function fail: oops");
  Run("function fail_table() error({}) end");
  // An error raised with a table instead of a string gives the "Nil value occure" text.
  EXPECT_EQ(CrushText([] { call_va("fail_table", ""); }), "Nil value occure");
  Run("function fail_zero() error('before\\0after', 0) end");
  // Lua's '\0' puts a zero byte in the message. The expected text shows it as a backslash and 0
  // instead of cutting the message there.
  EXPECT_EQ(CrushText([] { call_va("fail_zero", ""); }),
            "error running function fail_zero: before\\0after");
  int i = 0;
  // Unknown letters such as x and f, and a second '>', are refused before the call, with the
  // function name.
  EXPECT_EQ(CrushText([&] { call_va("add", "ix>i", 1, 2, &i); }),
            "invalid option 'x' in cpp before call: add");
  EXPECT_EQ(CrushText([&] { call_va("add", "if>i", 1, 2.0f, &i); }),
            "invalid option 'f' in cpp before call: add");
  EXPECT_EQ(CrushText([&] { call_va("add", "ii>i>", 1, 2, &i); }),
            "invalid option '>' in cpp before call: add");
  EXPECT_EQ(lua_gettop(L), 1);
  lua_pop(L, 1);
}

TEST_F(CallVaTest, ValuesThatDoNotFitTheSignatureAreRefusedBeforeTheCall) {
  Run("calls = 0 function count(...) calls = calls + 1 end");
  int i = 0;
  double d = 0;
  // A double for i, extra or missing values, an int for s, and pointers of the wrong type are each
  // refused. The call count staying 0 shows count never ran.
  EXPECT_THAT(CrushText([] { call_va("count", "i", 1.5); }), StartsWith("value 1 does not fit letter 'i'"));
  EXPECT_THAT(CrushText([] { call_va("count", "s", std::string("a"), 3); }),
              StartsWith("too many values"));
  EXPECT_THAT(CrushText([] { call_va("count", "ss", "a"); }), StartsWith("too few values"));
  EXPECT_THAT(CrushText([&] { call_va("count", "s", 5); }), StartsWith("value 1 does not fit letter 's'"));
  EXPECT_THAT(CrushText([&] { call_va("count", ">i", &d); }), StartsWith("value 1 does not fit letter 'i'"));
  EXPECT_THAT(CrushText([&] { call_va("count", "i", &i); }), StartsWith("value 1 does not fit letter 'i'"));
  Push("calls");
  EXPECT_EQ(lua_tonumber(L, -1), 0);
  lua_pop(L, 1);
  // Integers may stand for numbers and booleans.
  call_va("count", "db", 3, 1);
  EXPECT_EQ(lua_gettop(L), 0);
}
