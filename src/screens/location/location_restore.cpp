/*
 * Puts a location back into the state its save records say was found. Found casual, bonus and
 * interactive items leave their lists for good. Marks, coins, usable items and doors take their
 * found states. Found search entries and pieces are removed or struck out. Every test is a
 * FindItemRecord lookup for this screen id, a category string and the item id.
 */
#include <string>

#include "hgesprite.h"
#include "items/bonus_item.h"
#include "items/casual_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/interactive_item_on_location.h"
#include "items/item_records.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "lua/lua_state.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "screens/location/location_screen.h"

namespace {

bool IsRecorded(const std::string& screenId, const char* category, const std::string& id) {
  return FindItemRecord(screenId, category, id).present;
}

}  // namespace

void LocationScreen::RestoreFoundState() {
  const std::string& id = GetId();

  // Found collectables leave the location for good.
  const auto dropFound = [&](auto& list, const char* category) {
    // An erase returns the next iterator, so the loop advances only when nothing was removed. Each
    // item leaves the draw list before Retire takes ownership of it.
    for (auto it = list.begin(); it != list.end();) {
      if (IsRecorded(id, category, (*it)->GetId())) {
        RemoveFromDrawList(it->get());
        Retire(std::move(*it));
        it = list.erase(it);
      } else {
        ++it;
      }
    }
  };
  dropFound(m_casualItems, "founded_casual_item");
  dropFound(m_bonusItems, "founded_bonus");

  // Marks and coins stay counted by the all-found tests, but draw nothing.
  for (const auto& mark : m_marks)
    if (IsRecorded(id, "founded_marks", mark->GetId())) mark->SetState(3);
  for (const auto& coin : m_coins)
    if (IsRecorded(id, "founded_coins", coin->GetId())) coin->SetState(3);

  // Runs first, so the picture-mode pass below sees only the entries that stay.
  RemoveFoundSearchItems(false);

  if (m_listMode == kImagesMode) {
    const int count = SearchItem::GetCommonData().renderCount;
    // Bounded by both the render count and the list size, so a render count larger than the list
    // never indexes past its end.
    for (int i = 0; i < count && i < static_cast<int>(m_searchItems.size()); ++i) {
      SearchItem& item = *m_searchItems[i];
      if (item.GetItemState() == SearchItem::kWaiting) item.ResetPieces();
    }
  }

  const std::shared_ptr<LuaHandler> isComplete = DoorItem::GetCommonData().isLocationComplete;
  for (const auto& door : m_doorItems) {
    if (!IsRecorded(id, "founded_door_items", door->GetId())) continue;
    bool complete = false;
    // An unbound handler leaves the door open but not complete.
    if (isComplete && isComplete->Call("s>b", door->GetLocation(), &complete))
      lua_pop(g_lua_state, 1);
    door->SetState(complete ? DoorItem::kComplete : DoorItem::kOpen);
  }

  for (const auto& usable : m_usableItems)
    if (IsRecorded(id, "founded_usable_items", usable->GetId()))
      usable->SetState(UsableItem::kOpen);

  dropFound(m_interactiveItems, "interactive_items_on_location");

  // A marathon run finishes its locations again and again.
  if (UserDataLuaTableWrapper::GetString("game_mode") == "marathon") m_allFoundNotified = false;
}

void LocationScreen::RemoveFoundSearchItems(bool onlyStruck) {
  const std::string& id = GetId();
  // The index advances only when the entry stays; after an erase the same index already holds the
  // next entry.
  for (std::size_t i = 0; i < m_searchItems.size();) {
    const std::shared_ptr<SearchItem> item = m_searchItems[i];
    // With onlyStruck, entries that are not yet gone are skipped entirely, their pieces included.
    if (onlyStruck && item->GetItemState() != SearchItem::kGone) {
      ++i;
      continue;
    }
    if (!IsRecorded(id, "founded_search_items", item->GetId())) {
      // The found pieces are collected first and removed afterwards, so RemovePiece never changes
      // the piece list while it is being walked.
      std::vector<const Piece*> found;
      for (const auto& piece : item->GetPieces())
        if (IsRecorded(id, "founded_pieces", piece->GetId())) found.push_back(piece.get());
      for (const Piece* piece : found) {
        RemoveFromDrawList(piece);
        Retire(item->RemovePiece(piece));
      }
      ++i;
      continue;
    }
    // A found entry's pieces leave the draw list in either display mode.
    for (const auto& piece : item->GetPieces()) RemoveFromDrawList(piece.get());
    if (item->GetDisplayMode() == SearchItem::kCaptionMode) {
      item->SetState(SearchItem::kGone);
      item->StrikeOut(false);
      ++i;
      continue;
    }
    // The pictures after it close the gap it leaves on the panel.
    RemoveFromDrawList(item.get());
    // With no sprite the width is 0 and later pictures stay put. Example: removing a 64-wide
    // picture moves every later picture entry 64 to the left, at the same y.
    const float width = item->GetSprite() ? item->GetSprite()->GetWidth() : 0.0f;
    for (std::size_t j = i + 1; j < m_searchItems.size(); ++j) {
      SearchItem& later = *m_searchItems[j];
      if (later.GetDisplayMode() != SearchItem::kImageMode) continue;
      const hgeVector at = later.GetPosition();
      later.SetPosition(at.x - width, at.y);
    }
    Retire(std::move(m_searchItems[i]));
    m_searchItems.erase(m_searchItems.begin() + static_cast<std::ptrdiff_t>(i));
    ForgetDrawing();
  }
}
