/*
 * Reads the layout every panel kind shares from a Lua settings table, reads the pictures and
 * effects of one entry, places entries in slots and drives an entry's moves. An entry is placed
 * with PlaceInSlot. Grab makes it the held entry and resets its timers, and UpdateHeld then eases
 * it onto the mouse and swings it each frame. StartFlightBack followed by UpdateFlightBack carries
 * it back to the remembered slot. The held and flight phases share the elapsed-time and
 * flight-time fields, so each phase restarts them when it begins.
 */
#include "items/panel_item.h"

#include <algorithm>
#include <cmath>

#include "core/common.h"
#include "core/debug.h"
#include "core/math_2d.h"
#include "core/program_services.h"
#include "items/held_item.h"
#include "items/item_signals.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "managers/cursor_manager.h"

namespace {
// Used when speed_move_to_panel is absent, and also when it is zero, negative or NaN.
const float kDefaultSpeedToPanel = 320.0f;
}

PanelCommonData ReadPanelCommonData(lua_State* L, const PanelKindTexts& texts) {
  const LuaStackTopGuard guard(L);
  PanelCommonData data;
  // Pushes the columns table. It is popped again before the other keys are read, so those keys
  // come from the settings table underneath.
  lua_getfield(L, -1, "position_columns_pairs");
  // Without a column the layout would divide by zero.
  if (!lua_istable(L, -1) || lua_objlen(L, -1) == 0)
    throw crush_exception(texts.sourceFile, __LINE__, texts.missingColumns);
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    // Each element is checked and popped before lua_get_vector_by_index reads element i, so the
    // columns table is back on top for that read.
    const bool table = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!table)
      throw crush_exception(texts.sourceFile, __LINE__, "Not table in \"position_columns_pairs\"");
    data.columns.push_back(lua_get_vector_by_index(L, i, hgeVector(0.0f, 0.0f)));
  }
  lua_pop(L, 1);

  data.verticalStep = lua_get_number_field(L, "position_vertical_step", 64.0f);
  data.backSprite = lua_copy_named_sprite(L, "back_sprite");
  data.hilightSprite = lua_copy_named_sprite(L, "hilight_sprite");
  if (!data.hilightSprite && !data.backSprite)
    throw crush_exception(texts.sourceFile, __LINE__,
                          "!ms_hilightSprite && !ms_backSprite: neither back_sprite nor "
                          "hilight_sprite names a sprite");
  // The negated test below also catches NaN, since NaN compared with 0 is false.
  data.speedMoveToPanel = lua_get_number_field(L, "speed_move_to_panel", kDefaultSpeedToPanel);
  // A speed of zero or less would never bring an entry back.
  if (!(data.speedMoveToPanel > 0.0f)) data.speedMoveToPanel = kDefaultSpeedToPanel;
  data.selectClickEffect = lua_get_string(L, "select_click_effect", "");
  return data;
}

PanelEntrySource ReadPanelEntrySource(lua_State* L, const char* sourceFile) {
  if (!lua_istable(L, -1)) throw crush_exception(sourceFile, __LINE__, "not table.");
  PanelEntrySource source;
  source.id = lua_get_string(L, "id", "");
  source.contour = lua_get_sprite(L, "contur_sprite");
  source.founded = lua_get_sprite(L, "founded_sprite");
  source.withMouse = lua_get_sprite(L, "with_mouse_sprite");
  source.goodClickEffect = lua_get_string(L, "good_click_eff", "");
  source.finishMovingEffect = lua_get_string(L, "finish_moving_eff", "");
  return source;
}

// Example: with three columns and a step of 64, entry 5 gets column 1 and row 1, which is
// columns[1] + (0, 64). There must be at least one column.
hgeVector PanelSlot(const PanelCommonData& data, int index) {
  const int columns = static_cast<int>(data.columns.size());
  const int column = (index - 1) % columns;
  const int row = (index - 1) / columns;
  return data.columns[static_cast<std::size_t>(column)] +
         hgeVector(0.0f, static_cast<float>(row) * data.verticalStep);
}

PanelItem::PanelItem(const char* sourceFile, const std::string& id,
                     std::shared_ptr<hgeSprite> contour, std::shared_ptr<hgeSprite> founded,
                     std::shared_ptr<hgeSprite> withMouse, const std::string& goodClickEffect,
                     const std::string& finishMovingEffect)
    : m_contourSprite(std::move(contour)),
      m_foundedSprite(std::move(founded)),
      m_withMouseSprite(std::move(withMouse)),
      m_goodClickEffect(goodClickEffect),
      m_finishMovingEffect(finishMovingEffect) {
  if (!m_contourSprite || !m_foundedSprite || !m_withMouseSprite)
    throw crush_exception(sourceFile, __LINE__,
                          "item with id '" + id +
                              "' !m_conturSprite || !m_foundedSprite || !m_withMouseSprite is "
                              "true.");
  SetId(id);
}

