/*
 * Tests Lua-backed event listeners and handlers and the errors raised when a screen control is not
 * found. A LuaEventListener calls its global Lua function with the event's name and text when an
 * EventDispatcher delivers the event. Self-nesting calls are expected to fail once with the depth
 * reached. Control lookups go through the screen lookup set by SetCurrentScreenLookup, which
 * supplies the screen id and resolves control ids. Each test that sets one resets it to an empty
 * lookup at the end. File-level pointers let C functions registered in Lua reach objects owned by
 * a test.
 */
#include <gmock/gmock.h>

#include "script/find_control.h"
#include "hgegui.h"
#include "lua/lua_event_listener.h"
#include "lua_fixture.h"

TEST_F(LuaTest, ListenerCallsItsFunctionWithTheEventNameAndText) {
  Run("got = {} function on_a(name, text) got[#got + 1] = 'a:' .. name .. ':' .. text end "
      "function on_b(name, text) got[#got + 1] = 'b:' .. name .. ':' .. text end");
  LuaEventListener a("on_a", "CLICK");
  LuaEventListener b("on_b", "CLICK");
  EXPECT_EQ(a.GetId(), "Lua listener: on_a");
  EXPECT_EQ(a.GetFunctionName(), "on_a");
  EXPECT_EQ(a.GetEventName(), "CLICK");
  EventDispatcher bus;
  bus.AddListener("CLICK", &a);
  bus.AddListener("CLICK", &b);
  // Listeners run in the order they were added. The event text is empty here, hence "a:CLICK:".
  bus.Dispatch(Event("CLICK", "", 7));
  Push("table.concat(got, ' ')");
  EXPECT_STREQ(lua_tostring(L, -1), "a:CLICK: b:CLICK:");
  lua_pop(L, 1);

  LuaEventListener missing("undefined", "CLICK");
  // A listener whose function does not exist fails with the lookup text, not a Lua call error.
  EXPECT_EQ(CrushText([&] { missing.OnEvent(Event("CLICK", "x", 0)); }),
            "Can't find Lua function:'undefined'.");
}

namespace {

EventDispatcher* g_bus = nullptr;
LuaHandler* g_handler = nullptr;

int FireE(lua_State*) {
  // Dispatching E again from inside on_e makes each call nest in the one before.
  g_bus->Dispatch(Event("E", "", 0));
  return 0;
}

int CallHandler(lua_State*) {
  g_handler->Call("");
  return 0;
}

}  // namespace

// A listener whose function fires its own event, and a handler whose function
// calls it again, run until Lua's limit of nested calls: the failure tells the
// depth once rather than repeating itself, line after line, at every level.
TEST_F(LuaTest, CallsNestedInThemselvesFailWithOneTextAndTheDepth) {
  EventDispatcher bus;
  g_bus = &bus;
  lua_register(L, "fire", lua_guarded<FireE>);
  Run("function on_e() fire() end");
  LuaEventListener listener("on_e", "E");
  bus.AddListener("E", &listener);
  // The expected text names the function and the depth of 200 once, with the stack left empty
  // afterwards.
  EXPECT_EQ(CrushWhole([&] { bus.Dispatch(Event("E", "", 0)); }),
            "src\\lua_support.cpp(N):error running function on_e: C stack overflow (in 200 "
            "nested calls of on_e)\n");
  EXPECT_EQ(lua_gettop(L), 0);

  LuaHandler handler(L, "on_h");
  g_handler = &handler;
  lua_register(L, "call_handler", lua_guarded<CallHandler>);
  Run("function on_h() call_handler() end");
  // For a handler the outer "error in call lua function" text wraps the inner one once, not once
  // per level.
  EXPECT_EQ(CrushWhole([&] { handler.Call(""); }),
            "src\\lua_support.cpp(N):error in call lua function: Lua function (func)=on_h cause: "
            "src\\lua_support.cpp(N):error running function Lua function (func)=on_h: C stack "
            "overflow (in 200 nested calls of Lua function (func)=on_h)\n\n");
  EXPECT_EQ(lua_gettop(L), 0);
  // Cleared so no later code calls through pointers to these stack objects.
  g_bus = nullptr;
  g_handler = nullptr;
}

