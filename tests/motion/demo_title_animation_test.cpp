// The demo main menu's title animation, run from the demo's own scripts.
#include <gtest/gtest.h>

#include "effects/complex_animation.h"
#include "motion/motion_fixture.h"
#include "screens/screen_doubles.h"

namespace {

class DemoTitleAnimationTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // The demo's scripts run in this order from the source tree, and they define g_main_screen and
    // the state the checks read.
    for (const char* file : {"system/g_user_data.lua", "screen_main.lua"}) {
      const std::string path =
          std::string(HARROWMERE_SOURCE_DIR) + "/demo/assets/data/scripts/" + file;
      // A failing file stops the setup and shows the Lua error message left on the stack.
      ASSERT_EQ(luaL_dofile(L, path.c_str()), 0) << lua_tostring(L, -1);
    }
  }

  // Uses the first entry of g_main_screen.complex_animations and pops the three values pushed to
  // reach it.
  std::unique_ptr<ComplexAnimation> LoadTitle() {
    auto title = std::make_unique<ComplexAnimation>();
    lua_getglobal(L, "g_main_screen");
    lua_getfield(L, -1, "complex_animations");
    lua_rawgeti(L, -1, 1);
    title->LoadFromLuaTable(L, &screen);
    lua_pop(L, 3);
    return title;
  }
  // Evaluates tostring of the expression, so booleans and numbers are compared as text.
  std::string Text(const std::string& expression) {
    Push("tostring(" + expression + ")");
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  // Named like the demo screen, so the script stores its choice under 'g_main_screen/title'.
  StubScreen screen{"g_main_screen"};
};

TEST_F(DemoTitleAnimationTest, GreetsShinesLeavesAndRemembersItsPlace) {
  auto title = LoadTitle();
  title->Reset();
  EXPECT_EQ(Text("main_screen_title.shown"), "true");
  title->Update(1.5f);
  EXPECT_EQ(Text("main_screen_title.shines"), "1");
  EXPECT_EQ(Text("g_user_data.screen_animations['g_main_screen/title']"), "shining");
  title->Reset();  // what the scheduled play does
  title->Update(4.0f);
  EXPECT_EQ(Text("main_screen_title.shines"), "2");

  // After this event the next Reset plays the leaving part, and the time line ends idle.
  DispatchProgramEvent("MAIN_MENU_PLAY");
  title->Reset();
  EXPECT_EQ(Text("main_screen_title.left"), "true");
  EXPECT_EQ(title->GetState(), ComplexAnimation::kIdle);
  title.reset();

  // Back on the screen, the ended time line stays ended.
  title = LoadTitle();
  // The reloaded title sees the stored choice and does not start again.
  title->Reset();
  EXPECT_FALSE(title->IsPlaying());
  EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
