// The slider: a value from 0 to 1 dragged along a horizontal or vertical
// track. It does not react to the mouse in developer mode; its Lua hooks get
// no control id.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "lua/lua_function.h"

class hgeSprite;

// The value at `position` along a track `length` long that keeps `padding`
// free at both ends: 0 at or before the padding, 1 at or past the far one.
// A track with no room between its paddings gives 0.
float SliderValueAt(float position, float length, float padding);

class Slider : public AControl {
 public:
  Slider(const std::string& id, int guiId, float x, float y, float w, float h);
  ~Slider() override;

  void Render() override;
  // While pressed and the left button is held, follows the mouse without a
  // hit test and reports true.
  bool MouseMove(float x, float y) override;
  // Never a click: always false.
  bool MouseLButton(bool down) override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // "ss>f", clamped to 0..1.
  void OnEvent(const Event& event) override;

  float GetValue() const { return m_value; }
  // Clamped to 0..1; NaN gives 0.
  void SetValue(float value);
  // x relative to rect.x1 (y relative to rect.y1 for SetValueFromY).
  void SetValueFromX(float x);
  void SetValueFromY(float y);
  bool IsPressed() const { return m_pressed; }

 private:
  void FreeSprites();
  void SetValueFromPoint(float x, float y);

  std::unique_ptr<hgeSprite> m_back;
  std::unique_ptr<hgeSprite> m_current;
  float m_padding = 0.0f;
  float m_value = 0.0f;
  bool m_pressed = false;
  LuaHandler m_onMove;
  LuaHandler m_onMouseLButton;
  bool m_vertical = false;
};
