// The input, progress and number functions of the script table: the inline
// lookup and the optional animate argument.
#include <gmock/gmock.h>

#include "controls/input.h"
#include "controls/number.h"
#include "controls/progress_bar.h"
#include "controls/widget_input_fixture.h"

using ::testing::HasSubstr;

namespace {

// Builds one control of each scripted kind, plus an image "pic" whose kind matches none of these
// functions and so draws the typed lookup's error.
class WidgetInputFunctionsTest : public WidgetInputTest {
 protected:
  void SetUp() override {
    WidgetInputTest::SetUp();
    Build(R"({ { id = "name", kind = "input", font = "f", value = "Ann" },
               { id = "bar", kind = "progress", value = 0.25 },
               { id = "score", kind = "number", font = "f" },
               { id = "pic", kind = "image" } })");
  }
  std::string LuaError(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "<none>";
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

TEST_F(WidgetInputFunctionsTest, InputText) {
  // "\208\144" is Lua's decimal escape for the bytes 0xD0 0x90, the same bytes the C++ check
  // writes as "\xD0\x90".
  Run(R"(before = hge.input_get_string("name")
         hge.input_set_string("name", "\208\144nna")
         after = hge.input_get_string("name"))");
  EXPECT_EQ(Global("before"), "Ann");
  EXPECT_EQ(Global("after"), "\xD0\x90nna");
  EXPECT_THAT(LuaError(R"(hge.input_get_string("pic"))"),
              HasSubstr("can't find control with id:'pic'."));
  EXPECT_THAT(LuaError(R"(hge.input_set_string("name", {}))"),
              HasSubstr("input_set_string"));
}

TEST_F(WidgetInputFunctionsTest, ProgressSetsAtOnceOrAnimatesWithAThirdArgument) {
  ProgressBar* bar = Find<ProgressBar>("bar");
  // Without a third argument the value is set at once and clamped, so 1.5 reads back as 1.
  Run(R"(hge.progress_set_value("bar", 1.5) full = hge.progress_get_value("bar"))");
  EXPECT_EQ(Global("full"), "1");
  // With true the bar animates down to 0.5, and the value read back stays the shown 1 for now.
  Run(R"(hge.progress_set_value("bar", 0.5, true) v = hge.progress_get_value("bar"))");
  EXPECT_EQ(Global("v"), "1");
  EXPECT_EQ(bar->GetState(), ProgressBar::kAnimating);
  // From 1.0 to 0.5 at the default 1000 ms per full bar, 0.25 s later it reads 0.75, so
  // progress_get_value returns the shown value, not the target.
  bar->Update(0.25f);
  Run(R"(v = hge.progress_get_value("bar"))");
  EXPECT_EQ(Global("v"), "0.75");
  // false sets the value at once and ends the running animation.
  Run(R"(hge.progress_set_value("bar", 0.1, false))");
  EXPECT_EQ(bar->GetState(), ProgressBar::kIdle);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.1f);
  EXPECT_THAT(LuaError(R"(hge.progress_get_value("score"))"),
              HasSubstr("can't find control with id:'score'."));
}

TEST_F(WidgetInputFunctionsTest, NumberCountsOrJumps) {
  Number* number = Find<Number>("score");
  // Here the third argument works the other way from progress_set_value: false counts toward the
  // value, and true jumps straight to it.
  Run(R"(hge.number_set_value("score", 30, false))");
  EXPECT_EQ(number->GetState(), Number::kCounting);
  Run(R"(hge.number_set_value("score", 12, true))");
  EXPECT_EQ(number->GetText(), "12");
  EXPECT_THAT(LuaError(R"(hge.number_set_value("bar", 1, true))"),
              HasSubstr("can't find control with id:'bar'."));
}

}  // namespace
