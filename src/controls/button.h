// The push button: a picture per state, an optional caption, mouse hooks into
// Lua, a hover sound and the rule that decides whether a press or a release
// is a click. The transform button is the same button drawn rotated and
// scaled about a pivot.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "hgevector.h"
#include "kept_quad.h"
#include "lua/lua_function.h"

class hgeFont;
class hgeSprite;

namespace Controls {

// The pictures a button is built with; the button keeps its own copies.
struct ButtonSprites {
  hgeSprite* up = nullptr;
  hgeSprite* over = nullptr;
  hgeSprite* down = nullptr;
  hgeSprite* disable = nullptr;
  hgeSprite* hit = nullptr;  // opaque texels form the clickable area
};

class Button : public AControlWithShadow {
 public:
  enum State { kNormal = 0, kOver = 1, kPressed = 2, kDisabled = 3, kHidden = 4 };

  Button(const std::string& id, int guiId, float x, float y, float w, float h,
         const ButtonSprites& sprites = ButtonSprites(), std::shared_ptr<hgeFont> font = nullptr,
         const std::string& text = std::string());
  ~Button() override;

  void Render() override;
  void Reset() override;
  void Focus(bool focused) override;
  void MouseOver(bool over) override;
  bool MouseMove(float x, float y) override;
  bool MouseLButton(bool down) override;
  bool MouseRButton(bool down) override;
  bool KeyClick(int key, int chr) override;
  // The hit picture's opaque texels when there is one, else the rectangle.
  bool HitTest(float x, float y) override;
  bool HitsByRect() const override { return false; }
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // "ss>i": the handler's number becomes the state (0..4).
  void OnEvent(const Event& event) override;

  // 0..2 show and enable, 3 shows and disables, 4 hides (hint too) and
  // disables; anything else throws.
  void SetState(int state);
  int GetState() const { return m_state; }
  int GetPreviousState() const { return m_previousState; }
  void SetText(const std::string& text) { m_text = text; }
  const std::string& GetText() const { return m_text; }
  bool IsFocused() const { return m_focused; }

 protected:
  Button(const std::string& id, int guiId, float x, float y, float w, float h,
         const std::string& kind);

 private:
  void FreeSprites();
  hgeSprite* PictureOfState() const;
  // The press and release bookkeeping shared by both mouse buttons; false
  // when the button does not take mouse buttons now.
  bool TakeButton(bool down);
  bool IsClick(bool down) const;
  [[noreturn]] void ThrowInvalidState(int line);

  std::unique_ptr<hgeSprite> m_up;
  std::unique_ptr<hgeSprite> m_over;
  std::unique_ptr<hgeSprite> m_down;
  std::unique_ptr<hgeSprite> m_disable;
  std::unique_ptr<hgeSprite> m_hit;
  // The last picture's quad, drawn again while state, colour and place hold.
  KeptQuad m_kept;
  LuaHandler m_onMouseOver;
  LuaHandler m_onMouseMove;
  LuaHandler m_onMouseLButton;
  LuaHandler m_onMouseRButton;
  // Read for data compatibility; wheel input does not reach buttons.
  LuaHandler m_onMouseWheel;
  std::shared_ptr<hgeFont> m_font;
  std::string m_text;
  int m_state = kNormal;
  int m_previousState = kNormal;
  std::string m_overSound;
  bool m_focused = false;
  hgeVector m_textOffset;
  bool m_interactOnUp = false;
  bool m_interactOnDown = false;
};

// Drawn under the engine transform: rotated by `angle` (radians) and scaled
// by `scale` about (rect.x1, rect.y1) + hot_spot_offset. It is hit where it
// is drawn.
class TransformButton : public Button {
 public:
  TransformButton(const std::string& id, int guiId, float x, float y, float w, float h);

  void Render() override;
  bool HitTest(float x, float y) override;
  bool HitsByRect() const override { return false; }
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;

  float GetAngle() const { return m_angle; }
  float GetScale() const { return m_scale; }
  const hgeVector& GetHotSpotOffset() const { return m_hotSpotOffset; }
  void SetTransform(float angle, float scale, const hgeVector& hotSpotOffset);

 private:
  bool IsTransformed() const { return m_angle != 0.0f || m_scale != 1.0f; }
  hgeVector Pivot() const;

  float m_angle = 0.0f;
  float m_scale = 1.0f;
  hgeVector m_hotSpotOffset;
};

}  // namespace Controls
