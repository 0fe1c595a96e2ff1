// Errors of "hge" functions reach Lua on the state that called the function,
// through the one boundary: inside a coroutine they end that coroutine and
// nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/program_services.h"
#include "managers/schedule_event_manager.h"
#include "script_fixture.h"
#include "support/crush_text.h"

namespace {

const char* const kMiss =
    "can't find control with id:'nope and type: AControl'. on screen: 'plain'.' in "
    "hge.control_get_visible";

class LuaBoundaryTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    MakeCurrent("plain");
    baseline = lua_gettop(L);
  }
  void TearDown() override {
    EXPECT_EQ(lua_gettop(L), baseline) << "the main state's stack moved";
    ScriptTest::TearDown();
  }
  int baseline = 0;
};

}  // namespace

TEST_F(LuaBoundaryTest, AControlLookupMissInsideACoroutineEndsOnlyThatCoroutine) {
  // Rounds: a state hurt by the first miss shows it on the later ones.
  for (int round = 0; round < 4; ++round) {
    ASSERT_EQ(run(R"(
      co = coroutine.create(function() return hge.control_get_visible('nope') end)
      resumed, message = coroutine.resume(co)
      status = coroutine.status(co))"),
              "");
    EXPECT_EQ(eval("resumed"), "false");
    EXPECT_EQ(eval("message"), kMiss);
    EXPECT_EQ(eval("status"), "dead");
  }
  // A coroutine that catches the miss itself goes on and finishes.
  ASSERT_EQ(run(R"(
    co = coroutine.create(function()
      local ok, message = pcall(hge.control_get_visible, 'nope')
      coroutine.yield(ok, message)
      return 'after'
    end)
    first = { coroutine.resume(co) }
    second = { coroutine.resume(co) })"),
            "");
  EXPECT_EQ(eval("table.concat({ tostring(first[1]), tostring(first[2]), first[3] }, '|')"),
            std::string("true|false|") + kMiss);
  EXPECT_EQ(eval("second[1] and second[2]"), "after");
  EXPECT_EQ(eval("coroutine.status(co)"), "dead");
}

TEST_F(LuaBoundaryTest, APcallAroundACoroutineWithAMissReturnsNormally) {
  for (int round = 0; round < 10; ++round) {
    ASSERT_EQ(run(R"(
      results = { pcall(function()
        local co = coroutine.create(function() return hge.control_get_visible('nope') end)
        local resumed, message = coroutine.resume(co)
        return 'done', resumed, message
      end) })"),
              "");
    EXPECT_EQ(eval("table.concat({ tostring(results[1]), results[2], tostring(results[3]), "
                   "results[4] }, '|')"),
              std::string("true|done|false|") + kMiss);
    EXPECT_EQ(eval("#results"), "4");
  }
  // The same miss outside any coroutine, caught by pcall.
  ASSERT_EQ(run("ok, message = pcall(hge.control_get_visible, 'nope')"), "");
  EXPECT_EQ(eval("ok"), "false");
  EXPECT_EQ(eval("message"), kMiss);
}

TEST_F(LuaBoundaryTest, AScheduledCallbackWithACoroutineMissRunsToItsEnd) {
  ASSERT_EQ(run(R"(
    function with_coroutine()
      local co = coroutine.create(function() return hge.control_get_visible('nope') end)
      got = { coroutine.resume(co) }
      finished = true
    end
    function plain_miss() hge.control_get_visible('nope') end)"),
            "");
  for (int round = 0; round < 3; ++round) {
    ScheduleEvent event(0.0f, "with_coroutine");
    script.Schedule()->Schedule(event);
    script.Schedule()->Update(0.1f);
    EXPECT_EQ(eval("finished"), "true");
    EXPECT_EQ(eval("tostring(got[1]) .. '|' .. got[2]"), std::string("false|") + kMiss);
    ASSERT_EQ(run("finished = nil"), "");
  }
  // Without a coroutine the miss ends the callback: a Lua error, named as
  // every Lua error of a callback is.
  ScheduleEvent miss(0.0f, "plain_miss");
  script.Schedule()->Schedule(miss);
  EXPECT_EQ(CrushWhole([this] { script.Schedule()->Update(0.1f); }),
            std::string("src\\lua_support.cpp(N):lua panic function: ") + kMiss +
                ". in schedule event manager with callback = plain_miss\n");
}
