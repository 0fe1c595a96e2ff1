// The location at run time: entering, every frame, and drawing its layers.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/error_click.h"
#include "core/list_walk.h"
#include "core/player.h"
#include "framework/game_clock.h"
#include "items/bandit.h"
#include "items/bonus_item.h"
#include "items/casual_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item.h"
#include "items/evidence_item_on_location.h"
#include "items/flight.h"
#include "items/held_item.h"
#include "items/interactive_item.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "screens/location/location_post_effect.h"
#include "screens/location/location_screen.h"

// Shared by all location screens and kept across them; ResetProgramWideCounters sets it back to
// -1.
int LocationScreen::s_lastBanditIndex = -1;

namespace {

const char* const kUpdateBonusEvent = "UPDATE_BONUS_ITEMS_EVENT";

// Only entries that check their location and belong to another one are foreign; all others show on
// every location.
bool IsForeign(const InteractiveItem& item, const std::string& locationId) {
  return item.GetCheckLocation() && item.GetLocationId() != locationId;
}

bool IsHiddenFromLocation(const InteractiveItem& item, const std::string& locationId) {
  const int state = item.GetItemState();
  return state == InteractiveItem::kHeld || state == InteractiveItem::kDeleted ||
         IsForeign(item, locationId);
}

// An update may reach a script that changes the list, or leaves the
// location: the walk stops once it has, and says so.
template <class List>
bool UpdateBackwards(const List& list, float dt, const AScreen::LeaveCheck& here) {
  return WalkBackwards(list, [dt, &here](const auto& item) {
    item->Update(dt);
    return here.Left();
  });
}

// The same, passing the list by while it rests (a walk the location's
// leaving cut short does not tell whether it does).
template <class List>
bool UpdateUnlessResting(const List& list, float dt, RestMark& rest,
                         const AScreen::LeaveCheck& here) {
  // While the mark holds, the list gets no update at all this frame.
  if (rest.Holds()) return false;
  const bool busy = UpdateBusyBackwards(list, dt, [&here] { return here.Left(); });
  // After a leave the rest mark is left as it was, since the cut-short walk does not say whether
  // the list is busy.
  if (here.Left()) return true;
  // The list is recorded as resting only when no item reported itself busy.
  rest.Record(!busy);
  return false;
}

template <class List>
bool UpdateForwards(const List& list, float dt, const AScreen::LeaveCheck& here) {
  return WalkForwards(list, [dt, &here](const auto& item) {
    item->Update(dt);
    return here.Left();
  });
}

}  // namespace

bool LocationScreen::Load(float dt) {
  if (UserDataLuaTableWrapper::GetString("game_mode") == "marathon") LoadCommonSettings();
  // Keys saved while something was on the mouse would refuse every click here.
  HeldItem::ClearUnlessHeld();
  // Sync first, then restore, then check, so that the first completion check on entry sees this
  // location's inventory states and found records.
  SyncInventoryWithLocation();
  RestoreFoundState();
  // A null sender with kind search_item runs the completion test at once, so a location that is
  // already complete sends its notice on entry.
  CanUserClickAnyItem(nullptr, "search_item", "");
  return AScreen::Load(dt);
}

void LocationScreen::SyncInventoryWithLocation() {
  for (const std::shared_ptr<InteractiveItem>& item : InteractiveItem::GetItems()) {
    const int state = item->GetItemState();
    // Only entries in states up to kContourAlt are reconsidered; later states stay as they are.
    if (state > InteractiveItem::kContourAlt) continue;
    bool matched = false;
    for (const auto& twin : m_items.InteractiveItems()) {
      // A twin matches by its linked id, and the first match decides.
      if (twin->GetLinkedId() != item->GetId()) continue;
      matched = true;
      // A matched entry becomes a contour only while its twin still waits; otherwise its state is
      // kept.
      if (twin->GetItemState() == InteractiveItemOnLocation::kWaiting)
        item->SetState(InteractiveItem::kContour);
      break;
    }
    // An entry with no twin here gets kContourAlt, one of the states IsWithinReach rules out.
    if (!matched) item->SetState(InteractiveItem::kContourAlt);
  }
  for (const std::shared_ptr<EvidenceItem>& item : EvidenceItem::GetItems()) {
    const int state = item->GetItemState();
    if (state > EvidenceItem::kContourAlt) continue;
    bool matched = false;
    for (const auto& twin : m_items.EvidenceItems()) {
      if (twin->GetLinkedId() != item->GetId()) continue;
      matched = true;
      if (twin->GetItemState() == EvidenceItemOnLocation::kWaiting)
        item->SetState(EvidenceItem::kContour);
      break;
    }
    if (!matched) item->SetState(EvidenceItem::kContourAlt);
  }
}

