// The three controls that tie a location's GUI to its items. They hold no
// items: the inventory entries are InteractiveItem's class-wide list, the
// search items the owning location's.
#pragma once

#include "controls/acontrol.h"

class IItemPanelOwner;

// Kind "interactive_items_panel": lays the inventory entries out along its
// top edge and updates those resting in it; a press on it is reported as its
// activation.
class InteractiveItemsPanel : public AControl {
 public:
  InteractiveItemsPanel(const std::string& id, int guiId, float x, float y, float w, float h);

  void Update(float dt) override;
  bool MouseLButton(bool down) override;
  // The screen it is loaded on owns it for its whole life.
  void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) override;

 private:
  AScreen* m_owner = nullptr;
};

// Kind "search_items_panel": draws the location's "items" layer and keeps
// the search items on its top edge (pictures) or moves them with it (names).
// It is never activated.
class SearchItemsPanel : public AControl {
 public:
  SearchItemsPanel(const std::string& id, int guiId, float x, float y, float w, float h);

  void Render() override;
  void Update(float dt) override;
  bool MouseLButton(bool down) override;
  void OnMoved(float dx, float dy) override;
  void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) override;

 private:
  IItemPanelOwner* Owner() const;

  AScreen* m_owner = nullptr;
};

// Kind "interactive_item_render": draws the inventory entry carried by the
// mouse; never takes input.
class InteractiveItemRender : public AControl {
 public:
  InteractiveItemRender(const std::string& id, int guiId, float x, float y, float w, float h);

  void Render() override;
  bool MouseLButton(bool down) override;
};
