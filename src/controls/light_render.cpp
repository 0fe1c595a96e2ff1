/*
 * Darkens the control's rectangle with stretched copies of an untextured quad and leaves a square
 * round the mouse lit, drawing the circle sprite there. LoadFromLuaTable gives the shade its
 * alpha, copies the circle sprite and takes the radius from its width; until then the radius is 0
 * and the dark pieces cover everything. Each Render reads the mouse, draws the pieces ShadeRects
 * returns, then the circle, then the base control.
 */
#include "controls/light_render.h"

#include <algorithm>

#include "core/debug.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {

const char kLightRenderFile[] = "src\\controls\\light_render.cpp";

}  // namespace

LightRender::LightRender(const std::string& id, int guiId, float x, float y, float w, float h)
    : AControl(id, guiId, x, y, w, h, "light_render"),
      m_shade(std::make_unique<hgeSprite>(0, 0.0f, 0.0f, 1.0f, 1.0f)) {}

LightRender::~LightRender() = default;

void LightRender::LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) {
  AControl::LoadFromLuaTable(L, screenId, screen);
  LuaStackTopGuard guard(L);
  const std::string kind = lua_get_string(L, "kind", "error");
  if (kind == "error")
    throw crush_exception(kLightRenderFile, __LINE__, "Light Render control: No 'kind' element.");
  if (kind != "light_render") throw crush_exception(kLightRenderFile, __LINE__, "kind is not 'light_render'.");
  // Only the top byte (alpha in HGE's ARGB colours) is kept, so the shade is black at the
  // control's opacity.
  m_shade->SetColor(color & 0xFF000000u);
  m_circle = lua_copy_sprite(L, "sprite");
  if (!m_circle)
    throw crush_exception(kLightRenderFile, __LINE__,
                          lua_resource_missing_text(
                              "can't find circle sprite in for control with id: '" + GetId() +
                              "'."));
  // The light square's side is the sprite's width: a 64-pixel circle gives a radius of 32.
  m_radius = m_circle->GetWidth() / 2.0f;
}

void LightRender::SetColor(std::uint32_t value) {
  AControl::SetColor(value);
  m_shade->SetColor(value);
}

std::vector<hgeRect> LightRender::ShadeRects(float mx, float my) const {
  // A mouse outside the rectangle lights nothing, so the whole rectangle is one dark piece.
  if (!rect.TestPoint(mx, my)) return {rect};
  const float r = m_radius;
  // Example: rect (0,0)-(100,100), mouse (50,50), r 10 gives above (0,0,100,40), left
  // (0,40,40,100), below (40,60,100,100) and right (60,40,100,60); together they cover all but the
  // square (40,40)-(60,60).
  const hgeRect pieces[] = {
      hgeRect(rect.x1, rect.y1, rect.x2, my - r),     // above
      hgeRect(rect.x1, my - r, mx - r, rect.y2),      // left
      hgeRect(mx - r, my + r, rect.x2, rect.y2),      // below
      hgeRect(mx + r, my - r, rect.x2, my + r),       // right
  };
  std::vector<hgeRect> out;
  // Near an edge a piece would reach outside the rect or turn inside out and
  // darken the screen beyond the control.
  for (const hgeRect& piece : pieces) {
    const float x1 = std::clamp(piece.x1, rect.x1, rect.x2);
    const float x2 = std::clamp(piece.x2, rect.x1, rect.x2);
    const float y1 = std::clamp(piece.y1, rect.y1, rect.y2);
    const float y2 = std::clamp(piece.y2, rect.y1, rect.y2);
    // Example: with the mouse at x 5 the left piece clamps to x1 = x2 = 0 and is dropped.
    if (x2 > x1 && y2 > y1) out.emplace_back(x1, y1, x2, y2);
  }
  return out;
}

void LightRender::Render() {
  float mx = 0.0f;
  float my = 0.0f;
  // Without the engine object the mouse reads as (0, 0).
  if (hge) hge->Input_GetMousePos(&mx, &my);
  for (const hgeRect& piece : ShadeRects(mx, my))
    m_shade->RenderStretch(piece.x1, piece.y1, piece.x2, piece.y2);
  // The sprite's top-left corner is placed one radius up and left of the mouse, and only while the
  // mouse is inside the rectangle.
  if (m_circle && rect.TestPoint(mx, my)) m_circle->Render(mx - m_radius, my - m_radius);
  AControl::Render();
}
