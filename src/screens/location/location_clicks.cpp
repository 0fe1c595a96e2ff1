/*
 * Routes the location screen's field and inventory controls. A field click goes first to an active
 * bandit, then to the front post-effect or, when there is none, to the topmost entity under the
 * mouse. A field click that nothing takes returns any held item and, inside the field rectangles,
 * reports a wrong click. An inventory click tries the slots in order. Each routed click ends with
 * the matching script callback, if one is set.
 */
#include <algorithm>
#include <memory>

#include "core/player.h"
#include "float_to_int.h"
#include "hgerect.h"
#include "items/bandit.h"
#include "items/held_item.h"
#include "items/interactive_item.h"
#include "items/item_signals.h"
#include "items/piece.h"
#include "lua/lua_call.h"
#include "screens/location/location_post_effect.h"
#include "screens/location/location_screen.h"

namespace {

const int kFieldControl = 10;
const int kInventoryControl = 11;

// The scene and the two strips beside the item panel; the panel itself is
// not a wrong place to click.
const hgeRect kFieldRects[] = {
    hgeRect(0.0f, 0.0f, 1023.0f, 660.0f),
    hgeRect(0.0f, 660.0f, 212.0f, 690.0f),
    hgeRect(810.0f, 660.0f, 1023.0f, 690.0f),
};

bool IsOnField(const hgeVector& mouse) {
  for (const hgeRect& rect : kFieldRects)
    if (rect.TestPoint(mouse.x, mouse.y)) return true;
  return false;
}

// With no engine, the position stays (0, 0).
hgeVector MousePosition(HGE* engine) {
  hgeVector mouse(0.0f, 0.0f);
  if (engine) engine->Input_GetMousePos(&mouse.x, &mouse.y);
  return mouse;
}

}  // namespace

// Any other id returns false and is left unhandled.
bool LocationScreen::OnControlActivated(int id) {
  if (id == kFieldControl) {
    OnFieldClick();
    return true;
  }
  if (id == kInventoryControl) {
    OnInventoryClick();
    return true;
  }
  return false;
}

void LocationScreen::OnFieldClick() {
  const hgeVector mouse = MousePosition(GetEngine());

  // Only the first bandit that is not idle gets the click. If it takes the click, handling ends;
  // otherwise the loop stops and the click falls through. The local copy holds the bandit for the
  // duration of its OnClick.
  for (const std::shared_ptr<Bandit>& bandit : m_items.Bandits()) {
    if (bandit->GetItemState() == Bandit::kIdle) continue;
    const std::shared_ptr<Bandit> keep = bandit;
    if (keep->OnClick(mouse.x, mouse.y, 1)) return;
    break;
  }

  bool found = false;
  std::string kind;
  // While any post-effect is running, only the front one is offered the click, and entities are
  // not tested.
  if (!m_postEffects.empty()) {
    const std::shared_ptr<ILocationPostEffect> front = m_postEffects.front();
    found = front->OnClick(true, mouse);
  } else {
    const LocationItems::DrawList& drawList = m_items.GetDrawList();
    // Walks from the end of the draw list, so the last entity drawn is tried first, and stops at
    // the first hit whether or not that entity takes the click; "i-- > 0" also handles an empty
    // list.
    for (std::size_t i = drawList.size(); i-- > 0;) {
      const std::shared_ptr<Entity> entity = drawList[i];
      if (!entity->HitTest(mouse.x, mouse.y)) continue;
      found = entity->OnClick(mouse.x, mouse.y, 1);
      // kind is "piece" only when a Piece takes the click; otherwise it stays empty.
      if (found && dynamic_cast<Piece*>(entity.get())) kind = "piece";
      break;
    }
  }

  if (found) {
    m_items.SortDrawList();
    DispatchProgramEvent("USER_CLICK_ON_FIELD_RIGHT", "", 0);
    NotifyFieldClick(mouse, true, kind);
    return;
  }

  if (!HeldItem::Id().empty()) {
    // Back by the carried kind: an evidence entry must not stay held, nor an
    // inventory entry of the same id be sent back in its place.
    HeldItem::ReturnToPanel();
    PlayItemSound(InteractiveItem::GetCommonData()->emptyClickEffect);
  }

  // A miss is reported as wrong only inside the field rectangles; a click on the item panel is
  // not.
  if (IsOnField(mouse)) {
    DispatchProgramEvent("USER_CLICK_ON_FIELD_WRONG", "", 0);
    NotifyFieldClick(mouse, false, "");
  }
}

void LocationScreen::OnInventoryClick() {
  const hgeVector mouse = MousePosition(GetEngine());
  // Recorded before the clicks, so an item is returned only if one was held both before and after
  // them.
  const bool held = HeldItem::IsAnyHeld();

  bool clicked = false;
  const InteractiveItem::List inventory = InteractiveItem::GetItems();
  // Only as many items as there are columns can be clicked, so with 8 items and 6 columns only the
  // first 6 are tried.
  const std::size_t slots =
      std::min(inventory.size(), InteractiveItem::GetCommonData()->columns.size());
  for (std::size_t i = 0; i < slots; ++i) {
    InteractiveItem& item = *inventory[i];
    // Items bound to another location are skipped.
    if (item.GetCheckLocation() && item.GetLocationId() != GetId()) continue;
    if (item.HitTest(mouse.x, mouse.y) && item.OnClick(mouse.x, mouse.y, 1)) {
      clicked = true;
      break;
    }
  }

  if (clicked)
    InteractiveItem::SortByLayer();
  else if (held && HeldItem::IsAnyHeld())
    HeldItem::ReturnToPanel();

  // The callback runs for hits and misses alike.
  NotifyInteractiveItemClick(mouse, clicked, "interactive_item");
}

void LocationScreen::NotifyFieldClick(const hgeVector& mouse, bool found,
                                      const std::string& kind) {
  if (m_settings.onFieldClick.empty()) return;
  // The format letters match the arguments in order: the screen id, the found flag, x and y
  // through TruncateToInt, and kind.
  call_callback(m_settings.onFieldClick, "sbiis", GetId(), found, TruncateToInt(mouse.x),
                TruncateToInt(mouse.y), kind);
}

void LocationScreen::NotifyInteractiveItemClick(const hgeVector& mouse, bool clicked,
                                                const std::string& kind) {
  if (m_settings.onInteractiveItemClick.empty()) return;
  call_callback(m_settings.onInteractiveItemClick, "sbiis", GetId(), clicked,
                TruncateToInt(mouse.x), TruncateToInt(mouse.y), kind);
}
