#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/program_services.h"
#include "lua/current_screen_lookup.h"
#include "lua_fixture.h"
#include "managers/schedule_event_manager.h"

namespace {

// The screens by id, each an object of its own, and the current one's id
// ("" for none). A screen asked for that is not there is built and
// registered, as a script would load it.
std::map<std::string, std::shared_ptr<const void>> g_screens;
// Deleted screens live on a while, as the framework keeps one until its
// frame ends.
std::vector<std::shared_ptr<const void>> g_deleted;
std::string g_screen;
std::string CurrentScreenId() { return g_screen; }
std::shared_ptr<const void> CurrentScreen() {
  if (g_screen.empty()) return nullptr;
  std::shared_ptr<const void>& screen = g_screens[g_screen];
  if (!screen) screen = std::make_shared<int>(0);
  return screen;
}
bool Registered(const void* screen) {
  for (const auto& entry : g_screens)
    if (entry.second.get() == screen) return true;
  return false;
}

// test_set_screen(id) makes the screen current; test_delete_screen(id)
// deletes it (kept alive), and when it is current no screen is.
int SetScreenFromLua(lua_State* L) {
  g_screen = luaL_checkstring(L, 1);
  return 0;
}
int DeleteScreenFromLua(lua_State* L) {
  const std::string id = luaL_checkstring(L, 1);
  const auto it = g_screens.find(id);
  if (it == g_screens.end()) return 0;
  g_deleted.push_back(it->second);
  g_screens.erase(it);
  if (g_screen == id) g_screen.clear();
  return 0;
}

class ScheduleTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    g_screens.clear();
    g_deleted.clear();
    g_screen = "location";
    CurrentScreenLookup lookup;
    lookup.screenId = CurrentScreenId;
    lookup.screen = CurrentScreen;
    lookup.registered = Registered;
    SetCurrentScreenLookup(lookup);
    lua_register(L, "test_set_screen", SetScreenFromLua);
    lua_register(L, "test_delete_screen", DeleteScreenFromLua);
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
    g_screens.clear();
    g_deleted.clear();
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

// Two calls of one screen due in one update, the first of which leaves or
// deletes the screen: the second does not run on another screen or on none.
// It waits, due, for its screen, or goes with it; a screen built anew under
// the id is another screen.
TEST_F(ScheduleTest, ACallThatLeavesOrDeletesItsScreenHoldsTheOthersDueThere) {
  const struct {
    const char* what;
    const char* first;  // what the first call does
    const char* now;    // the calls made in that update
    const char* back;   // those made once the id is current again
    std::size_t left;
  } cases[] = {
      {"stays", "", "string:first string:b", "", 0},
      {"leaves", "test_set_screen('menu')", "string:first", "string:b", 0},
      {"deletes", "test_delete_screen('location')", "string:first", "", 0},
      {"deletes and builds it anew", "test_delete_screen('location') test_set_screen('location')",
       "string:first", "", 0},
      {"leaves, then deletes", "test_set_screen('menu') test_delete_screen('location')",
       "string:first", "", 0},
      {"deletes another screen", "test_delete_screen('menu')", "string:first string:b", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_screens.clear();
    g_screen = "location";
    Run(std::string("function first() rec('first') ") + c.first + " end");
    Schedule(0.1f, "first");
    Schedule(0.1f, "b");
    manager->Update(0.2f);
    EXPECT_EQ(Calls(), c.now);
    g_screen = "location";
    manager->Update(0.0f);
    EXPECT_EQ(Calls(), c.back);
    EXPECT_EQ(manager->Count(), c.left);
  }
}

// Calls of a screen deleted while another is current go at the next update,
// and never reach a screen built anew under its id.
TEST_F(ScheduleTest, TheCallsOfADeletedScreenGoWithIt) {
  Schedule(5.0f, "a");
  g_screen = "menu";
  Schedule(5.0f, "b");
  Run("test_delete_screen('location')");
  manager->Update(0.0f);
  EXPECT_EQ(manager->Count(), 1u);
  g_screen = "location";
  manager->Update(10.0f);
  EXPECT_EQ(Calls(), "");
  g_screen = "menu";
  manager->Update(10.0f);
  EXPECT_EQ(Calls(), "string:b");
  // Gone for good once nothing keeps the screen.
  Schedule(5.0f, "a");
  g_deleted.clear();
  Run("test_delete_screen('menu')");
  g_deleted.clear();
  manager->Update(0.0f);
  EXPECT_EQ(manager->Count(), 0u);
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
