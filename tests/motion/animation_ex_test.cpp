// AnimationEx: loading and its refusals, sequences switched by the script when
// one ends and when a listened event arrives, and its registrations.
#include <gtest/gtest.h>

#include "lua/current_screen_lookup.h"
#include "entities/animation_ex.h"
#include "motion/motion_fixture.h"

namespace {

// The screen name the installed lookup reports; tests switch it to "elsewhere" so that
// check_location events are dropped, and it is a static that outlives each test.
std::string g_currentScreen = "main";
// The lookup calls this on each event, so a change to g_currentScreen between two dispatches is
// seen by the next one.
std::string CurrentScreenForTest() { return g_currentScreen; }

// Each test gets two resource animations: "walk", which stops at its end, and "idle", which loops
// and so never ends by itself.
class AnimationExTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    AddAnimation("walk", false);
    AddAnimation("idle", true);
    CurrentScreenLookup lookup;
    lookup.screenId = &CurrentScreenForTest;
    // The lookup stays installed while the test runs, so AnimationEx can compare the current
    // screen with the one given at load.
    SetCurrentScreenLookup(lookup);
    // Reset here because the static keeps whatever the previous test left in it.
    g_currentScreen = "main";
  }
  void TearDown() override {
    // An empty lookup is put back so that later fixtures never call this file's function.
    SetCurrentScreenLookup(CurrentScreenLookup());
    MotionTest::TearDown();
  }

  // Loads with screen "main", which matches what the lookup reports by default. The table is
  // popped afterwards, so the load must leave it on top.
  std::unique_ptr<AnimationEx> Load(const std::string& table) {
    auto animation = std::make_unique<AnimationEx>();
    Push(table);
    animation->LoadFromLuaTable(L, "main");
    lua_pop(L, 1);
    return animation;
  }
  // A refused load must still leave exactly the pushed table on the stack, so a failing load is
  // shown to pop whatever it pushed before throwing.
  std::string LoadError(const std::string& table) {
    AnimationEx animation;
    Push(table);
    const std::string text = CrushText([&] { animation.LoadFromLuaTable(L, "main"); });
    EXPECT_EQ(lua_gettop(L), 1) << table;
    lua_pop(L, 1);
    return text;
  }
  // Updates until the current sequence stops by itself (or 50 frames).
  void PlayOut(AnimationEx& animation) {
    // The 50-frame cap keeps a looping sequence, which never stops, from hanging the test.
    for (int i = 0; i < 50 && animation.IsPlaying(); ++i) animation.Update(0.1f);
  }
};

// Ends of a sequence are handed to the global next_sequence, and KNOCK goes to on_knock only while
// the current screen is the one given at load. Play starts "walk", the first sequence listed.
const char* const kWalker = R"({
  name = "walker", on_finish_sequence = "next_sequence",
  on_event = { event_names = { "KNOCK" }, handler = "on_knock", check_location = true },
  sequences = { { name = "walk", hge_anim = "walk" }, { name = "idle", hge_anim = "idle" } },
})";

TEST_F(AnimationExTest, RefusesBrokenTables) {
  const struct {
    const char* table;
    const char* error;
  } cases[] = {
      {"{ sequences = { { name = 'a', hge_anim = 'walk' } } }", "anim_ex don't have 'name' tag"},
      {"{ name = 'x', on_event = { handler = 'h' } }", "can't find 'event_names' element."},
      {"{ name = 'x', on_event = 'KNOCK' }", "'on_event' of anim_ex name: 'x' is not a table."},
      {"{ name = 'x', on_event = { event_names = { {} } } }", "Nil value occure"},
      {"{ name = 'x', sequences = { 'walk' } }", "error in sequence in anim_ex name: 'x'."},
      {"{ name = 'x', sequences = { { hge_anim = 'walk' } } }",
       "no 'name' tag in anim_ex sequence."},
      {"{ name = 'x', sequences = { { name = 'a', hge_anim = 'nothing' } } }",
       "anim_ex with name: 'x' don't have 'hge_anim'"},
      {"{ name = 'x' }", "anim_ex with name: 'x' has no sequences"},
      {"{ name = 'x', sequences = {} }", "anim_ex with name: 'x' has no sequences"},
  };
  // Both a missing sequences table and an empty one give the same text; an entry {} in event_names
  // gives only the general nil error.
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.table), c.error) << c.table;
}

TEST_F(AnimationExTest, LoadsIdleAndPlaysTheFirstSequenceOnPlay) {
  auto animation = Load(kWalker);
  EXPECT_EQ(animation->GetId(), "walker");
  EXPECT_EQ(animation->GetState(), AnimationEx::kIdle);
  animation->Render(0.0f, 0.0f, 0.0f, 1.0f);  // idle draws nothing
  EXPECT_TRUE(engine.quads.empty());
  animation->Play();
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(animation->GetCurrentSequenceName(), "walk");
  animation->Render(10.0f, 20.0f, 0.0f, 1.0f);
  EXPECT_EQ(engine.quads.size(), 1u);
  // The sequences are own copies: the resource is left alone.
  EXPECT_NE(animation->GetCurrentAnimation(), lookup.GetAnimation("walk").get());
}

