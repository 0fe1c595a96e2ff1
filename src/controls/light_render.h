// LightRender (kind "light_render"): darkens its whole rectangle except a
// square of light round the mouse, where it draws its circle sprite, like a
// torch beam.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "hgerect.h"
#include "hgesprite.h"

class LightRender : public AControl {
 public:
  LightRender(const std::string& id, int guiId, float x, float y, float w, float h);
  ~LightRender() override;

  void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) override;
  void Render() override;
  void Update(float dt) override { AControl::Update(dt); }
  // The shade takes the colour unchanged.
  void SetColor(std::uint32_t color) override;

  // The dark rectangles for a mouse at (mx, my): the whole rect when the
  // mouse is outside it, else up to four pieces round the light square,
  // each kept inside the rect; empty pieces are left out.
  std::vector<hgeRect> ShadeRects(float mx, float my) const;
  float GetRadius() const { return m_radius; }
  hgeSprite* GetShade() const { return m_shade.get(); }

 private:
  float m_radius = 0.0f;
  std::unique_ptr<hgeSprite> m_circle;
  std::unique_ptr<hgeSprite> m_shade;
};
