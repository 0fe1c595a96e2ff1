/*
 * Shows a float as a whole number that moves towards each new value. SetValue picks a speed and
 * duration, Update interpolates the shown value linearly from start to target, and Render draws
 * its truncated text.
 */
#include "controls/number.h"

#include <climits>
#include <cmath>
#include <sstream>

#include "core/debug.h"
#include "hgefont.h"
#include "lua/lua_table_readers.h"

namespace {

// Changes are compared by whole part, so 4.2 and 4.9 count as the same value.
float Trunc(float v) { return std::trunc(v); }

}  // namespace

Number::Number(const std::string& id, int guiId, float x, float y, float w, float h,
               std::shared_ptr<hgeFont> font)
    : AControlWithShadow(id, guiId, x, y, w, h, "number"), m_font(std::move(font)) {}

void Number::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControlWithShadow::LoadFromLuaTableSpecial(L, screenId);
  m_shown = m_start = m_target = lua_get_number_field(L, "value", 0.0f);
  m_maxTime = lua_get_number_field(L, "max_time", 3.0f);
  m_baseSpeed = m_speed = lua_get_number_field(L, "base_speed", 10.0f);
  m_alignVert = lua_get_int_field(L, "align_vert", 8);
  m_alignHorz = lua_get_int_field(L, "align_horz", 1);
  m_font = lua_get_font(L, "font", true);
}

void Number::DumpSpecial(std::string& out) const {
  std::ostringstream text;
  text << "value = " << m_target << "\nmax_time = " << m_maxTime
       << "\nbase_speed = " << m_baseSpeed;
  out += text.str();
}

void Number::SetValue(float value, bool immediately) {
  if (immediately) {
    m_shown = m_start = m_target = value;
    m_elapsed = m_duration = 0.0f;
    m_state = kStill;
    return;
  }
  // A new value with the same whole part as the target changes nothing, not even an ongoing count.
  if (Trunc(value) == Trunc(m_target)) return;
  // When the shown number already reads as the new value, counting stops where it is and the
  // target becomes the shown value, not the new one.
  if (Trunc(value) == Trunc(m_shown)) {
    m_target = m_start = m_shown;
    m_elapsed = m_duration = 0.0f;
    m_state = kStill;
    return;
  }
  const float distance = std::fabs(value - m_shown);
  // Example: base speed 10, max time 3, shown 0. A value of 20 takes 2 s at speed 10; a value of
  // 100 would take 10 s, so the speed becomes 100 / 3 and the count lasts 3 s.
  if (distance / m_baseSpeed <= m_maxTime)
    m_speed = value <= m_shown ? -m_baseSpeed : m_baseSpeed;
  else
    m_speed = (value - m_shown) / m_maxTime;
  m_elapsed = 0.0f;
  m_duration = std::fabs(distance / m_speed);
  m_start = m_shown;
  m_target = value;
  m_state = kCounting;
}

void Number::Update(float dt) {
  AControlWithShadow::Update(dt);
  if (m_state != kCounting) return;
  m_elapsed += dt;
  if (m_elapsed < m_duration) {
    float fraction = m_elapsed / m_duration;
    fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    // The fraction is clamped, so the shown value never passes the target.
    m_shown = m_start + (m_target - m_start) * fraction;
  } else {
    m_shown = m_start = m_target;
    m_duration = m_elapsed = 0.0f;
    m_state = kStill;
  }
}

void Number::Enter() { SetValue(m_target, true); }

void Number::Leave() { SetValue(m_target, true); }

std::string Number::GetText() const {
  // Beyond long's range the conversion would be undefined.
  double v = std::trunc(static_cast<double>(m_shown));
  if (std::isnan(v)) v = 0.0;
  if (v < static_cast<double>(LONG_MIN)) v = static_cast<double>(LONG_MIN);
  // Values at or beyond LONG_MAX print as LONG_MAX.
  if (v >= static_cast<double>(LONG_MAX)) return std::to_string(LONG_MAX);
  return std::to_string(static_cast<long>(v));
}

void Number::Render() {
  if (m_font)
    RenderTextBox(m_font.get(), rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1,
                  m_alignHorz | m_alignVert, GetText());
  AControlWithShadow::Render();
}

void Number::OnEvent(const Event& event) {
  if (!HasEventName(event.GetName()))
    throw crush_exception("src\\controls\\number.cpp", __LINE__,
                          "can't find event name '" + event.GetName() + "'.");
  float value = 0.0f;
  if (!CallEventHandler(event, &value)) return;
  // Shown at once only when check_location is on and the owning screen is not current; otherwise
  // it counts.
  SetValue(value, GetCheckLocation() && !IsOwnerScreenCurrent());
}
