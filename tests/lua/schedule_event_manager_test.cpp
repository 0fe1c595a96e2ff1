#include <gmock/gmock.h>

#include "core/program_services.h"
#include "lua/current_screen_lookup.h"
#include "lua_fixture.h"
#include "managers/schedule_event_manager.h"

namespace {

std::string g_screen;
std::string CurrentScreenId() { return g_screen; }

class ScheduleTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    g_screen = "location";
    CurrentScreenLookup lookup;
    lookup.screenId = CurrentScreenId;
    SetCurrentScreenLookup(lookup);
    manager = script.Schedule();
    manager->CancelAll();
    Run("calls = {} "
        "function rec(...) local t = {} for i = 1, select('#', ...) do "
        "t[#t + 1] = type((select(i, ...))) .. ':' .. tostring((select(i, ...))) end "
        "calls[#calls + 1] = table.concat(t, ',') end "
        "function a() rec('a') end function b() rec('b') end function c() rec('c') end");
  }
  void TearDown() override {
    manager->CancelAll();
    SetCurrentScreenLookup(CurrentScreenLookup());
    EXPECT_EQ(lua_gettop(L), 0);
    LuaTest::TearDown();
  }
  std::string Calls() {
    Push("table.concat(calls, ' ')");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    Run("calls = {}");
    return text;
  }
  int Schedule(float delay, const std::string& function) {
    ScheduleEvent event(delay, function);
    return manager->Schedule(event);
  }
  ScheduleEventManager* manager = nullptr;
};

}  // namespace

TEST_F(ScheduleTest, CountsDownOnlyOnTheOwningScreenAndFiresInIdOrder) {
  const int first = Schedule(0.5f, "b");
  const int second = Schedule(0.3f, "a");
  EXPECT_EQ(second, first + 1);
  g_screen = "menu";
  Schedule(0.0f, "c");
  manager->Update(1.0f);  // only "c" belongs to menu
  EXPECT_EQ(Calls(), "string:c");
  g_screen = "location";
  manager->Update(0.4f);
  EXPECT_EQ(Calls(), "string:a");
  manager->Update(0.1f);
  EXPECT_EQ(Calls(), "string:b");
  EXPECT_EQ(manager->Count(), 0u);

  Schedule(1.0f, "b");
  Schedule(1.0f, "a");
  manager->Update(1.0f);
  EXPECT_EQ(Calls(), "string:b string:a");
}

TEST_F(ScheduleTest, ZeroDelayFiresOnTheNextUpdate) {
  Schedule(0.0f, "a");
  EXPECT_EQ(Calls(), "");
  manager->Update(0.0f);
  EXPECT_EQ(Calls(), "string:a");
}

TEST_F(ScheduleTest, CancelByIdByFunctionAndAll) {
  const int id = Schedule(0.1f, "a");
  Schedule(0.1f, "a");
  Schedule(0.1f, "b");
  g_screen = "menu";
  Schedule(0.1f, "a");
  manager->Cancel(id);
  manager->Cancel(id + 100);
  EXPECT_EQ(manager->Count(), 3u);
  manager->CancelByFunction("a");  // on every screen
  EXPECT_EQ(manager->Count(), 1u);
  manager->CancelAll();
  EXPECT_EQ(manager->Count(), 0u);
}

TEST_F(ScheduleTest, CollidingHashesAreStillDifferentNames) {
  Run("function abcde() rec('abcde') end function ebcda() rec('ebcda') end");
  Schedule(0.1f, "abcde");
  Schedule(0.1f, "ebcda");
  manager->CancelByFunction("abcde");
  EXPECT_EQ(manager->Count(), 1u);
  g_screen = "abcde";
  Schedule(0.1f, "ebcda");
  g_screen = "ebcda";  // same hash as "abcde"
  manager->Update(1.0f);
  EXPECT_EQ(Calls(), "");
  g_screen = "location";
  manager->Update(1.0f);
  EXPECT_EQ(Calls(), "string:ebcda");
}

TEST_F(ScheduleTest, ScriptFunctionsScheduleWithParametersAndCancel) {
  Push("hge.schedule(1500, 'rec', 1, 'text', true, '42')");
  const int id = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  Push("hge.schedule(10, 'a')");
  EXPECT_EQ(lua_tointeger(L, -1), id + 1);
  lua_pop(L, 1);
  manager->Update(1.0f);
  EXPECT_EQ(Calls(), "string:a");
  manager->Update(0.5f);
  EXPECT_EQ(Calls(), "number:1,string:text,boolean:true,number:42");

  Run("hge.schedule(10, 'a') hge.schedule(10, 'a') local id = hge.schedule(10, 'b') "
      "hge.schedule(10, 'c') hge.cancel('a') hge.cancel(id)");
  manager->Update(1.0f);
  EXPECT_EQ(Calls(), "string:c");
  Run("hge.schedule(10, 'a') hge.cancel_all()");
  EXPECT_EQ(manager->Count(), 0u);

  Run("ok, message = pcall(hge.schedule, 10, 'a', {})");
  Push("message");
  EXPECT_THAT(lua_tostring(L, -1),
              ::testing::HasSubstr("params for schedule function 'a'  got unknown type param..."));
  lua_pop(L, 1);
  Run("ok, message = pcall(hge.schedule, 10, nil)");
  Push("message");
  EXPECT_THAT(lua_tostring(L, -1), ::testing::MatchesRegex("schedule\\([0-9]+\\):Nil value occure\n"));
  lua_pop(L, 1);
  EXPECT_EQ(manager->Count(), 0u);
}

