/*
 * Gives each casual item the class-wide settings in force when it is built, and takes it through a
 * single click. When the settings name an over-effect, loading places it at the picture's centre,
 * and Update tracks whether the mouse is over the item for that effect. OnClick plays the click
 * sound, fires the click event and moves to state 4; the next Update saves the record and turns it
 * into state 5.
 */
#include "items/casual_item.h"

#include <utility>

#include "hgesprite.h"
#include "items/class_settings.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/location_services.h"
#include "lua/lua_table_readers.h"

namespace {
ClassSettings<CasualItem::CommonData>& CasualSettings() {
  static ClassSettings<CasualItem::CommonData> settings;
  return settings;
}
}  // namespace

CasualItem::CasualItem() : m_common(GetCommonData()) {}

void CasualItem::LoadCommonData(lua_State* L) {
  CommonData data;
  data.onOverEffect = lua_get_string(L, "on_over_effect", "");
  data.clickEffect = lua_get_string(L, "click_effect", "");
  data.clickEventName = lua_get_string(L, "click_event_name", "");
  // The script gives milliseconds: 1500 becomes 1.5 seconds, and a missing key gives 1 second.
  data.appearTime = lua_get_number_field(L, "appear_time", 1000.0f) / 1000.0f;
  data.disappearTime = lua_get_number_field(L, "disappear_time", 1000.0f) / 1000.0f;
  data.visibleTime = lua_get_number_field(L, "visible_time", 1000.0f) / 1000.0f;
  data.hideTime = lua_get_number_field(L, "hide_time", 1000.0f) / 1000.0f;
  CasualSettings().PutInForce(std::move(data));
}

std::shared_ptr<const CasualItem::CommonData> CasualItem::GetCommonData() {
  return CasualSettings().InForce();
}
void CasualItem::ResetCommonData() { CasualSettings().Reset(); }

void CasualItem::LoadFromLuaTable(lua_State* L, const std::string& screenId) {
  Entity::LoadFromLuaTable(L, screenId);
  // With no effect named, m_overEffect stays uninitialized, and Update and Render then skip it.
  if (m_common->onOverEffect.empty()) return;
  hgeVector centre = GetPosition();
  if (hgeSprite* sprite = GetSprite())
    centre = centre + hgeVector(sprite->GetWidth() / 2.0f, sprite->GetHeight() / 2.0f);
  m_overEffect = CreateItemEffect(m_common->onOverEffect, centre.x, centre.y, true);
}

bool CasualItem::Update(float dt) {
  Entity::Update(dt);
  if (m_state == kClicked) {
    SaveItemRecord("founded_casual_item", GetId(), "");
    m_state = kFound;
  }
  if (m_state == kClicked || m_state == kFound) return false;
  if (m_overEffect.IsInitialized()) {
    // While a dialog is on this screen, the flag keeps its last value, and Render hides the effect
    // anyway.
    if (!IsDialogOnCurrentScreen()) {
      float x = 0.0f, y = 0.0f;
      m_engine->Input_GetMousePos(&x, &y);
      m_mouseOver = HitTest(x, y);
    }
    m_overEffect.Update(dt);
  }
  return false;
}

void CasualItem::Render() {
  if (m_state == kClicked || m_state == kFound) return;
  // State 2, and any state other than 0, 1 and 3, draws no picture.
  if (m_state == 0 || m_state == 1 || m_state == 3) Entity::Render();
  if (m_overEffect.IsInitialized() && !IsDialogOnCurrentScreen() && m_mouseOver)
    m_overEffect.Render();
}

bool CasualItem::OnClick(float, float, int) {
  if (m_state == kClicked || m_state == kFound) return false;
  if (!HeldItem::Id().empty()) {
    // A click with an inventory item in hand only puts that item back.
    HeldItem::ReturnToPanel();
    return false;
  }
  PlayItemSound(m_common->clickEffect);
  FireItemEvent(m_common->clickEventName, GetId());
  m_state = kClicked;
  return true;
}