TEST_F(AnimationExTest, TheScriptChoosesTheNextSequenceWhenOneEnds) {
  Run("function next_sequence(id, name) note('ended', id, name); "
      "if name == 'walk' then return 'idle' end return 'stop' end");
  auto animation = Load(kWalker);
  animation->Play();
  PlayOut(*animation);
  EXPECT_EQ(TakeCalls(), Calls{"ended walker walk"});
  EXPECT_EQ(animation->GetCurrentSequenceName(), "idle");
  // A switched-to sequence starts from its first frame.
  EXPECT_EQ(animation->GetFrame(), 0);
  // A looping sequence never ends, so the script is not asked again.
  for (int i = 0; i < 30; ++i) animation->Update(0.1f);
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(TakeCalls(), Calls{});
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(AnimationExTest, WithoutFinishFunctionTheLastFrameStays) {
  auto animation = Load("{ name = 'x', sequences = { { name = 'walk', hge_anim = 'walk' } } }");
  animation->Play();
  PlayOut(*animation);
  EXPECT_FALSE(animation->IsPlaying());
  // With no handler the state stays kPlaying even though nothing moves: walk rests on its last
  // frame.
  EXPECT_EQ(animation->GetState(), AnimationEx::kPlaying);
  EXPECT_EQ(animation->GetFrame(), 3);
}

TEST_F(AnimationExTest, EventsPauseAndSwitchOnlyOnItsOwnScreen) {
  // The handler returns the global reply, so each dispatch below picks its sequence by changing
  // reply alone.
  Run("reply = 'pause'; function on_knock(name, sender) note('knock', name, sender); "
      "return reply end");
  auto animation = Load(kWalker);
  animation->Play();
  animation->Update(0.1f);
  animation->Update(0.1f);
  // Taken after two updates so that the paused Update(1.0f) can be seen to keep the frame.
  const int frame = animation->GetFrame();

  DispatchProgramEvent("KNOCK", "door");
  EXPECT_EQ(TakeCalls(), Calls{"knock KNOCK door"});
  EXPECT_EQ(animation->GetState(), AnimationEx::kPaused);
  animation->Update(1.0f);
  EXPECT_EQ(animation->GetFrame(), frame);
  // Clears earlier quads so that only the paused render is counted.
  engine.ClearRecords();
  animation->Render(0.0f, 0.0f, 0.0f, 1.0f);  // paused stays visible
  EXPECT_EQ(engine.quads.size(), 1u);

  Run("reply = 'idle'");
  // The lookup now answers "elsewhere", which differs from "main" given at load, so the handler is
  // not called.
  g_currentScreen = "elsewhere";  // checked location: ignored on another screen
  DispatchProgramEvent("KNOCK", "door");
  EXPECT_EQ(TakeCalls(), Calls{});
  g_currentScreen = "main";
  DispatchProgramEvent("KNOCK", "door");
  EXPECT_EQ(animation->GetState(), AnimationEx::kPlaying);
  EXPECT_EQ(animation->GetCurrentSequenceName(), "idle");

  // Unknown replies keep the current sequence usable.
  Run("reply = 'fly'");
  EXPECT_EQ(CrushText([&] { DispatchProgramEvent("KNOCK", "door"); }),
            "can't find sequence with name 'fly'.");
  EXPECT_EQ(animation->GetCurrentSequenceName(), "idle");
  // After the refused switch the current sequence still updates.
  animation->Update(0.1f);
  // OnEvent itself refuses an event type the table does not listen to.
  EXPECT_EQ(CrushText([&] { animation->OnEvent(Event("OTHER", "", 0)); }),
            "OnEvent call with error event type: OTHER");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(AnimationExTest, ScriptFailuresAreReportedAndLeaveTheStackAlone) {
  auto animation = Load(kWalker);
  animation->Play();
  // No such function yet.
  EXPECT_EQ(CrushText([&] { PlayOut(*animation); }),
            "can't find global function by name: next_sequence (given as on_finish_sequence of "
            "animation_ex walker on screen main)");
  // Play restarts walk, so each PlayOut reaches the end of the sequence again.
  animation->Play();
  Run("function next_sequence() error('broken', 0) end");
  EXPECT_EQ(CrushText([&] { PlayOut(*animation); }),
            "error running function next_sequence: broken");
  animation->Play();
  // A reply that is not a sequence name cannot be switched to, and the error names the id, the
  // handler and the ended sequence.
  Run("function next_sequence() return {} end");
  EXPECT_EQ(CrushText([&] { PlayOut(*animation); }),
            "can't switch animation_ex: id = walker handler = next_sequence finish sequence "
            "name = walk");
  Run("function on_knock() return nil end");
  EXPECT_EQ(CrushText([&] { DispatchProgramEvent("KNOCK"); }), "Nil value occure");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(AnimationExTest, LeavesTheEventBusWhenDestroyed) {
  Run("function on_knock() note('knock') return 'stop' end");
  auto animation = Load(kWalker);
  // Destroying the animation takes it off the bus, so the handler is never called.
  animation.reset();
  DispatchProgramEvent("KNOCK");
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(AnimationExTest, HotSpotsAndBoundingBox) {
  auto animation = Load(kWalker);
  // Set before SelectSequence and still reported after it, so the hot spot carries over to the new
  // sequence.
  animation->SetHotSpot(hgeVector(4.0f, 6.0f));
  animation->SelectSequence("idle");
  EXPECT_EQ(animation->GetHotSpot(), hgeVector(4.0f, 6.0f));
  const hgeRect box = animation->GetBoundingBox(100.0f, 50.0f);
  // Box at (100, 50) with hot spot (4, 6): x1 = 100 - 4 = 96 and y1 = 50 - 6 = 44. x2 = 112 and y2
  // = 60 show that an idle frame spans 16 by 16.
  EXPECT_FLOAT_EQ(box.x1, 96.0f);
  EXPECT_FLOAT_EQ(box.y1, 44.0f);
  EXPECT_FLOAT_EQ(box.x2, 112.0f);
  EXPECT_FLOAT_EQ(box.y2, 60.0f);
}

}  // namespace
