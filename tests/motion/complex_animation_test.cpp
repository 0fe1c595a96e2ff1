// ComplexAnimation: the script's first choice, stages over time, successors,
// select events, and the Lua stack left as it was.
#include <gtest/gtest.h>

#include "core/program_services.h"
#include "effects/complex_animation.h"
#include "motion/motion_fixture.h"
#include "support/crush_text.h"
#include "screens/screen_doubles.h"

namespace {

// Intro has three stages, at 0, 0 and 1.0 s, and hands over to loop when the last one has fired.
// Loop has a single stage at 0.5 s, no successor, and can be selected by DOOR_OPENED.
const char* const kTwoAnimations = R"({
  id = "cx",
  animations = {
    { id = "intro", next_animation = "loop",
      stages = { { start_time = 0, callback = "stage" }, { start_time = 0, callback = "stage" },
                 { start_time = 1.0, callback = "stage" } } },
    { id = "loop", select_event = "DOOR_OPENED",
      stages = { { start_time = 0.5, callback = "stage" } } },
  }
})";

class ComplexAnimationTest : public MotionTest {
 protected:
  std::unique_ptr<ComplexAnimation> Load(const std::string& table) {
    auto animation = std::make_unique<ComplexAnimation>();
    Push(table);
    const int top = lua_gettop(L);
    // The load must leave the stack height as it found it; the check is made before the table is
    // popped.
    animation->LoadFromLuaTable(L, &screen);
    EXPECT_EQ(lua_gettop(L), top);
    lua_pop(L, 1);
    return animation;
  }

  // Its name "main" is the first word after get and set in the recorded calls.
  StubScreen screen{"main"};
};

TEST_F(ComplexAnimationTest, WithoutAnimationsItNeverAsksNorRuns) {
  // With no animations, loading asks the script nothing, and Reset and Update run nothing.
  auto animation = Load(R"({ id = "empty" })");
  animation->Reset();
  animation->Update(5.0f);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->GetState(), ComplexAnimation::kIdle);
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(ComplexAnimationTest, StagesFireOnePerFrameThenTheSuccessorWaitsForReset) {
  auto animation = Load(kTwoAnimations);
  // An empty choice starts the first animation, which waits for a reset.
  EXPECT_EQ(TakeCalls(), (Calls{"get main cx", "set main cx intro"}));
  EXPECT_EQ(animation->GetState(), ComplexAnimation::kSelected);
  // Before a Reset, time passes without firing any stage.
  animation->Update(2.0f);
  EXPECT_EQ(TakeCalls(), Calls{});

  animation->Reset();  // the first stage at 0 fires in the same call
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(TakeCalls(), Calls{"stage intro"});
  // At most one stage fires per call, so the second stage at 0 waits for this zero-length frame.
  animation->Update(0.0f);  // the second stage at 0 on the next frame
  EXPECT_EQ(TakeCalls(), Calls{"stage intro"});
  animation->Update(0.9f);
  EXPECT_EQ(TakeCalls(), Calls{});
  // The elapsed time is 0.9 + 0.2 = 1.1 s, which reaches the 1.0 s stage; once the last stage has
  // fired, loop is selected and again waits for a Reset.
  animation->Update(0.2f);  // the last stage selects the successor
  EXPECT_EQ(TakeCalls(), (Calls{"stage intro", "set main cx loop"}));
  EXPECT_EQ(animation->GetState(), ComplexAnimation::kSelected);
  EXPECT_EQ(animation->GetCurrentAnimationName(), "loop");

  animation->Reset();
  animation->Update(0.6f);
  // No next animation: the time line ends and the script is told so.
  EXPECT_EQ(TakeCalls(), (Calls{"stage loop", "set main cx no_next_animation_id"}));
  EXPECT_EQ(animation->GetState(), ComplexAnimation::kIdle);
  // An ended time line stays idle through later resets.
  animation->Reset();
  animation->Update(1.0f);
  EXPECT_EQ(TakeCalls(), Calls{});
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ComplexAnimationTest, SelectEventSelectsWhileRunningAndRegistersOnce) {
  // The script's stored choice is "intro", so loading starts there instead of asking for the first
  // animation.
  Run("screen_animation = 'intro'");
  auto animation = Load(kTwoAnimations);
  // A second load of the same object must not double its registration.
  Push(kTwoAnimations);
  animation->LoadFromLuaTable(L, &screen);
  lua_pop(L, 1);
  animation->Reset();
  TakeCalls();

  DispatchProgramEvent("DOOR_OPENED");
  // One set call for the event proves the second load did not register the object twice.
  EXPECT_EQ(TakeCalls(), Calls{"set main cx loop"});
  EXPECT_EQ(animation->GetState(), ComplexAnimation::kSelected);
  // A selection made by an event also waits for a Reset before its stages run.
  animation->Update(1.0f);
  EXPECT_EQ(TakeCalls(), Calls{});

  animation.reset();  // unregistered: the event reaches nobody
  DispatchProgramEvent("DOOR_OPENED");
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(ComplexAnimationTest, UnknownAnimationIsRefusedWithItsName) {
  Run("screen_animation = 'missing'");
  auto animation = std::make_unique<ComplexAnimation>();
  Push(kTwoAnimations);
  // Caught by hand to compare the whole exception text, file position included.
  try {
    animation->LoadFromLuaTable(L, &screen);
    FAIL() << "no error";
  } catch (const crush_exception& e) {
    EXPECT_EQ(e.text(),
              "src\\effects\\complex_animation.cpp(180):can't find complex animation by id "
              "'missing'\n");
  }
  // The failing load leaves the pushed table on the stack.
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(ComplexAnimationTest, EmptyStagesAndEmptyCallbacksMoveOn) {
  auto animation = Load(R"({ id = "cx", animations = {
      { id = "a", next_animation = "b" },
      { id = "b", stages = { { start_time = 0 }, { start_time = 0, callback = "stage" } } } } })");
  // With no stages, "a" moves straight on to "b" within the same Reset.
  animation->Reset();  // "a" has nothing to wait for
  EXPECT_EQ(TakeCalls(), (Calls{"get main cx", "set main cx a", "set main cx b"}));
  animation->Reset();
  // A stage without a callback still takes its frame: Reset fires the empty one, and this Update
  // fires "stage b" and ends the time line.
  animation->Update(0.0f);
  EXPECT_EQ(TakeCalls(), (Calls{"stage b", "set main cx no_next_animation_id"}));
}