void PanelItem::PlayGoodClickEffect() { PlayItemSound(m_goodClickEffect); }

hgeVector PanelItem::MousePosition() const {
  hgeVector mouse(0.0f, 0.0f);
  m_engine->Input_GetMousePos(&mouse.x, &mouse.y);
  return mouse;
}

float PanelItem::HeldScale() const {
  // Example: a founded width of 48 and a 96×64 with-mouse picture give 0.5, so the held picture
  // starts at the slot picture's width and grows to full size.
  const float side = std::max(m_withMouseSprite->GetWidth(), m_withMouseSprite->GetHeight());
  if (!(side > 0.0f)) return 1.0f;
  return m_foundedSprite->GetWidth() / side;
}

void PanelItem::HideCursor(bool hidden, bool resync) {
  if (CursorManager* cursors = GetProgramServices().cursors) cursors->Hide(hidden, resync);
}

// Setting both keeps the entry's current place equal to its flight-back target until it is picked
// up.
void PanelItem::PlaceInSlot(const hgeVector& slot) {
  SetPosition(slot.x, slot.y);
  SetPanelPosition(slot);
}

void PanelItem::Grab(const char* heldType, float x, float y) {
  // The previous held entry is sent back through its kind's hook before Set overwrites the held
  // type and id that this return depends on.
  if (!HeldItem::Type().empty() && !HeldItem::Id().empty()) HeldItem::ReturnToPanel();
  HeldItem::Set(heldType, GetId());
  // Offset from the click point to the entry's position. UpdateHeld fades it out, so the entry
  // starts from where it was grabbed rather than jumping to the mouse.
  m_grabOffset = GetPosition() - hgeVector(x, y);
  m_flightTime = 0.0f;
  m_elapsed = 0.0f;
}

void PanelItem::UpdateHeld(float dt) {
  m_elapsed += dt;
  const hgeVector mouse = MousePosition();
  const float w = m_withMouseSprite->GetWidth();
  const float h = m_withMouseSprite->GetHeight();
  // After kSettleTime the entry sits centred on the mouse at full scale.
  if (m_elapsed > kSettleTime) {
    SetScale(1.0f);
    SetPosition(mouse.x, mouse.y);
    SetHotSpot(w / 2.0f, h / 2.0f);
  } else {
    // From the panel pose (top-left on the slot) to centred on the mouse.
    const float k = m_elapsed / kSettleTime;
    SetHotSpot(k * w, k * h);
    const hgeVector at = mouse + hgeVector(w / 2.0f, h / 2.0f) * k + m_grabOffset * (1.0f - k);
    SetPosition(at.x, at.y);
    const float s0 = HeldScale();
    SetScale(s0 + (1.0f - s0) * k);
  }
  // The swing turns round at ±kWobbleLimit. At 0.5 rad/s, one sweep from one limit to the other
  // takes about 0.56 s.
  if (m_wobbleAngle >= kWobbleLimit)
    m_wobbleSpeed = -kWobbleSpeed;
  else if (m_wobbleAngle <= -kWobbleLimit)
    m_wobbleSpeed = kWobbleSpeed;
  m_wobbleAngle += m_wobbleSpeed * dt;
  SetRotation(m_wobbleAngle);
}

void PanelItem::StartFlightBack(float speed) {
  m_startScale = GetScaleX();
  m_startPosition = GetPosition();
  m_startHotSpot = GetHotSpot();
  // The extra full turn makes the entry spin once on the way back while it unwinds to rotation 0.
  // The sign goes each way about half the time.
  m_spin = GetRotation() + 2.0f * kPi;
  if (m_engine->Random_Int(0, 100) > 49) m_spin = -m_spin;
  m_elapsed = 0.0f;
  // Example: 400 px from the slot at 320 px/s gives 1.25 s.
  m_flightTime = Distance(m_panelPosition, m_startPosition) / speed;
}

bool PanelItem::UpdateFlightBack(float dt, float targetScale) {
  m_elapsed += dt;
  // Once the flight time has passed nothing is set, so the caller places the entry. An entry
  // already on its slot has a flight time of 0 and arrives on the first step.
  if (m_elapsed >= m_flightTime) return true;
  const float k = m_elapsed / m_flightTime;
  // Moves in a straight line at constant speed. As k goes to 1, the rotation unwinds to 0 and the
  // hot spot returns to the top-left corner.
  const hgeVector at = m_startPosition + (m_panelPosition - m_startPosition) * k;
  SetPosition(at.x, at.y);
  SetScale(m_startScale + (targetScale - m_startScale) * k);
  SetRotation(m_spin * (1.0f - k));
  const hgeVector hot = m_startHotSpot * (1.0f - k);
  SetHotSpot(hot.x, hot.y);
  return false;
}