namespace Controls {
struct Button {};
}  // namespace Controls

namespace {

std::string MainMenuId() { return "main_menu"; }

int LookUpButton(lua_State* L) {
  // Passes the control's type and the hge function name, which both appear in the error text.
  raise_control_not_found(lua_tostring(L, 1), typeid(Controls::Button), "button_set_state");
}

}  // namespace

TEST_F(LuaTest, FailedControlLookupRaisesALuaErrorNamingTypeAndScreen) {
  lua_register(L, "look_up_button", lua_guarded<LookUpButton>);
  // Called through pcall with no lookup set, the screen part of the message is empty.
  Run("ok, message = pcall(look_up_button, 'play')");
  Push("message");
  EXPECT_STREQ(lua_tostring(L, -1),
               "can't find control with id:'play and type: Controls::Button'. on screen: ''.' "
               "in hge.button_set_state");
  lua_pop(L, 1);

  CurrentScreenLookup lookup;
  lookup.screenId = MainMenuId;
  SetCurrentScreenLookup(lookup);
  // With a lookup set, the screen id from MainMenuId fills the screen part.
  const std::string text = CrushText([] { call_va("look_up_button", "s", "play"); });
  EXPECT_EQ(text,
            "error running function look_up_button: can't find control with id:'play and type: "
            "Controls::Button'. on screen: 'main_menu'.' in hge.button_set_state");
  // Setting an empty lookup keeps later tests from seeing this screen.
  SetCurrentScreenLookup(CurrentScreenLookup());
}

namespace {

struct PlayButton : hgeGUIObject {
  void Render() override {}
};
struct Caption : hgeGUIObject {
  void Render() override {}
};

PlayButton g_play;
// Only the id "play" resolves, and always to the one PlayButton.
hgeGUIObject* ScreenControl(const std::string& id) { return id == "play" ? &g_play : nullptr; }

int FindButton(lua_State* L) {
  // Returns true to Lua when the pointer found is the PlayButton itself.
  lua_pushboolean(L, find_control<PlayButton>(lua_tostring(L, 1), "button_set_state") == &g_play);
  return 1;
}
int FindCaption(lua_State* L) {
  // The control for "play" is a PlayButton, so asking for a Caption fails with the Caption type in
  // the message.
  find_control<Caption>(lua_tostring(L, 1), "label_set_string");
  return 0;
}

}  // namespace

TEST_F(LuaTest, FindControlCastsToTheAskedClass) {
  CurrentScreenLookup lookup;
  lookup.screenId = MainMenuId;
  lookup.control = ScreenControl;
  SetCurrentScreenLookup(lookup);
  lua_register(L, "find_button", lua_guarded<FindButton>);
  lua_register(L, "find_caption", lua_guarded<FindCaption>);
  bool found = false;
  call_va("find_button", "s>b", "play", &found);
  EXPECT_TRUE(found);
  lua_pop(L, 1);
  // An id the lookup does not know fails with the asked type and the screen id.
  EXPECT_THAT(CrushText([] { call_va("find_button", "s", "quit"); }),
              ::testing::EndsWith("can't find control with id:'quit and type: (anonymous "
                                  "namespace)::PlayButton'. on screen: 'main_menu'.' in "
                                  "hge.button_set_state"));
  EXPECT_THAT(CrushText([] { call_va("find_caption", "s", "play"); }),
              ::testing::HasSubstr("id:'play and type: (anonymous namespace)::Caption'."));
  EXPECT_EQ(lua_gettop(L), 0);
  SetCurrentScreenLookup(CurrentScreenLookup());
}
