/*
 * Keeps the location's item lists and draw list consistent while they change. Every removal goes
 * through Retire, which parks the dropped item while a Walk is open, so an item whose update ran a
 * script that empties the lists is not destroyed under the caller. With no walk open the lists
 * release their items directly. Each change to the draw list forgets the kept scene and panel
 * drawings so that they are rebuilt.
 */
#include "screens/location/location_items.h"

#include <utility>

#include "hgesprite.h"
#include "items/bandit.h"
#include "items/bonus_item.h"
#include "items/casual_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"

// Starts from the settings in force, so Common() has an answer before any load.
LocationItems::LocationItems() : m_common(ItemCommonData::InForce()) {}
LocationItems::~LocationItems() = default;

void LocationItems::Clear() {
  // Retiring first keeps the items alive through a running walk; the clears below then drop only
  // moved-from null pointers, or the items themselves when no walk runs.
  RetireAll();
  ForgetDrawing();
  m_drawList.clear();
  m_bonusItems.clear();
  m_marks.clear();
  m_coins.clear();
  m_bandits.clear();
  m_searchItems.clear();
  m_loadedSearchItems.clear();
  m_usableItems.clear();
  m_doorItems.clear();
  m_interactiveItems.clear();
  m_evidenceItems.clear();
  m_casualItems.clear();
}

void LocationItems::RetireAll() {
  // With no walk open nothing needs parking: the clears in Clear release the items.
  if (m_walks == 0) return;
  const auto retire = [this](auto& list) {
    for (auto& item : list) Retire(std::move(item));
  };
  // The draw list holds nearly every item (pieces through their search
  // items); the rest are bandits and the search items kept for their pieces.
  retire(m_drawList);
  retire(m_loadedSearchItems);
  retire(m_searchItems);
  retire(m_bandits);
  retire(m_usableItems);
  retire(m_doorItems);
  retire(m_interactiveItems);
  retire(m_evidenceItems);
  retire(m_marks);
  retire(m_coins);
  retire(m_bonusItems);
  retire(m_casualItems);
}

void LocationItems::ForgetDrawing() {
  m_sceneDrawing.Forget();
  m_panelDrawing.Forget();
}

namespace {

template <class T>
T* FindById(const LocationItems::List<T>& list, const std::string& id) {
  // A linear search where the first match wins; with duplicate ids only the first can be found,
  // and an unknown id gives nullptr.
  for (const auto& item : list)
    if (item->GetId() == id) return item.get();
  return nullptr;
}

}  // namespace

SearchItem* LocationItems::FindSearchItemById(const std::string& id) const {
  return FindById(m_searchItems, id);
}

UsableItem* LocationItems::FindUsableItemById(const std::string& id) const {
  return FindById(m_usableItems, id);
}

DoorItem* LocationItems::FindDoorItemById(const std::string& id) const {
  return FindById(m_doorItems, id);
}

bool LocationItems::IsBonusEnabled(const std::string& text) const {
  for (const auto& bonus : m_bonusItems)
    if (bonus->GetId().find(text) != std::string::npos &&
        bonus->GetItemState() == BonusItem::kShown)
      return true;
  return false;
}

bool LocationItems::IsOverSearchItem(const hgeVector& point) const {
  for (const auto& item : m_searchItems) {
    if (!item->IsEnabled() || item->GetItemState() != SearchItem::kInPlay) continue;
    for (const auto& piece : item->GetPieces())
      if (piece->HitTest(point.x, point.y)) return true;
  }
  return false;
}

bool LocationItems::IsOverUsableItem(const hgeVector& point) const {
  for (const auto& usable : m_usableItems)
    if (usable->GetItemState() == UsableItem::kClosed && usable->HitTest(point.x, point.y))
      return true;
  return false;
}

void LocationItems::SwapSearchItems(unsigned i, unsigned j) {
  // Equal or out-of-range indices leave the list unchanged.
  if (i == j || i >= m_searchItems.size() || j >= m_searchItems.size()) return;
  const hgeVector atI = m_searchItems[i]->GetPosition();
  const hgeVector atJ = m_searchItems[j]->GetPosition();
  std::swap(m_searchItems[i], m_searchItems[j]);
  // The pointers trade slots, but each slot keeps its panel position: the item now in slot i takes
  // the place slot i had.
  m_searchItems[i]->SetPosition(atI.x, atI.y);
  m_searchItems[j]->SetPosition(atJ.x, atJ.y);
}

bool LocationItems::EraseGoneSearchItems() {
  bool erased = false;
  for (auto it = m_searchItems.begin(); it != m_searchItems.end();) {
    // The copy keeps the entry alive after it is erased, so its pieces can still be reached and
    // taken off the draw list.
    const std::shared_ptr<SearchItem> item = *it;
    if (item->GetItemState() != SearchItem::kGone) {
      ++it;
      continue;
    }
    it = m_searchItems.erase(it);
    erased = true;
    ForgetDrawing();
    for (const std::shared_ptr<Piece>& piece : item->GetPieces()) RemoveFromDrawList(piece.get());
    RemoveFromDrawList(item.get());
  }
  return erased;
}

void LocationItems::SortDrawListByLayer(DrawList& list) {
  if (list.size() < 2) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      // Swapping only on strictly greater keeps equal layers in list order: layers 2, 1a, 1b
      // become 1a, 1b, 2.
      if (list[i]->GetLayer() > list[i + 1]->GetLayer()) {
        std::swap(list[i], list[i + 1]);
        swapped = true;
      }
    }
  }
}

void LocationItems::SortDrawList() {
  SortDrawListByLayer(m_drawList);
  ForgetDrawing();
}

void LocationItems::RemoveFromDrawList(const Entity* entity) {
  for (auto it = m_drawList.begin(); it != m_drawList.end(); ++it) {
    if (it->get() == entity) {
      // The entry is retired before it is erased so a running walk keeps it; only the first
      // matching entry is removed.
      Retire(std::move(*it));
      m_drawList.erase(it);
      ForgetDrawing();
      return;
    }
  }
}
