// hge.schedule: whose screen a call belongs to, and what a call that finds
// no function says.
#include <string>
#include <vector>

#include "framework/scene_works.h"
#include "managers/schedule_event_manager.h"
#include "script_fixture.h"
#include "support/crush_text.h"

namespace {

class SchedulingFunctions : public ScriptTest {
 protected:
  ScheduleEventManager& Schedule() { return *GetProgramServices().schedule; }
};

}  // namespace

// A call scheduled while no screen is current, with a change running to the
// next episode's screen (known by its id alone until the change loads it),
// belongs to that id: it waits while no screen is current and while another
// one is, and fires once the screen built under the id is current.
TEST_F(SchedulingFunctions, ACallScheduledForTheNextEpisodesScreenFiresThere) {
  MakeCurrent("plain");
  AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
  ASSERT_EQ(run("next_episode = { { 'loc1', 'location' } }\n"
                "function test_fired() calls[#calls + 1] = 'fired ' .. hge.get_current_screen_id() end"),
            "");
  AGameWindow::ChangeScreen("loc1", false, "");
  AGameWindow::DeleteScreenById("plain");
  ASSERT_FALSE(AGameWindow::GetScreenById("loc1"));
  EXPECT_EQ(eval("hge.schedule(0, 'test_fired')"), "1");
  LuaCalls();
  Schedule().Update(0.1f);
  EXPECT_EQ(LuaCalls(), std::vector<std::string>{}) << "not while no screen is current";
  AGameWindow::SetCurrentScreen(Register("sel"));
  Schedule().Update(0.1f);
  EXPECT_EQ(LuaCalls(), std::vector<std::string>{}) << "not on another screen";
  AGameWindow::SetCurrentScreen(nullptr);
  // The change's works, to its end: the screen's update runs the schedule.
  for (int frame = 0; frame < 20; ++frame) AGameWindow::RunSceneWork(0.25f);
  ASSERT_TRUE(AGameWindow::GetCurrentScreen());
  EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "loc1");
  EXPECT_EQ(LuaCalls(), (std::vector<std::string>{"load loc1", "fired loc1"}));
  EXPECT_EQ(Schedule().Count(), 0u);
}

// The name is taken as it is given (the function may be defined later);
// when the call is due and no function has it, the error says which call
// took the name and from which line of which script.
TEST_F(SchedulingFunctions, ACallNoFunctionAnswersNamesWhereItWasScheduled) {
  MakeCurrent("plain");
  const std::string chunk = "\nfunction Test_Later()\n  hge.schedule(0, 0)\nend\nTest_Later()\n";
  ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "@assets/data/scripts/test_menu.lua"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
  EXPECT_EQ(WithoutLineNumbers(CrushWholeText([&] { Schedule().Update(0.1f); })),
            "src\\schedule_event_manager.cpp(N):can't find global function by name:0 (given to "
            "hge.schedule at assets/data/scripts/test_menu.lua:3)\n");
}
