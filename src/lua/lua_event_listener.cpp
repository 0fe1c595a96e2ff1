/*
 * Each event that reaches OnEvent is passed to the kept callback as two strings: the event's name,
 * then its sender.
 */
#include "lua/lua_event_listener.h"

#include "lua/lua_call.h"

LuaEventListener::LuaEventListener(const ScriptCallback& function, const std::string& eventName)
    : Object("Lua listener: " + function.name), m_function(function), m_eventName(eventName) {}

void LuaEventListener::OnEvent(const Event& event) {
  call_callback(m_function, "ss", event.GetName(), event.GetSender());
}
