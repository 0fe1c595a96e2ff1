// InteractiveArea (kind "area"): a clickable region, optionally drawn with a
// sprite and hit-tested against the opaque pixels of a mask sprite, that
// hands every mouse event to script handlers. Its mouse operations return
// false, so the GUI never reports it as activated: the handlers do the work.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "hgesprite.h"

class InteractiveArea : public AControl {
 public:
  InteractiveArea(const std::string& id, int guiId, float x, float y, float w, float h);
  ~InteractiveArea() override;

  void Render() override;
  void Reset() override {}
  void MouseOver(bool over) override;
  bool MouseMove(float x, float y) override;
  bool MouseLButton(bool down) override;
  bool MouseRButton(bool down) override;
  bool MouseWheel(int notches) override;
  // With a mask: the point, relative to the top-left corner, must fall on a
  // texel of the mask that is not fully transparent.
  bool HitTest(float x, float y) override;
  bool HitsByRect() const override { return false; }
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;

  // An empty name removes the picture; an unknown one throws.
  void SetSprite(const std::string& name);
  const std::string& GetSpriteName() const { return m_spriteName; }
  hgeSprite* GetSprite() const { return m_sprite.get(); }
  void SetState(const std::string& state) { m_state = state; }
  const std::string& GetState() const { return m_state; }

 private:
  std::string m_state;
  std::string m_spriteName;
  std::unique_ptr<hgeSprite> m_sprite;
  std::unique_ptr<hgeSprite> m_hitSprite;
  LuaHandler m_onMouseOver;
  LuaHandler m_onMouseMove;
  LuaHandler m_onMouseLButton;
  LuaHandler m_onMouseRButton;
  LuaHandler m_onMouseWheel;
};
