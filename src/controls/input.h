// Input (kind "input"): a one-line text field. The text is kept in UTF-8 and
// edited in UTF-16 units as the GUI delivers typed characters to the control
// with the keyboard focus. A caret blinks while focused; a password field
// shows one star per byte; an on_key_click hook sees every character and
// its string result becomes the text.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "hgesprite.h"

class Input : public AControlWithShadow {
 public:
  static constexpr int kDefaultSizeMax = 64;

  // x, y, w, h as for AControl; the sprites are copied (either may be null).
  Input(const std::string& id, int guiId, float x, float y, float w, float h,
        const hgeSprite* back = nullptr, const hgeSprite* focus = nullptr,
        std::shared_ptr<hgeFont> font = nullptr, const std::string& value = "",
        int sizeMax = kDefaultSizeMax);
  ~Input() override;

  void Render() override;
  void Update(float dt) override;
  void Focus(bool focused) override;
  bool KeyClick(int key, int chr) override;
  // One UTF-16 unit (8 backspace; 9, 13, 10 and 27 change nothing).
  void CharInput(int chr) override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // "ss>s": the handler's text becomes the value.
  void OnEvent(const Event& event) override;

  const std::string& GetValue() const { return m_value; }
  // The field holds one line: the text up to its first line break.
  void SetValue(const std::string& value);
  bool IsFocused() const { return m_focused; }
  // The text as drawn (stars for a password, the caret while it shows).
  std::string GetShownText() const;

 private:
  void PlayKeySound();

  std::unique_ptr<hgeSprite> m_back;
  std::unique_ptr<hgeSprite> m_focus;
  std::shared_ptr<hgeFont> m_font;
  std::string m_value;
  int m_sizeMax;
  LuaHandler m_onKeyClick;
  bool m_focused = false;
  std::string m_keySound;
  float m_caretTimer = 0.0f;
  bool m_isPassword = false;
};
