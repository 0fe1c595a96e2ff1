// Entity holders (kinds "entity_holder" and "reach_entity_holder"): controls
// that own an entity list, draw it in list order, let the player click its
// entities and bring a clicked one to the top. The reach holder also reports
// the mouse entering and leaving the holder and its entities.
#pragma once

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "managers/entity_manager.h"

class EntityHolder : public AControl {
 public:
  EntityHolder(const std::string& id, int guiId, float x, float y, float w, float h,
               const std::string& kind = "entity_holder");
  ~EntityHolder() override;

  void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) override;
  // The entity list only.
  void Render() override;
  void Update(float dt) override;
  // Brings the clicked entity (or, on empty space, the dragged one) to the
  // top and reports it; never activates the control.
  bool MouseLButton(bool down) override;
  // The offset becomes the list's drawing offset.
  void SetRect(const hgeRect& offset) override;

  EntityManager& GetEntityManager() { return m_manager; }

 protected:
  // The mouse position from the engine.
  hgeVector MousePosition() const;

  EntityManager m_manager;
  LuaHandler m_onMouseLButton;
};

class ReachEntityHolder : public EntityHolder {
 public:
  ReachEntityHolder(const std::string& id, int guiId, float x, float y, float w, float h);
  ~ReachEntityHolder() override;

  void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) override;
  void Render() override;
  // While enabled, reports the entity under the mouse changing: the old one
  // leaves before the new one enters.
  void Update(float dt) override;
  void MouseOver(bool over) override;

 private:
  LuaHandler m_onMouseOver;
  LuaHandler m_onMouseGeOver;
  // Weak: a script may remove the entity while the mouse is on it; the id
  // still names it in the "leave" report.
  std::weak_ptr<Entity> m_hovered;
  std::string m_hoveredId;
  bool m_hasHovered = false;
};
