// Calls of global Lua functions that scripts schedule for later. Each call
// belongs to the screen that was current when it was made and counts down
// only while that screen is current.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/object.h"

struct ScheduleEvent {
  // Owned by the current screen.
  ScheduleEvent(float delay, const std::string& function);

  int id = 0;
  float timeLeft = 0.0f;
  std::string function;
  std::vector<std::any> params;  // int, std::string, bool or float
  std::string owner;             // id of the owning screen
  std::uint32_t ownerHash = 0;
  std::uint32_t functionHash = 0;
};

class ScheduleEventManager : public Object {
 public:
  ScheduleEventManager();

  // Gives the event the manager's next id (from 1, never reused: the game
  // has one manager for its whole run), stores a copy and returns the id.
  int Schedule(ScheduleEvent& event);
  void Cancel(int id);
  // Every event of that function, on every screen.
  void CancelByFunction(const std::string& function);
  void CancelAll();
  // Counts down the current screen's events and fires the due ones in id
  // order. A callback may schedule or cancel: a cancelled due event does not
  // fire, a new one waits for the next update.
  void Update(float dt);
  // Calls the event's function with its params. A Lua error ends as in the
  // panic function, naming the callback; so do params more than the Lua
  // stack can take ("stack overflow (N params ...)").
  void Fire(ScheduleEvent& event);

  std::size_t Count() const { return m_events.size(); }

 private:
  std::map<int, ScheduleEvent> m_events;
  int m_nextId = 1;
};