void LocationScreen::OnFrame(float dt) {
  // A stopped or paused clock freezes the whole location, effects and error clicks included.
  if (GameClock::IsStopped() || GameClock::IsPaused()) return;

  const LocationItems::Walk walk(m_items);
  const std::string& id = GetId();
  // Items call the script as they go: once it has left this location (or
  // deleted it), the rest of the location's frame is skipped, from the next
  // item of the group on.
  const LeaveCheck here(*this);
  here.Run(
      [&] { UpdateBackwards(m_items.InteractiveItems(), dt, here); },
      [&] {
        WalkBackwards(InteractiveItem::ListInPlace(), [dt, &id, &here](const auto& entry) {
          // Entries that belong to another location are passed over, though the leave test still
          // runs after each one.
          if (!IsForeign(*entry, id)) entry->Update(dt);
          return here.Left();
        });
      },
      [&] { UpdateBackwards(m_items.EvidenceItems(), dt, here); },
      [&] { UpdateBackwards(EvidenceItem::ListInPlace(), dt, here); },
      [&] { UpdateUnlessResting(m_items.Coins(), dt, m_coinsRest, here); },
      [&] { UpdateUnlessResting(m_items.Marks(), dt, m_marksRest, here); },
      [&] { m_panel.Update(dt, false, &here); },
      [&] { UpdateBackwards(m_items.UsableItems(), dt, here); },
      [&] { UpdateBackwards(m_items.DoorItems(), dt, here); }, [&] { m_hints.Update(dt); },
      [&] { UpdateForwards(m_items.BonusItems(), dt, here); }, [&] { UpdateBandits(dt, here); },
      [&] { UpdateForwards(m_items.CasualItems(), dt, here); },
      [&] {
        if (m_postEffects.empty()) return;
        // The front is held by a copy during its update. It is popped only if the queue still
        // starts with it, since the update may reach a script that empties or changes the queue.
        const std::shared_ptr<ILocationPostEffect> front = m_postEffects.front();
        if (front->Update(dt) && !m_postEffects.empty() && m_postEffects.front() == front)
          m_postEffects.pop_front();
      },
      [&] {
        // After a leave nothing more is touched. Otherwise at most one finished error click, the
        // front one, is erased per frame.
        if (UpdateForwards(m_errorClicks, dt, here)) return;
        if (!m_errorClicks.empty() && m_errorClicks.front()->IsFinished())
          m_errorClicks.erase(m_errorClicks.begin());
      });
}

void LocationScreen::UpdateBandits(float dt, const LeaveCheck& here) {
  const LocationItems::Walk walk(m_items);
  const auto& bandits = m_items.Bandits();
  // Disabled bandits still finish what they are doing, and idle ones stay idle.
  if (!m_banditsEnabled) {
    WalkForwards(bandits, [dt, &here](const std::shared_ptr<Bandit>& bandit) {
      if (bandit->GetItemState() != Bandit::kIdle) bandit->Update(dt);
      return here.Left();
    });
    return;
  }
  if (bandits.empty()) return;
  // Any dialog on screen sends every bandit idle.
  if (IsAnyDialogOnScreen("")) {
    WalkForwards(bandits,
                 [](const std::shared_ptr<Bandit>& bandit) { bandit->SetState(Bandit::kIdle); });
    return;
  }
  // Only the first non-idle bandit in list order is updated. A new bandit is chosen only when all
  // of them are idle.
  for (const std::shared_ptr<Bandit>& bandit : bandits) {
    if (bandit->GetItemState() == Bandit::kIdle) continue;
    bandit->Update(dt);
    return;
  }

  HGE* engine = GetEngine();
  const Bandit::CommonData& data = *m_items.Common().bandits;
  // The times are drawn in milliseconds and turned into seconds; for example, a range of 2000 to
  // 4000 gives 2 to 4 seconds.
  const float wait = engine->Random_Float(data.waitTime.x, data.waitTime.y) / 1000.0f;
  const float visible = engine->Random_Float(data.visibleTime.x, data.visibleTime.y) / 1000.0f;
  const int count = static_cast<int>(bandits.size());
  int i = engine->Random_Int(0, count - 1);
  // Out-of-range draws of a scripted random source must not index past the list.
  i = std::max(0, std::min(i, count - 1));
  // Avoids the last bandit: with 3 bandits and last index 2, a draw of 2 becomes 1, and with last
  // index 0 a draw of 0 becomes 1. A single bandit repeats.
  if (count != 1 && i == s_lastBanditIndex) i = (i == count - 1) ? i - 1 : i + 1;
  s_lastBanditIndex = i;
  const std::shared_ptr<Bandit> bandit = bandits[static_cast<std::size_t>(i)];
  bandit->SetState(Bandit::kWaiting);
  bandit->SetWaitTime(wait);
  bandit->SetAppearTime(data.appearTime / 1000.0f);
  bandit->SetVisibleTime(visible);
  // The chosen bandit gets its first update in the same frame.
  bandit->Update(dt);
}

