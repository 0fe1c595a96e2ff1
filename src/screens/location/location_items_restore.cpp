#include <lua.hpp>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/list_walk.h"
#include "core/program_services.h"
#include "hgesprite.h"
#include "items/bonus_item.h"
#include "items/casual_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item.h"
#include "items/interactive_item_on_location.h"
#include "items/item_records.h"
#include "items/mark_item.h"
#include "items/openable_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "screens/location/location_items.h"

namespace {

bool IsRecorded(const std::string& screenId, const char* category, const std::string& id) {
  return FindItemRecord(screenId, category, id).present;
}

// A box or door uses its inventory entry up at the click, and is recorded
// only once it opens, which its script may put off; a game that ended in
// between kept the entry used and the item shut, for good. Such an item, still
// closed and unrecorded, comes back open as one recorded in time: the entry
// cannot come back to open it again (a used evidence entry is not even
// rebuilt), and opening it here would play the opening and, for a door, lead
// away from the location the player is entering. Only the item the entry was
// used on, which its use names; a save written before uses were recorded
// names none, and there any such item that takes the entry comes back open.
bool IsKeySpentOn(const std::string& screenId, const OpenableItem& item) {
  const std::string& key = item.GetLinkedId();
  if (key.empty()) return false;
  bool spent = false;
  for (const char* category : {"interactive_items", "evidence_items"}) {
    const ItemRecord record = FindItemRecord("", category, key);
    if (record.present && record.value == "deleted") {
      spent = true;
      break;
    }
  }
  if (!spent) return false;
  const ItemRecord use = FindKeyUse(key);
  return !use.present || use.value == KeyUseValue(screenId, item.GetId());
}

// Recorded open, or left shut by a game that ended while it waited for its
// script (then recorded now).
bool IsFoundOrSpent(const std::string& screenId, const char* category, const OpenableItem& item,
                    int closed) {
  if (IsRecorded(screenId, category, item.GetId())) return true;
  if (item.GetItemState() != closed || !IsKeySpentOn(screenId, item)) return false;
  SaveItemRecordOn(screenId, category, item.GetId(), "");
  return true;
}

}  // namespace

void LocationItems::RestoreFound(const std::string& id, bool imagesMode) {
  // Found collectables leave the location for good. The questions reach the
  // scripts, which may restore the location meanwhile: the found ones are
  // taken out once all are asked.
  const auto dropFound = [&](auto& list, const char* category) {
    std::decay_t<decltype(list)> found;
    WalkForwards(list, [&](const auto& item) {
      if (IsRecorded(id, category, item->GetId())) found.push_back(item);
    });
    for (const auto& item : found) {
      const auto at = std::find(list.begin(), list.end(), item);
      if (at == list.end()) continue;
      RemoveFromDrawList(item.get());
      Retire(std::move(*at));
      list.erase(at);
    }
  };
  dropFound(m_casualItems, "founded_casual_item");
  dropFound(m_bonusItems, "founded_bonus");

  // Marks and coins stay counted by the all-found tests, but draw nothing.
  WalkForwards(m_marks, [&](const std::shared_ptr<MarkItem>& mark) {
    if (IsRecorded(id, "founded_marks", mark->GetId())) mark->SetState(3);
  });
  WalkForwards(m_coins, [&](const std::shared_ptr<CoinItem>& coin) {
    if (IsRecorded(id, "founded_coins", coin->GetId())) coin->SetState(3);
  });

  RemoveFoundSearchItems(id, false);

  if (imagesMode) {
    const int count = m_common.searchItems->renderCount;
    for (int i = 0; i < count && i < static_cast<int>(m_searchItems.size()); ++i) {
      SearchItem& item = *m_searchItems[i];
      if (item.GetItemState() == SearchItem::kWaiting) item.ResetPieces();
    }
  }

  const std::shared_ptr<LuaHandler> isComplete = m_common.doorItems->isLocationComplete;
  WalkForwards(m_doorItems, [&](const std::shared_ptr<DoorItem>& door) {
    if (!IsFoundOrSpent(id, "founded_door_items", *door, DoorItem::kClosed)) return;
    bool complete = false;
    // An unbound handler leaves the door open but not complete.
    if (isComplete && isComplete->Call("s>b", door->GetLocation(), &complete))
      lua_pop(GetProgramServices().lua, 1);
    door->SetState(complete ? DoorItem::kComplete : DoorItem::kOpen);
  });

  WalkForwards(m_usableItems, [&](const std::shared_ptr<UsableItem>& usable) {
    if (IsFoundOrSpent(id, "founded_usable_items", *usable, UsableItem::kClosed))
      usable->SetState(UsableItem::kOpen);
  });

  dropFound(m_interactiveItems, "interactive_items_on_location");
}

