/*
 * Reads a bonus's script callbacks and pictures, then lets script answers drive its state.
 * UpdateStateFromHandler stores whatever number on_event returns. Render draws the bonus, and
 * OnClick acts on it, only in state 2, where a click asks the handler whether the bonus is taken.
 * A handler answer of 1 gives state 3, which the next Update turns into final state 4, after which
 * on_event is no longer asked.
 */
#include "items/bonus_item.h"

#include <lua.hpp>

#include "core/debug.h"
#include "core/program_services.h"
#include "hge_engine_ref.h"
#include "items/item_records.h"
#include "items/location_services.h"
#include "lua/lua_call.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {
const char* const kBonusItemFile = "src\\items\\bonus_item.cpp";

// Scripts decide through these calls; a broken one must not stop the game,
// but it is logged.
void LogFailure(const char* what, const std::string& function, const crush_exception& error) {
  hgeEngineRef engine;
  engine->System_Log("%s", (std::string(what) + " " + function + ": " + error.what()).c_str());
}
}  // namespace

BonusItem::BonusItem() = default;

void BonusItem::LoadFromLuaTable(lua_State* L, const std::string& screenId) {
  m_screenId = screenId;
  Entity::LoadFromLuaTable(L, screenId);
  // Set before the required keys are checked, so a throw below still leaves state 0.
  m_state = kLoaded;
  const std::string owner = "bonus item " + GetId() + " on screen " + screenId;
  m_onEvent = {lua_get_string(L, "on_event", ""), TableFieldOrigin("on_event", owner)};
  if (m_onEvent.empty()) throw crush_exception(kBonusItemFile, 85, "no on_event for BonusItem: " + GetId());
  m_handler = {lua_get_string(L, "handler", ""), TableFieldOrigin("handler", owner)};
  if (m_handler.empty()) throw crush_exception(kBonusItemFile, 92, "no handler for BonusItem: " + GetId());
  m_cutSprite = lua_get_sprite(L, "cut_sprite");
  // When cut_sprite is given it is shown until the bonus is taken; sprite is shown at load only
  // without it, and it replaces cut_sprite on a take.
  if (m_cutSprite) SetSprite(m_cutSprite.get());
  m_sprite = lua_get_sprite(L, "sprite");
  if (m_sprite && !m_cutSprite) SetSprite(m_sprite.get());
  m_param = lua_get_string(L, "param", "");
}

void BonusItem::UpdateStateFromHandler(const Event& event) {
  if (m_state == kFinal) return;
  int result = 0;
  try {
    const LuaStackTopGuard guard(GetProgramServices().lua);
    // Three strings in, one int out; the int becomes the state unchecked, so for example 2 shows
    // the bonus and 0 hides it.
    call_callback(m_onEvent, "sss>i", event.GetName(), event.GetSender(), m_screenId, &result);
  } catch (const crush_exception& error) {
    LogFailure("BonusItem on_event", m_onEvent.name, error);
    result = 0;
  }
  m_state = result;
}

bool BonusItem::Update(float dt) {
  if (m_state == kTaken) m_state = kFinal;
  Entity::Update(dt);
  return false;
}

void BonusItem::Render() {
  if (m_state == kShown) Entity::Render();
}

bool BonusItem::OnClick(float x, float y, int key) {
  if (m_state != kShown) return false;
  int result = 0;
  try {
    const LuaStackTopGuard guard(GetProgramServices().lua);
    call_callback(m_handler, "ssddis>i", CurrentItemScreenId(), GetId(), static_cast<double>(x),
                  static_cast<double>(y), key ? 1 : 0, m_param, &result);
  } catch (const crush_exception& error) {
    LogFailure("BonusItem handler", m_handler.name, error);
    result = 0;
  }
  // Only exactly 1 takes the bonus; any other answer, a logged failure included, leaves it shown
  // and clickable.
  if (result != 1) return false;
  m_state = kTaken;
  if (m_sprite) SetSprite(m_sprite.get());
  SaveItemRecord("founded_bonus", GetId(), "");
  return true;
}
