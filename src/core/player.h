// The person playing, and the program-wide event bus that it carries.
#pragma once

#include <cstdint>
#include <string>

#include "core/event.h"
#include "core/object.h"

class HGE;

class Player : public Object, public IEventDispatcher {
 public:
  // Throws crush_exception "second create user." when a Player exists already.
  // `number` is taken for the callers' sake: nothing asks for it.
  Player(HGE* engine, int number, const std::string& name, const std::string& episode,
         int money);
  ~Player() override;

  // Object::Dump + "name - N episode - E money - M."
  std::string Dump() const override;
  virtual int GetDefaultMouseSpeed() const;

  void AddListener(const std::string& eventName, IEventListener* listener) override;
  void RemoveListener(const std::string& eventName, IEventListener* listener) override;
  void Dispatch(const Event& event) override;

  // The program-wide player, or null before start-up has created it.
  static Player* Get();

 private:
  HGE* m_engine;
  std::string m_name;
  std::string m_episode;
  int m_money;
  EventDispatcher m_dispatcher;
  int m_defaultMouseSpeed;
};

// Raises an event on the program-wide bus. Events can be raised before the
// Player exists (save data set by the first script, items in tests): they are
// dropped then.
void DispatchProgramEvent(const Event& event);
void DispatchProgramEvent(const std::string& name, const std::string& sender = "",
                          std::intptr_t param = 0);