// A stage's callback is taken by name; where no function has it as the
// stage comes, the error says which stage of which table gave it.
TEST_F(ComplexAnimationTest, AStageCallbackNoFunctionHasNamesTheStageThatGaveIt) {
  auto animation = Load(R"({ id = "cx", animations = {
      { id = "a", stages = { { start_time = 0, callback = "stage" },
                             { start_time = 0, callback = "Missing" } } } } })");
  // Reset fires stage 1; the Update then reaches stage 2, whose callback does not exist.
  animation->Reset();
  EXPECT_EQ(WithoutLineNumbers(CrushWholeText([&] { animation->Update(0.0f); })),
            "src\\lua_support.cpp(N):Can't find Lua function:'Missing'. (given as callback of stage 2 "
            "of animation a in complex animation cx on screen main)\n");
  EXPECT_EQ(lua_gettop(L), 0);
}

// Tables written with keys load every value: integer keys ascending, then
// string keys in byte order.
TEST_F(ComplexAnimationTest, KeyedAnimationsAndStagesLoadInKeyOrder) {
  Run("function s1() note('s1') end function s2() note('s2') end function s3() note('s3') end");
  // The load order gives animations first, second, last, and stages s1, s2 (key 2), s2 (key a), s3
  // (key b).
  auto animation = Load(R"({ id = "cx", animations = {
      zeta = { id = "last" },
      [2] = { id = "second", next_animation = "last" },
      [1] = { id = "first", next_animation = "second", stages = {
          b = { start_time = 0, callback = "s3" },
          [2] = { start_time = 0, callback = "s2" },
          a = { start_time = 0, callback = "s2" },
          [1] = { start_time = 0, callback = "s1" } } } } })");
  EXPECT_EQ(TakeCalls(), (Calls{"get main cx", "set main cx first"}));
  animation->Reset();
  // Reset fires s1 and the three updates fire the other three stages, one each; after the last
  // stage "second" is selected.
  for (int i = 0; i < 3; ++i) animation->Update(0.0f);
  EXPECT_EQ(TakeCalls(), (Calls{"s1", "s2", "s2", "s3", "set main cx second"}));
  EXPECT_EQ(lua_gettop(L), 0);
}

// Lets a Lua callback reset the animation whose pointer was stored as the closure's only upvalue;
// it returns no values to Lua.
int ResetFromLua(lua_State* L) {
  static_cast<ComplexAnimation*>(lua_touserdata(L, lua_upvalueindex(1)))->Reset();
  return 0;
}

TEST_F(ComplexAnimationTest, StageCallbackMayResetTheTimeLine) {
  auto animation = Load(R"({ id = "cx", animations = { { id = "a", stages = {
      { start_time = 0, callback = "reset_once" }, { start_time = 0, callback = "stage" } } } } })");
  lua_pushlightuserdata(L, animation.get());
  // Wrapped in lua_guarded, then registered as the global test_reset that reset_once calls.
  lua_pushcclosure(L, &lua_guarded<ResetFromLua>, 1);
  lua_setglobal(L, "test_reset");
  Run("resets = 0; function reset_once() resets = resets + 1; note('reset'); "
      "if resets == 1 then test_reset() end end");
  // Drops the get and set calls made by the load.
  TakeCalls();

  // Reset fires reset_once, which resets again; the nested Reset fires stage 1 once more, and then
  // resets is 2. That gives two notes.
  animation->Reset();
  EXPECT_EQ(TakeCalls(), (Calls{"reset", "reset"}));
  // The nested Reset already fired stage 1, so these frames fire stage 2 and then end the time
  // line.
  animation->Update(0.0f);
  animation->Update(0.0f);
  EXPECT_EQ(TakeCalls(), (Calls{"stage a", "set main cx no_next_animation_id"}));
}

TEST_F(ComplexAnimationTest, TheScreenBuildsThemThroughItsServices) {
  InstallComplexAnimations();
  Push(kTwoAnimations);
  std::shared_ptr<IScreenComplexAnimation> built =
      GetProgramServices().screens.makeComplexAnimation(L, &screen);
  lua_pop(L, 1);
  // Cleared so that later tests do not build through this factory.
  GetProgramServices().screens.makeComplexAnimation = nullptr;
  built->Reset();
  EXPECT_TRUE(built->IsPlaying());
  // The get and set calls come from the build, which was not drained, and the stage from the
  // Reset.
  EXPECT_EQ(TakeCalls(), (Calls{"get main cx", "set main cx intro", "stage intro"}));
}

}  // namespace