void LocationScreen::RenderLayer(const std::string& layer) {
  const std::string& id = GetId();
  const LocationItems::DrawList& drawList = m_items.GetDrawList();
  if (layer == "items") {
    if (m_settings.usingInteractiveItems) {
      const InteractiveItem::List inventory = InteractiveItem::GetItems();
      // In the items layer only as many entries as there are panel columns are drawn.
      const std::size_t slots =
          std::min(inventory.size(), InteractiveItem::GetCommonData()->columns.size());
      for (std::size_t i = 0; i < slots; ++i)
        if (!IsHiddenFromLocation(*inventory[i], id)) inventory[i]->Render();
    }
    // Only enabled search entries are drawn on the panel.
    m_items.PanelDrawing().Draw(GetEngine(), m_items.SearchItems(),
                                [](const SearchItem& item) { return item.IsEnabled(); });
    // Mostly nothing flies: no walk of the whole list for it.
    if (Entity::CountOnTopLayer() > 0)
      for (const std::shared_ptr<Entity>& entity : drawList)
        if (entity->GetLayer() == kFlightLayer) entity->Render();
    return;
  }

  // Every other layer draws the scene without flying entities, which draw later, above the
  // bandits, inventory and post-effect.
  m_items.SceneDrawing().Draw(GetEngine(), drawList, [](const Entity& entity) {
    return entity.GetLayer() != kFlightLayer;
  });
  for (const std::shared_ptr<Bandit>& bandit : m_items.Bandits()) {
    if (bandit->GetItemState() == Bandit::kIdle) continue;
    // Disabled bandits are drawn in opaque white, their color reset on every frame.
    if (!m_banditsEnabled) bandit->SetColor(0xFFFFFFFF);
    bandit->Render();
  }
  if (m_settings.usingInteractiveItems)
    for (const std::shared_ptr<InteractiveItem>& item : InteractiveItem::GetItems())
      if (!IsHiddenFromLocation(*item, id)) item->Render();
  if (!m_postEffects.empty()) m_postEffects.front()->Render();
  if (Entity::CountOnTopLayer() > 0)
    for (const std::shared_ptr<Entity>& entity : drawList)
      if (entity->GetLayer() == kFlightLayer) entity->Render();
  // Error clicks and then hints draw last, on top of everything else.
  for (const std::shared_ptr<ErrorClick>& click : m_errorClicks) click->Render();
  m_hints.Render();
}

void LocationScreen::OnEvent(const Event& event) {
  // Any other event is ignored. The bonus event is passed to each bonus item in list order.
  if (event.GetName() != kUpdateBonusEvent) return;
  WalkForwards(m_items.BonusItems(), [&event](const std::shared_ptr<BonusItem>& item) {
    item->UpdateStateFromHandler(event);
  });
}

void LocationScreen::AddPostEffect(const std::shared_ptr<ILocationPostEffect>& effect) {
  // A null effect is dropped, so the frame never updates or draws a null front.
  if (effect) m_postEffects.push_back(effect);
}

void LocationScreen::AddErrorClick(const std::shared_ptr<ErrorClick>& click) {
  if (click) m_errorClicks.push_back(click);
}
