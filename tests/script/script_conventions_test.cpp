// The argument readers and lookups every script function shares.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/script_conventions.h"
#include "support/crush_text.h"

namespace {

// Each test gets its own fresh Lua state, closed in TearDown, so values left on one test's stack
// never reach another test.
class ArgumentsTest : public ::testing::Test {
 protected:
  void SetUp() override { L = luaL_newstate(); }
  void TearDown() override { lua_close(L); }
  lua_State* L = nullptr;
};

TEST_F(ArgumentsTest, IntegersRoundAndNumbersTruncate) {
  struct Case {
    double value;
    int integer;    // ArgInteger: nearest, ties to even
    int truncated;  // ArgNumberAsInt: toward zero
  };
  // The two readers differ on halves and signs. For 2.5, ArgInteger gives 2 (a tie goes to even)
  // and 3.5 gives 4, while truncation gives 2 and 3. Values past the int range, such as 1e12,
  // clamp to the int limits in both readers, and NaN reads as 0.
  const Case cases[] = {
      {2.9, 3, 2},   {2.5, 2, 2},   {3.5, 4, 3},           {20.5, 20, 20},
      {-2.5, -2, -2}, {-2.9, -3, -2}, {0.0, 0, 0},          {1e12, 2147483647, 2147483647},
      {-1e12, -2147483647 - 1, -2147483647 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    // Emptying the stack keeps each case's value at index 1, so both readers see the same single
    // number.
    lua_settop(L, 0);
    lua_pushnumber(L, c.value);
    EXPECT_EQ(ArgInteger(L, 1), c.integer) << c.value;
    EXPECT_EQ(ArgNumberAsInt(L, 1), c.truncated) << c.value;
  }
}

TEST_F(ArgumentsTest, MissingAndWrongTypedArgumentsReadAsDefaults) {
  // After these pushes the stack holds nil at 1, "twelve" at 2, "12.5" at 3 and a table at 4.
  // Index 9 is past the top, so it reads as an absent argument.
  lua_pushnil(L);
  lua_pushstring(L, "twelve");
  lua_pushstring(L, "12.5");
  lua_newtable(L);
  EXPECT_EQ(ArgNumber(L, 1), 0.0);
  EXPECT_EQ(ArgNumber(L, 2), 0.0);
  EXPECT_EQ(ArgNumber(L, 3), 12.5);  // numeric strings pass as numbers
  EXPECT_EQ(ArgInteger(L, 4), 0);
  EXPECT_EQ(ArgFloat(L, 9), 0.0f);  // absent
  EXPECT_FALSE(ArgBool(L, 1));
  EXPECT_TRUE(ArgBool(L, 2));  // only nil and false are false
  EXPECT_FALSE(ArgBool(L, 9));
  // A pushed 0 lands at index 5 and reads true, as any non-nil, non-false Lua value does.
  lua_pushnumber(L, 0);
  EXPECT_TRUE(ArgBool(L, 5));
}

TEST_F(ArgumentsTest, RequiredStringsAcceptNumbersAndNameTheFunctionOtherwise) {
  lua_pushnumber(L, 42);
  lua_pushboolean(L, 1);
  lua_newtable(L);
  lua_pushlightuserdata(L, this);
  EXPECT_EQ(ArgString(L, 1, "x", 1), "42");
  // Positions 2 to 4 hold a boolean, a table and a light userdata, and 5 is past the top. Every
  // one of them is refused with the same text, whatever its type.
  for (int position : {2, 3, 4, 5}) {
    try {
      ArgString(L, position, "ini_get_string", 76);
      ADD_FAILURE() << "no error at " << position;
    } catch (const crush_exception& e) {
      // The text is the given name, the given number in brackets, then a fixed message and a
      // newline.
      EXPECT_STREQ(e.what(), "ini_get_string(76):Nil value occure\n");
    }
    // An older error name names a routine: the function the script called
    // follows the text.
    try {
      ArgString(L, position, script_errors::kSetTitle, 77);
      ADD_FAILURE() << "no error at " << position;
    } catch (const crush_exception& e) {
      EXPECT_STREQ(e.what(), "window_set_caption(77):Nil value occure in hge.set_title\n");
    }
  }
}

TEST_F(ArgumentsTest, TablesAreCheckedBeforeAnyFieldIsRead) {
  lua_pushnumber(L, 1);
  lua_newtable(L);
  EXPECT_EQ(CrushText([&] { ArgTable(L, 1, 5, NotTableMessage("control_move_to")); }),
            "param not table. control_move_to.");
  EXPECT_EQ(CrushText([&] { ArgTable(L, 2, 5, "x"); }), "<none>");
}

TEST_F(ArgumentsTest, ResultsArePushedInOrderAndCounted) {
  // Each argument becomes one value pushed in order, and the count is returned: a string, a bool,
  // an int, a float and a double give 5. With no arguments nothing is pushed and 0 is returned.
  EXPECT_EQ(PushResults(L, std::string("a"), true, 3, 1.5f, 2.25), 5);
  EXPECT_STREQ(lua_tostring(L, 1), "a");
  EXPECT_TRUE(lua_toboolean(L, 2));
  EXPECT_EQ(lua_tonumber(L, 3), 3.0);
  EXPECT_EQ(lua_tonumber(L, 4), 1.5);
  EXPECT_EQ(lua_tonumber(L, 5), 2.25);
  EXPECT_EQ(PushResults(L), 0);
}

TEST_F(ArgumentsTest, FailuresNameTheSupportSource) {
  try {
    // FAIL() is only reached if Fail returns instead of throwing. The thrown text prefixes the
    // support source's path and the given number.
    Fail(12, "can't find screen by id: X");
    FAIL();
  } catch (const crush_exception& e) {
    EXPECT_STREQ(e.what(), "src\\lua_support(12):can't find screen by id: X\n");
  }
}

}  // namespace
