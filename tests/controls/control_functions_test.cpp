// The control functions of the script table, driven from Lua.
#include <gmock/gmock.h>

#include "controls/control_fixture.h"
#include "entities/entity.h"
#include "framework/developer_mode.h"

using ::testing::HasSubstr;

namespace {

class ControlFunctionsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The panel sits at (100, 200) with size 50 by 40 and holds entity "e" at offset (1, 2). Its
    // child kid sits at offset (5, 5).
    Build(R"({ { id = "panel", kind = "image", rect = {100, 200, 50, 40}, param = "p1",
                 graphics_entities = { { id = "e", sprite = "pic", position = {1, 2} } },
                 controls = { { id = "kid", kind = "image", rect = {5, 5, 10, 10} } } } })");
  }
  // The error text of a Lua chunk that should fail.
  std::string LuaError(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "<none>";
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

// Hiding a control shifts its real rect 10000 to the right while the getters keep reporting the
// visible place. For example, set_position(300, 400) while hidden gives x1 = 10300 and kid 10300 +
// 5 = 10305. Unhiding restores x1 = 300, and the entity sits at 300 + 1 = 301.
TEST_F(ControlFunctionsTest, PositionsAndRectsAreTheVisibleOnesAlsoWhenHidden) {
  Run(R"(
    hge.control_set_hide("panel", true)
    x, y = hge.control_get_position("panel")
    hge.control_set_position("panel", 300, 400)
    x2, y2 = hge.control_get_position("panel")
    hidden = hge.control_get_hide("panel")
    rx, ry, rw, rh = hge.control_get_rect("panel"))");
  EXPECT_EQ(Global("x"), "100");
  EXPECT_EQ(Global("y"), "200");
  EXPECT_EQ(Global("x2"), "300");
  EXPECT_EQ(Global("y2"), "400");
  EXPECT_EQ(Global("rw"), "50");
  EXPECT_EQ(Global("rh"), "40");
  AControl* panel = Find("panel");
  EXPECT_FLOAT_EQ(panel->rect.x1, 10300.0f);
  EXPECT_FLOAT_EQ(Find("kid")->rect.x1, 10305.0f);  // children follow
  Run(R"(hge.control_set_hide("panel", false))");
  EXPECT_FLOAT_EQ(panel->rect.x1, 300.0f);
  EXPECT_FLOAT_EQ(panel->GetEntityById("e")->GetPosition().x, 301.0f);

  // set_rect stores the rect only; a hidden control stays away, its children
  // stay where they are.
  Run(R"(hge.control_set_hide("panel", true)
         hge.control_set_rect("panel", 7, 8, 9, 10)
         a, b, c, d = hge.control_get_rect("panel"))");
  EXPECT_EQ(Global("a") + Global("b") + Global("c") + Global("d"), "78910");
  // The stored rect is 7, 8, 9, 10, but the hidden control is placed at 7 + 10000 = 10007. Kid
  // keeps its earlier 10305.
  EXPECT_FLOAT_EQ(panel->rect.x1, 10007.0f);
  EXPECT_FLOAT_EQ(Find("kid")->rect.x1, 10305.0f);
  Run(R"(hge.control_set_hide("panel", false) hge.control_set_rect("panel", 1, 2, 3, 4))");
  EXPECT_FLOAT_EQ(panel->rect.x1, 1.0f);
  // On a shown control, set_rect(1, 2, 3, 4) places it at once: y2 = 2 + 4 = 6.
  EXPECT_FLOAT_EQ(panel->rect.y2, 6.0f);
}

TEST_F(ControlFunctionsTest, VisibilityHideEnableAndParam) {
  Run(R"(
    hge.control_set_hide("panel", true)
    v1, h1 = hge.control_get_visible("panel"), hge.control_get_hide("panel")
    hge.control_set_visible("panel", true)
    v2, h2 = hge.control_get_visible("panel"), hge.control_get_hide("panel")
    hge.control_set_enable("kid", true)
    en = hge.control_get_enable("kid")
    p1 = hge.control_get_param("panel")
    hge.control_set_param("panel", 42)
    p2 = hge.control_get_param("panel"))");
  EXPECT_EQ(Global("v1") + Global("h1"), "falsetrue");
  EXPECT_EQ(Global("v2") + Global("h2"), "truefalse");
  // Here set_visible clears the hide flag without removing the shift: 100 + 10000.
  EXPECT_FLOAT_EQ(Find("panel")->rect.x1, 10100.0f);  // shown where it was shifted
  EXPECT_TRUE(Find("kid")->bEnabled);
  EXPECT_EQ(Global("en"), "true");
  EXPECT_EQ(Global("p1"), "p1");
  EXPECT_EQ(Global("p2"), "42");
}

// Colours are given as a, r, g, b in the range 0 to 1. 1, 1, 0, 0 packs to 0xFFFF0000 and also
// reaches the panel's graphic entities.
TEST_F(ControlFunctionsTest, Colours) {
  Run(R"(
    hge.control_set_color("panel", 1, 1, 0, 0)
    a, r, g, b = hge.control_get_color("panel")
    hge.control_set_color("kid", 0.5, 2, -1, 0.25))");
  EXPECT_EQ(Find("panel")->color, 0xFFFF0000u);
  // Worked example: 0.5 * 255 = 127.5 truncates to 0x7F, 2 clamps to 0xFF, -1 clamps to 0, and
  // 0.25 * 255 = 63.75 gives 0x3F.
  EXPECT_EQ(Find("kid")->color, 0x7FFF003Fu);  // channels clamped, not spilled
  EXPECT_EQ(Global("a") + Global("r") + Global("g") + Global("b"), "1100");
  EXPECT_EQ(Find("panel")->GetEntityById("e")->GetColor(), 0xFFFF0000u);
  EXPECT_THAT(LuaError(R"(hge.control_set_color("panel", 1, 1, 0))"),
              HasSubstr("Incorrect parameters count."));
}

TEST_F(ControlFunctionsTest, Errors) {
  struct Case {
    const char* code;
    const char* message;
  };
  // Each message names the C++ reader that rejected the argument. A table passed as param also
  // gives the reader's "Nil value occure" text. The get_visible lookup failure includes the
  // expected type and the screen id, while the others give only the id.
  const Case cases[] = {
      {"hge.control_set_position({}, 1, 2)", "control_move("},
      {"hge.control_set_visible(nil, true)", "control_visible("},
      {"hge.control_set_focus()", "set_input_focus("},
      {"hge.control_get_hide(false)", "control_get_hide("},
      {"hge.control_set_param('panel', {})", "control_set_param("},
      {"hge.control_set_param('panel', {})", "Nil value occure"},
      {"hge.control_get_visible('nope')",
       "can't find control with id:'nope and type: AControl'. on screen: 'screen_a'.'"},
      {"hge.control_get_position('nope')", "can't find control with id:'nope'."},
      {"hge.control_set_rect('nope', 1, 2, 3, 4)", "can't find control with id:'nope'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_THAT(LuaError(c.code), HasSubstr(c.message));
  }
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ControlFunctionsTest, FocusAndDeveloperMode) {
  AControl* kid = Find("kid");
  // Kid is made non-static and enabled so that it can take focus. Focusing an unknown id then
  // clears focus to 0.
  kid->bStatic = false;
  kid->SetEnabledFlag(true);
  Run(R"(hge.control_set_focus("kid"))");
  EXPECT_EQ(screen->GetGui()->GetFocus(), kid->id);
  Run(R"(hge.control_set_focus("unknown"))");
  EXPECT_EQ(screen->GetGui()->GetFocus(), 0);

  AControl* panel = Find("panel");
  ASSERT_TRUE(panel->bStatic);
  ASSERT_FALSE(panel->bEnabled);
  // Developer mode enables the panel, which was static and disabled, and makes it non-static.
  // Switching on twice and then off once still restores its own flags.
  Run("hge.set_developer_mode(true) hge.set_developer_mode(true)");
  EXPECT_TRUE(IsDeveloperMode());
  EXPECT_TRUE(panel->bEnabled);
  EXPECT_FALSE(panel->bStatic);
  Run("hge.set_developer_mode(false)");
  EXPECT_FALSE(IsDeveloperMode());
  EXPECT_FALSE(panel->bEnabled);
  EXPECT_TRUE(panel->bStatic);
  // Kid's flags, set before developer mode, come back as they were.
  EXPECT_TRUE(kid->bEnabled);
  EXPECT_FALSE(kid->bStatic);
  // Off without on first leaves the flags alone.
  Run("hge.set_developer_mode(false)");
  EXPECT_TRUE(kid->bEnabled);
  EXPECT_TRUE(panel->bStatic);
}

}  // namespace
