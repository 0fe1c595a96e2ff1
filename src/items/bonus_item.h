// A hidden bonus of a location. Whenever "UPDATE_BONUS_ITEMS_EVENT" reaches
// the location, the bonus asks its script which state it is in; in state 2 it
// is drawn and clickable, and a click asks another script function whether
// the bonus is taken.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>

#include "core/event.h"
#include "core/script_callback.h"
#include "hgesprite.h"
#include "items/item.h"

class BonusItem : public ItemEntity {
 public:
  enum : int { kLoaded = 0, kShown = 2, kTaken = 3, kFinal = 4 };

  BonusItem();

  // Reads the entry on top of the stack (kept); "on_event" and "handler" are
  // required.
  void LoadFromLuaTable(lua_State* L, const std::string& screenId);
  // The on_event script names the state; ignored once final. A failing
  // script gives state 0.
  void UpdateStateFromHandler(const Event& event);
  int GetState() const { return m_state; }
  const std::string& GetHandler() const { return m_handler.name; }
  const std::string& GetOnEvent() const { return m_onEvent.name; }
  const std::string& GetParam() const { return m_param; }

  bool Update(float dt) override;
  void Render() override;
  bool OnClick(float x, float y, int key) override;

 private:
  ScriptCallback m_handler;
  ScriptCallback m_onEvent;
  std::shared_ptr<hgeSprite> m_cutSprite;
  std::shared_ptr<hgeSprite> m_sprite;
  std::string m_param;
  std::string m_screenId;
};
