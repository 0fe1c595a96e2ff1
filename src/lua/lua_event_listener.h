// Forwards events of one name from the program-wide bus to a global Lua
// function, called with the event's name and its text.
#pragma once

#include <string>

#include "core/event.h"
#include "core/object.h"
#include "core/script_callback.h"

class LuaEventListener : public Object, public IEventListener {
 public:
  // function's origin: how content gave the name (ScriptCallback).
  LuaEventListener(const ScriptCallback& function, const std::string& eventName);

  // call_va(function, "ss", name, text); its failure propagates.
  void OnEvent(const Event& event) override;

  const std::string& GetFunctionName() const { return m_function.name; }
  const std::string& GetEventName() const { return m_eventName; }

 private:
  ScriptCallback m_function;
  std::string m_eventName;
};
