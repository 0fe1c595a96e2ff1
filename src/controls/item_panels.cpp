/*
 * Implements the three item controls. Both panels remember the screen they were loaded on, and
 * they do item work only when that screen is also an IItemPanelOwner. The inventory panel walks
 * InteractiveItem's class-wide list, and the search panel walks its owner's search items.
 * Positions follow rect.y1 in Update, so items catch up with a moved panel on the next frame;
 * SearchItemsPanel also repositions them at once in OnMoved. The item render control draws
 * whichever inventory item is attached to the mouse.
 */
#include "controls/item_panels.h"

#include "controls/item_panel_owner.h"
#include "framework/ascreen.h"
#include "framework/developer_mode.h"
#include "hge_engine_ref.h"
#include "items/interactive_item.h"
#include "items/search_item.h"

namespace {
// Null when the screen is not a location or is null, and then the panels do no item work.
IItemPanelOwner* AsOwner(AScreen* screen) { return dynamic_cast<IItemPanelOwner*>(screen); }
}  // namespace

// ---- InteractiveItemsPanel ----

InteractiveItemsPanel::InteractiveItemsPanel(const std::string& id, int guiId, float x, float y,
                                             float w, float h)
    : AControl(id, guiId, x, y, w, h, "interactive_items_panel") {
  bStatic = true;
  SetEnabledFlag(true);
}

void InteractiveItemsPanel::LoadFromLuaTable(lua_State* L, const std::string& screenId,
                                             AScreen* screen) {
  AControl::LoadFromLuaTable(L, screenId, screen);
  // Stored after the base load; until then the pointer is null and the panel leaves the items
  // alone.
  m_owner = screen;
}

void InteractiveItemsPanel::Update(float dt) {
  if (AsOwner(m_owner)) {
    const std::string& locationId = m_owner->GetId();
    for (const std::shared_ptr<InteractiveItem>& item : InteractiveItem::GetItems()) {
      const int state = item->GetItemState();
      if (state == InteractiveItem::kDeleted) continue;
      // Items tied to another location are skipped; items with location checking off appear on
      // every location.
      if (item->GetCheckLocation() && item->GetLocationId() != locationId) continue;
      // The slots follow the panel when it moves.
      const hgeVector slot(item->GetPanelPosition().x, rect.y1);
      item->SetPanelPosition(slot);
      // Held and flying-back items have their slot updated, but they are neither moved to it nor
      // updated here.
      if (state == InteractiveItem::kHeld || state == InteractiveItem::kFlyingBack) continue;
      item->SetPosition(slot.x, slot.y);
      item->Update(dt);
    }
  }
  AControl::Update(dt);
}

bool InteractiveItemsPanel::MouseLButton(bool down) {
  if (IsDeveloperMode()) {
    AControl::MouseLButton(down);
    return false;
  }
  // Only a press counts; a release is never an activation.
  if (!down) return false;
  hgeEngineRef engine;
  float x = 0.0f, y = 0.0f;
  engine->Input_GetMousePos(&x, &y);
  // The press is an activation when the current mouse position hits the panel.
  return HitTest(x, y);
}

// ---- SearchItemsPanel ----

SearchItemsPanel::SearchItemsPanel(const std::string& id, int guiId, float x, float y, float w,
                                   float h)
    : AControl(id, guiId, x, y, w, h, "search_items_panel") {
  bStatic = true;
  SetEnabledFlag(true);
}

void SearchItemsPanel::LoadFromLuaTable(lua_State* L, const std::string& screenId,
                                        AScreen* screen) {
  AControl::LoadFromLuaTable(L, screenId, screen);
  m_owner = screen;
}

IItemPanelOwner* SearchItemsPanel::Owner() const { return AsOwner(m_owner); }

void SearchItemsPanel::Render() {
  // The layer is drawn only on a location, and the panel's own drawing follows it.
  if (Owner()) m_owner->RenderLayer("items");
  AControl::Render();
}

void SearchItemsPanel::Update(float dt) {
  AControl::Update(dt);
  IItemPanelOwner* owner = Owner();
  // Only in pictures mode are the items pinned to the top edge every frame; in names mode they
  // move only through OnMoved.
  if (!owner || owner->GetListMode() != IItemPanelOwner::kImagesMode) return;
  for (const std::shared_ptr<SearchItem>& item : owner->GetSearchItems())
    item->SetPosition(item->GetPosition().x, rect.y1);
}

void SearchItemsPanel::OnMoved(float dx, float dy) {
  AControl::OnMoved(dx, dy);
  IItemPanelOwner* owner = Owner();
  if (!owner) return;
  const int mode = owner->GetListMode();
  for (const std::shared_ptr<SearchItem>& item : owner->GetSearchItems()) {
    const hgeVector at = item->GetPosition();
    // Names shift by the whole movement, so (dx, dy) = (0, -30) lifts each one 30 units; pictures
    // keep their x and take the new top edge; any other mode leaves the items as they are.
    if (mode == IItemPanelOwner::kNamesMode)
      item->SetPosition(at.x + dx, at.y + dy);
    else if (mode == IItemPanelOwner::kImagesMode)
      item->SetPosition(at.x, rect.y1);
  }
}

bool SearchItemsPanel::MouseLButton(bool down) {
  // In developer mode the base handling runs; in every mode the panel reports no activation.
  if (IsDeveloperMode()) AControl::MouseLButton(down);
  return false;
}

// ---- InteractiveItemRender ----

InteractiveItemRender::InteractiveItemRender(const std::string& id, int guiId, float x, float y,
                                             float w, float h)
    : AControl(id, guiId, x, y, w, h, "interactive_item_render") {
  bStatic = true;
  SetEnabledFlag(false);
}

void InteractiveItemRender::Render() {
  // Draws nothing when no item is attached, and AControl::Render is not called.
  if (const std::shared_ptr<InteractiveItem> held = InteractiveItem::GetAttachedToMouse())
    held->Render();
}

bool InteractiveItemRender::MouseLButton(bool) { return false; }
