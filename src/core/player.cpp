#include "core/player.h"

#include "core/debug.h"
#include "desktop_settings.h"

namespace {

Player* g_player = nullptr;

}  // namespace

Player::Player(HGE* engine, int /*number*/, const std::string& name, const std::string& episode,
               int money)
    : Object("User"),
      m_engine(engine),
      m_name(name),
      m_episode(episode),
      m_money(money),
      m_defaultMouseSpeed(0) {
  if (g_player) throw crush_exception("src\\player.cpp", __LINE__, "second create user.");
  // The speed before the game changed it (the process keeps it; 10 at start).
  m_defaultMouseSpeed = GetMouseSpeed();
  g_player = this;
}

Player::~Player() {
  m_engine = nullptr;
  // The game never deletes its Player; clearing the pointer keeps a deleted one
  // (tests, shutdown) from being reached through it.
  if (g_player == this) g_player = nullptr;
}

std::string Player::Dump() const {
  return Object::Dump() + "name - " + m_name + " episode - " + m_episode + " money - " +
         std::to_string(m_money) + ".";
}

int Player::GetDefaultMouseSpeed() const { return m_defaultMouseSpeed; }

void Player::AddListener(const std::string& eventName, IEventListener* listener) {
  m_dispatcher.AddListener(eventName, listener);
}

void Player::RemoveListener(const std::string& eventName, IEventListener* listener) {
  m_dispatcher.RemoveListener(eventName, listener);
}

void Player::Dispatch(const Event& event) { m_dispatcher.Dispatch(event); }

Player* Player::Get() { return g_player; }

void DispatchProgramEvent(const Event& event) {
  if (g_player) g_player->Dispatch(event);
}

void DispatchProgramEvent(const std::string& name, const std::string& sender,
                          std::intptr_t param) {
  if (g_player) g_player->Dispatch(Event(name, sender, param));
}
