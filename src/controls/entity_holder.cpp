/*
 * Backs the two entity holder kinds with an EntityManager. Loading copies the control's entities
 * into the manager, and drawing, updating, offsets and hit tests all go through it. A click picks
 * the entity under the engine's mouse position and passes its id to the script's left-button
 * handler. The reach variant also checks, each frame, which entity is under the mouse and reports
 * each change to a second handler.
 */
#include "controls/entity_holder.h"

#include "entities/entity.h"
#include "framework/developer_mode.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

EntityHolder::EntityHolder(const std::string& id, int guiId, float x, float y, float w, float h,
                           const std::string& kind)
    : AControl(id, guiId, x, y, w, h, kind) {
  // Static only until the table is read: loading replaces it with the "static" field, which
  // defaults to false.
  bStatic = true;
  SetEnabledFlag(true);
}

EntityHolder::~EntityHolder() = default;

void EntityHolder::LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) {
  AControl::LoadFromLuaTable(L, screenId, screen);
  LuaStackTopGuard guard(L);
  bStatic = lua_get_bool_field(L, "static", false);
  m_onMouseLButton.LoadFromLua(L, "on_mouse_l_button", false, TableOwner());
  // Runs after the base load so the control's entities are known; each one is shared with the
  // manager, which then draws and updates them.
  for (const std::shared_ptr<Entity>& entity : GetEntities()) m_manager.AddEntity(entity);
}

void EntityHolder::Render() { m_manager.Render(); }

void EntityHolder::Update(float dt) { m_manager.Update(dt); }

void EntityHolder::SetRect(const hgeRect& offset) {
  SetOffsetRect(offset);
  m_manager.SetRect(offset);
}

hgeVector EntityHolder::MousePosition() const {
  float x = 0.0f;
  float y = 0.0f;
  // Without an engine the position is (0, 0).
  if (hge) hge->Input_GetMousePos(&x, &y);
  return hgeVector(x, y);
}

bool EntityHolder::MouseLButton(bool down) {
  // In developer mode the control behaves like any other control, so it can be picked and moved.
  if (IsDeveloperMode()) return AControl::MouseLButton(down);
  if (const std::shared_ptr<Entity> hit = m_manager.GetEntityAt(MousePosition())) {
    m_manager.MoveToTop(hit);
    m_onMouseLButton.Call("ssb", GetId(), hit->GetId(), down);
  } else {
    // On empty space the entity attached to the cursor, if there is one, is raised instead, and
    // the handler gets an empty entity id.
    m_manager.MoveToTop(GetCursorAttachedEntity());
    m_onMouseLButton.Call("ssb", GetId(), "", down);
  }
  // Always false, whether or not an entity was hit.
  return false;
}

ReachEntityHolder::ReachEntityHolder(const std::string& id, int guiId, float x, float y, float w,
                                     float h)
    : EntityHolder(id, guiId, x, y, w, h, "reach_entity_holder") {}

ReachEntityHolder::~ReachEntityHolder() = default;

void ReachEntityHolder::LoadFromLuaTable(lua_State* L, const std::string& screenId,
                                         AScreen* screen) {
  EntityHolder::LoadFromLuaTable(L, screenId, screen);
  LuaStackTopGuard guard(L);
  m_onMouseOver.LoadFromLua(L, "on_mouse_over", false, TableOwner());
  m_onMouseGeOver.LoadFromLua(L, "on_mouse_ge_over", false, TableOwner());
}

void ReachEntityHolder::Render() {
  m_manager.Render();
  // Outside developer mode only the effects are drawn over the list, not the base control.
  if (IsDeveloperMode()) AControl::Render();
  else
    RenderEffects();
}

void ReachEntityHolder::Update(float dt) {
  // The entities are in the list as well: they advance once, with the list.
  UpdateEffectsAndTransforms(dt);
  m_manager.Update(dt);
  // While disabled, the list still advances but the hover state is left as it was, so no leave is
  // reported until the holder is enabled again.
  if (!bEnabled) return;
  const std::shared_ptr<Entity> hit = m_manager.GetEntityAt(MousePosition());
  if (m_hasHovered) {
    // Compared by id: if the same entity is still under the mouse, only the weak pointer is
    // refreshed and nothing is reported.
    if (hit && hit->GetId() == m_hoveredId) {
      m_hovered = hit;
      return;
    }
    // The id is copied before the fields are cleared, so the leave report still names the entity.
    const std::string left = m_hoveredId;
    m_hasHovered = false;
    m_hovered.reset();
    m_hoveredId.clear();
    m_onMouseGeOver.Call("ssb", GetId(), left, false);
  }
  if (hit) {
    m_hovered = hit;
    m_hoveredId = hit->GetId();
    m_hasHovered = true;
    m_onMouseGeOver.Call("ssb", GetId(), m_hoveredId, true);
  }
}

void ReachEntityHolder::MouseOver(bool over) {
  m_onMouseOver.Call("sb", GetId(), over);
  if (IsDeveloperMode()) AControl::MouseOver(over);
}