TEST_F(ScheduleTest, CallbacksMayScheduleAndCancel) {
  Run("function again() rec('again') hge.schedule(0, 'again') end "
      "function stopper() rec('stopper') hge.cancel('b') end");
  Schedule(0.0f, "stopper");
  Schedule(0.0f, "b");
  Schedule(0.0f, "again");
  manager->Update(0.1f);
  EXPECT_EQ(Calls(), "string:stopper string:again");
  EXPECT_EQ(manager->Count(), 1u);
  manager->Update(0.1f);
  EXPECT_EQ(Calls(), "string:again");
}

TEST_F(ScheduleTest, FailuresOfACallback) {
  Schedule(0.0f, "undefined_function");
  EXPECT_THAT(CrushText([this] { manager->Update(0.1f); }),
              ::testing::StartsWith("can't find global function by name:undefined_function"));
  EXPECT_EQ(manager->Count(), 0u);

  Run("function broken() error('scheduled failure', 0) end");
  Schedule(0.0f, "broken");
  EXPECT_EQ(CrushWhole([this] { manager->Update(0.1f); }),
            "src\\lua_support.cpp(N):lua panic function: scheduled failure. in schedule event "
            "manager with callback = broken\n");
  EXPECT_EQ(lua_gettop(L), 0);
  // A failing native call ends with its own message, not a panic round it,
  // and names the callback as the panic does.
  Run("function bad_call() hge.schedule(0, 'x', {}) end");
  Schedule(0.0f, "bad_call");
  EXPECT_EQ(CrushWhole([this] { manager->Update(0.1f); }),
            "src\\lua_support(N):params for schedule function 'x'  got unknown type param...."
            " in schedule event manager with callback = bad_call\n");
  EXPECT_EQ(lua_gettop(L), 0);
  Run("function bad_argument() hge.schedule(0, nil) end");
  Schedule(0.0f, "bad_argument");
  EXPECT_EQ(CrushWhole([this] { manager->Update(0.1f); }),
            "schedule(N):Nil value occure. in schedule event manager with callback = "
            "bad_argument\n");
  EXPECT_EQ(lua_gettop(L), 0);
  // An error value that is no text names the callback too; a text with a
  // zero byte is shown whole.
  Run("function table_error() error({}) end "
      "function zero_byte() error('before\\0after', 0) end");
  Schedule(0.0f, "table_error");
  EXPECT_EQ(CrushWhole([this] { manager->Update(0.1f); }),
            "src\\lua_support.cpp(N):Nil value occure. in schedule event manager with callback = "
            "table_error\n");
  Schedule(0.0f, "zero_byte");
  EXPECT_EQ(CrushWhole([this] { manager->Update(0.1f); }),
            "src\\lua_support.cpp(N):lua panic function: before\\0after. in schedule event "
            "manager with callback = zero_byte\n");
  EXPECT_EQ(lua_gettop(L), 0);
  // A later, unrelated panic carries no stale callback name.
  lua_pushstring(L, "later");
  EXPECT_EQ(CrushText([this] { lua_error(L); }), "lua panic function: later");
  lua_settop(L, 0);
}

// A callback's params are pushed all at once when it fires: room is made for
// them first. 7,000 made from a coroutine (whose own stack took them, while
// the main one stayed small) all arrive; more than the stack can ever take
// end with a clear error naming the callback, and nothing is pushed.
TEST_F(ScheduleTest, ManyParamsGetRoomOrAClearError) {
  Run("function count(...) got = select('#', ...) last = got > 0 and select(got, ...) end "
      "local params = {} for i = 1, 7000 do params[i] = i end "
      "coroutine.wrap(function() hge.schedule(0, 'count', unpack(params)) end)()");
  manager->Update(0.1f);
  Push("got .. ' ' .. last");
  EXPECT_STREQ(lua_tostring(L, -1), "7000 7000");
  lua_pop(L, 1);

  ScheduleEvent event(0.0f, "count");
  event.params.assign(9000, std::any(1.5f));
  manager->Schedule(event);
  EXPECT_EQ(CrushWhole([this] { manager->Update(0.1f); }),
            "src\\schedule_event_manager.cpp(N):stack overflow (9000 params for hge.schedule "
            "event function). in schedule event manager with callback = count\n");
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(manager->Count(), 0u);
  Schedule(0.0f, "count");
  manager->Update(0.1f);
  Push("got");
  EXPECT_STREQ(lua_tostring(L, -1), "0");
  lua_pop(L, 1);
}