void LocationItems::RestoreTwinsOf(const std::string& id, const SearchItem& item) {
  // A twin flies once its entry's last piece is in; a game that ended before
  // it landed left it unrecorded, and it would wait for good. The questions
  // and records reach the scripts, which may change the lists meanwhile.
  const auto waiting = [&](const PanelItemOnLocation& twin, const char* category) {
    return twin.GetItemState() == PanelItemOnLocation::kWaiting &&
           !IsRecorded(id, category, twin.GetId());
  };
  const auto named = [](const auto& list, const std::string& link) {
    const auto at = std::find_if(list.begin(), list.end(), [&link](const auto& twin) {
      return !link.empty() && twin->GetId() == link;
    });
    return at == list.end() ? nullptr : *at;
  };

  const std::shared_ptr<InteractiveItemOnLocation> twin =
      named(m_interactiveItems, item.GetInteractiveLink());
  if (twin && waiting(*twin, "interactive_items_on_location")) {
    SaveItemRecordOn(id, "interactive_items_on_location", twin->GetId(), "");
    const std::shared_ptr<InteractiveItem> entry = InteractiveItem::FindById(twin->GetLinkedId());
    if (entry && entry->GetItemState() <= InteractiveItem::kContourAlt) {
      // Into its slot as an entry restored from the save data: silently.
      entry->SetItemState(InteractiveItem::kUnknown);
      entry->SetState(InteractiveItem::kFounded);
      SaveItemRecordOn(id, "interactive_items", entry->GetId(), "founded");
    }
    RemoveFromDrawList(twin.get());
    const auto at = std::find(m_interactiveItems.begin(), m_interactiveItems.end(), twin);
    if (at != m_interactiveItems.end()) {
      Retire(std::move(*at));
      m_interactiveItems.erase(at);
    }
  }

  const std::shared_ptr<EvidenceItemOnLocation> clue =
      named(m_evidenceItems, item.GetEvidenceLink());
  // Evidence twins stay, inert, like those recorded in time.
  if (clue && waiting(*clue, "evidence_items_on_location")) {
    SaveItemRecordOn(id, "evidence_items_on_location", clue->GetId(), "");
    const std::shared_ptr<EvidenceItem> entry = EvidenceItem::FindById(clue->GetLinkedId());
    if (entry && entry->GetItemState() <= EvidenceItem::kContourAlt) {
      entry->SetState(EvidenceItem::kFounded);
      SaveItemRecordOn(id, "evidence_items", entry->GetId(), "founded");
    }
  }
}

void LocationItems::RemoveFoundSearchItems(const std::string& id, bool onlyStruck) {
  // The questions and records reach the scripts, which may restore the
  // location meanwhile: each entry is taken out where it stands by then.
  WalkForwards(m_searchItems, [&](const std::shared_ptr<SearchItem>& item) {
    if (onlyStruck && item->GetItemState() != SearchItem::kGone) return;
    if (!IsRecorded(id, "founded_search_items", item->GetId())) {
      std::vector<std::shared_ptr<Piece>> found;
      WalkForwards(item->GetPieces(), [&](const std::shared_ptr<Piece>& piece) {
        if (IsRecorded(id, "founded_pieces", piece->GetId())) found.push_back(piece);
      });
      // Found piece by piece, and every piece found: the entry is found too,
      // though the game ended before its last piece came in.
      const bool whole = !found.empty() && found.size() == item->GetPieces().size();
      if (!whole) {
        for (const std::shared_ptr<Piece>& piece : found) {
          RemoveFromDrawList(piece.get());
          Retire(item->RemovePiece(piece.get()));
        }
        return;
      }
      SaveItemRecordOn(id, "founded_search_items", item->GetId(), "");
    }
    if (!onlyStruck) RestoreTwinsOf(id, *item);
    for (const auto& piece : item->GetPieces()) RemoveFromDrawList(piece.get());
    if (item->GetDisplayMode() == SearchItem::kCaptionMode) {
      item->SetState(SearchItem::kGone);
      item->StrikeOut(false);
      return;
    }
    // The pictures after it close the gap it leaves on the panel.
    RemoveFromDrawList(item.get());
    const auto at = std::find(m_searchItems.begin(), m_searchItems.end(), item);
    if (at == m_searchItems.end()) return;
    const float width = item->GetSprite() ? item->GetSprite()->GetWidth() : 0.0f;
    for (auto later = std::next(at); later != m_searchItems.end(); ++later) {
      if ((*later)->GetDisplayMode() != SearchItem::kImageMode) continue;
      const hgeVector position = (*later)->GetPosition();
      (*later)->SetPosition(position.x - width, position.y);
    }
    Retire(std::move(*at));
    m_searchItems.erase(at);
    ForgetDrawing();
  });
}
