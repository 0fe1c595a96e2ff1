// The check box: a bool toggled by a left click on its picture. It does not
// react to the mouse in developer mode; its Lua hooks get no control id.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "lua/lua_function.h"

class hgeSprite;

class Check : public AControl {
 public:
  Check(const std::string& id, int guiId, float x, float y, float w, float h);
  ~Check() override;

  void Render() override;
  // A release on the back picture toggles the value: a click.
  bool MouseLButton(bool down) override;
  // A release inside the rectangle calls on_mouse_r_button: a click.
  bool MouseRButton(bool down) override;
  // The back picture's opaque texels, else the rectangle.
  bool HitTest(float x, float y) override;
  bool HitsByRect() const override { return false; }
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // "ss>b".
  void OnEvent(const Event& event) override;

  bool GetValue() const { return m_value; }
  void SetValue(bool value) { m_value = value; }

 private:
  void FreeSprites();

  std::unique_ptr<hgeSprite> m_back;
  std::unique_ptr<hgeSprite> m_pin;
  bool m_value = false;
  LuaHandler m_onClick;
  LuaHandler m_onMouseRButton;
};
