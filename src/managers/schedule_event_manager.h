// Calls of global Lua functions that scripts schedule for later. Each call
// belongs to the screen that was current when it was made and counts down
// only while that screen is current; it goes with the screen when the screen
// is deleted.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/object.h"

struct ScheduleEvent {
  // Owned by the current screen.
  ScheduleEvent(float delay, const std::string& function);
  // Owned by another: the screen where known, else the id alone.
  void SetOwner(const std::string& id, std::shared_ptr<const void> screen);

  int id = 0;
  float timeLeft = 0.0f;
  std::string function;
  // Where the script scheduled it ("to hge.schedule at <script>:<line>"), told
  // when no function has the name as it fires; may be empty.
  std::string origin;
  std::vector<std::any> params;  // int, std::string, bool or float
  std::string owner;             // id of the owning screen
  std::uint32_t ownerHash = 0;
  std::uint32_t functionHash = 0;
  // The owning screen itself, held weakly: a screen built later under the
  // same id does not take over the calls of one deleted. Empty for a call
  // made while no screen was current, which belongs to the id alone.
  std::weak_ptr<const void> ownerScreen;
  bool ownedByScreen = false;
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
  // order; the events of a deleted screen go. A callback may schedule or
  // cancel: a cancelled due event does not fire, a new one waits for the next
  // update. One that leaves or deletes the screen stops the rest: they wait,
  // due, until the screen is current again, or go with it.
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
