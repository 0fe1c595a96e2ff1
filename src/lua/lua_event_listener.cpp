#include "lua/lua_event_listener.h"

#include "lua/lua_call.h"

LuaEventListener::LuaEventListener(const std::string& function, const std::string& eventName)
    : Object("Lua listener: " + function), m_function(function), m_eventName(eventName) {}

void LuaEventListener::OnEvent(const Event& event) {
  call_va(m_function.c_str(), "ss", event.GetName(), event.GetSender());
}
