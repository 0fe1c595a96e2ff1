/*
 * Turns a pointer position along the control's rect into a value from 0 to 1, draws the back
 * picture stretched over the rect with the current picture at that value, and passes changes to
 * the Lua hooks. MouseLButton sets the pressed state and, on a hit, the value; MouseMove then
 * follows the pointer while the button is held. Loading from Lua replaces the pictures, the hooks,
 * the padding and the direction.
 */
#include "controls/slider.h"

#include <algorithm>

#include "controls/stretched_picture.h"
#include "core/common.h"
#include "framework/developer_mode.h"
#include "hgesprite.h"
#include "lua/lua_table_readers.h"

float SliderValueAt(float position, float length, float padding) {
  const float room = length - 2.0f * padding;
  // No room between the paddings: 0, never 0/0.
  if (!(room > 0.0f)) return 0.0f;
  position = std::min(position, length - padding);
  position = std::max(position, padding);
  const float value = (position - padding) / room;
  // A NaN position passes both clamps unchanged and ends here as 0.
  if (!(value >= 0.0f)) return 0.0f;
  return std::min(value, 1.0f);
}

Slider::Slider(const std::string& id, int guiId, float x, float y, float w, float h)
    : AControl(id, guiId, x, y, w, h, "slider") {
  bStatic = false;
  SetEnabledFlag(true);
  SetSavedEnabled(true);
}

Slider::~Slider() { FreeSprites(); }

void Slider::FreeSprites() {
  m_back.reset();
  m_current.reset();
}

void Slider::SetValue(float value) {
  m_value = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

void Slider::SetValueFromX(float x) {
  m_value = SliderValueAt(x, rect.x2 - rect.x1, m_padding);
}

void Slider::SetValueFromY(float y) {
  m_value = SliderValueAt(y, rect.y2 - rect.y1, m_padding);
}

void Slider::SetValueFromPoint(float x, float y) {
  if (m_vertical)
    SetValueFromY(y);
  else
    SetValueFromX(x);
}

void Slider::Render() {
  // The value is clamped again before drawing, so the knob stays on the track.
  SetValue(m_value);
  const hgeRect& offset = GetOffsetRect();
  RenderStretchedPicture(m_back.get(), color, rect, offset);
  if (m_current) {
    const float w = rect.x2 - rect.x1;
    const float h = rect.y2 - rect.y1;
    float x = rect.x1 + w * 0.5f;
    // Across the track the knob sits at the centre; along it, the knob sits between the paddings.
    float y = rect.y1 + h * 0.5f;
    if (m_vertical)
      y = rect.y1 + m_padding + (h - 2.0f * m_padding) * m_value;
    else
      x = rect.x1 + m_padding + (w - 2.0f * m_padding) * m_value;
    m_current->SetColor(color);
    m_current->Render(x + offset.x1, y + offset.y1);
  }
  AControl::Render();
}

bool Slider::MouseMove(float x, float y) {
  if (IsDeveloperMode()) return AControl::MouseMove(x, y);
  if (!m_pressed || !hge->Input_GetKeyState(HGEK_LBUTTON)) return false;
  SetValueFromPoint(x, y);
  m_onMove.Call("f", m_value);
  return true;
}

bool Slider::MouseLButton(bool down) {
  if (IsDeveloperMode()) return AControl::MouseLButton(down);
  // The pressed flag follows the button even off the control; only a hit changes the value and
  // calls the hook.
  m_pressed = down;
  float x = 0.0f;
  float y = 0.0f;
  hge->Input_GetMousePos(&x, &y);
  if (HitTest(x, y)) {
    SetValueFromPoint(x - rect.x1, y - rect.y1);
    m_onMouseLButton.Call("db", static_cast<double>(m_value), down);
  }
  return false;
}

void Slider::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  // The old pictures are dropped so that a reload replaces them.
  FreeSprites();
  m_padding = lua_get_number_field(L, "padding", 0.0f);
  m_back = lua_copy_sprite(L, "back_sprite");
  m_current = lua_copy_sprite(L, "curret_sprite");
  m_onMove.LoadFromLua(L, "on_move", false, TableOwner());
  m_onMouseLButton.LoadFromLua(L, "on_mouse_l_button", false, TableOwner());
  m_vertical = lua_get_bool_field(L, "is_vertical", false);
}

void Slider::DumpSpecial(std::string& out) const {
  AControl::DumpSpecial(out);
  out += "current value = " + FloatToString(m_value);
}

void Slider::OnEvent(const Event& event) {
  if (!AcceptEvent(event)) return;
  float value = 0.0f;
  if (CallEventHandler(event, &value)) SetValue(value);
}
