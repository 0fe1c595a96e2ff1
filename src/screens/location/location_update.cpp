#include <algorithm>
#include <functional>
#include <string>

#include "controls/error_click.h"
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
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "screens/location/location_post_effect.h"
#include "screens/location/location_screen.h"

int LocationScreen::s_lastBanditIndex = -1;

namespace {

const char* const kBonusEvent = "UPDATE_BONUS_ITEMS_EVENT";

// Finishing runs flights to their end in steps of at least a frame, so that a
// zero frame time cannot stall it; an item that still does not get there
// gives up after this many steps.
const float kMinFinishStep = 1.0f / 60.0f;
const int kMaxFinishSteps = 10000;

bool IsForeign(const InteractiveItem& item, const std::string& locationId) {
  return item.GetCheckLocation() && item.GetLocationId() != locationId;
}

bool IsHiddenFromLocation(const InteractiveItem& item, const std::string& locationId) {
  const int state = item.GetItemState();
  return state == InteractiveItem::kHeld || state == InteractiveItem::kDeleted ||
         IsForeign(item, locationId);
}

// By index and reference: the list may change under an update (the screen
// keeps what it drops alive until the walk is over).
template <class List>
void UpdateBackwards(const List& list, float dt) {
  for (std::size_t i = list.size(); i-- > 0;)
    if (i < list.size()) list[i]->Update(dt);
}

// The same, passing by the items whose update would do nothing.
// Updates the items that are not idle; true when there were any.
template <class List>
bool UpdateBusyBackwards(const List& list, float dt) {
  bool busy = false;
  for (std::size_t i = list.size(); i-- > 0;) {
    if (i < list.size() && !list[i]->IsIdle()) {
      busy = true;
      list[i]->Update(dt);
    }
  }
  return busy;
}

// The same, passing the list by while it rests.
template <class List>
void UpdateBusyBackwards(const List& list, float dt, RestMark& rest) {
  if (!rest.Holds()) rest.Record(!UpdateBusyBackwards(list, dt));
}

template <class List>
void UpdateForwards(const List& list, float dt) {
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->Update(dt);
}

}  // namespace

bool LocationScreen::Load(float dt) {
  if (UserDataLuaTableWrapper::GetString("game_mode") == "marathon") LoadCommonSettings();
  // Keys saved while something was on the mouse would refuse every click here.
  HeldItem::ClearUnlessHeld();
  SyncInventoryWithLocation();
  RestoreFoundState();
  CanUserClickAnyItem(nullptr, "search_item", "");
  return AScreen::Load(dt);
}

void LocationScreen::SyncInventoryWithLocation() {
  for (const std::shared_ptr<InteractiveItem>& item : InteractiveItem::GetItems()) {
    const int state = item->GetItemState();
    if (state > InteractiveItem::kContourAlt) continue;
    bool matched = false;
    for (const auto& twin : m_items.InteractiveItems()) {
      if (twin->GetLinkedId() != item->GetId()) continue;
      matched = true;
      if (twin->GetItemState() == InteractiveItemOnLocation::kWaiting)
        item->SetState(InteractiveItem::kContour);
      break;
    }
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

bool LocationScreen::FreeResources(float dt) {
  if (g_cursor_manager) g_cursor_manager->Hide(false, true);
  const bool muted = g_audio_manager && g_audio_manager->AreEffectsMuted();
  if (g_audio_manager) g_audio_manager->SetEffectsMuted(true);
  try {
    FinishPendingAnimations(dt);
  } catch (...) {
    if (g_audio_manager) g_audio_manager->SetEffectsMuted(muted);
    throw;
  }
  if (g_audio_manager) g_audio_manager->SetEffectsMuted(muted);
  return AScreen::FreeResources(dt);
}

void LocationScreen::OnFrame(float dt) {
  if (GameClock::IsStopped() || GameClock::IsPaused()) return;

  const LocationItems::Walk walk(m_items);
  const std::string& id = GetId();
  UpdateBackwards(m_items.InteractiveItems(), dt);
  const InteractiveItem::List inventory = InteractiveItem::GetItems();
  for (std::size_t i = inventory.size(); i-- > 0;)
    if (!IsForeign(*inventory[i], id)) inventory[i]->Update(dt);
  UpdateBackwards(m_items.EvidenceItems(), dt);
  UpdateBackwards(EvidenceItem::GetItems(), dt);
  UpdateBusyBackwards(m_items.Coins(), dt, m_coinsRest);
  UpdateBusyBackwards(m_items.Marks(), dt, m_marksRest);
  m_panel.Update(dt, false);
  UpdateBackwards(m_items.UsableItems(), dt);
  UpdateBackwards(m_items.DoorItems(), dt);
  m_hints.Update(dt);
  UpdateForwards(m_items.BonusItems(), dt);
  UpdateBandits(dt);
  UpdateForwards(m_items.CasualItems(), dt);

  if (!m_postEffects.empty()) {
    const std::shared_ptr<ILocationPostEffect> front = m_postEffects.front();
    if (front->Update(dt) && !m_postEffects.empty() && m_postEffects.front() == front)
      m_postEffects.pop_front();
  }

  UpdateForwards(m_errorClicks, dt);
  if (!m_errorClicks.empty() && m_errorClicks.front()->IsFinished())
    m_errorClicks.erase(m_errorClicks.begin());
}

void LocationScreen::UpdateBandits(float dt) {
  const LocationItems::Walk walk(m_items);
  const auto& bandits = m_items.Bandits();
  if (!m_banditsEnabled) {
    for (std::size_t i = 0; i < bandits.size(); ++i)
      if (bandits[i]->GetItemState() != Bandit::kIdle) bandits[i]->Update(dt);
    return;
  }
  if (bandits.empty()) return;
  if (IsAnyDialogOnScreen("")) {
    for (std::size_t i = 0; i < bandits.size(); ++i) bandits[i]->SetState(Bandit::kIdle);
    return;
  }
  for (const std::shared_ptr<Bandit>& bandit : bandits) {
    if (bandit->GetItemState() == Bandit::kIdle) continue;
    bandit->Update(dt);
    return;
  }

  HGE* engine = GetEngine();
  const Bandit::CommonData& data = Bandit::GetCommonData();
  const float wait = engine->Random_Float(data.waitTime.x, data.waitTime.y) / 1000.0f;
  const float visible = engine->Random_Float(data.visibleTime.x, data.visibleTime.y) / 1000.0f;
  const int count = static_cast<int>(bandits.size());
  int i = engine->Random_Int(0, count - 1);
  // Out-of-range draws of a scripted random source must not index past the list.
  i = std::max(0, std::min(i, count - 1));
  if (count != 1 && i == s_lastBanditIndex) i = (i == count - 1) ? i - 1 : i + 1;
  s_lastBanditIndex = i;
  const std::shared_ptr<Bandit> bandit = bandits[static_cast<std::size_t>(i)];
  bandit->SetState(Bandit::kWaiting);
  bandit->SetWaitTime(wait);
  bandit->SetAppearTime(data.appearTime / 1000.0f);
  bandit->SetVisibleTime(visible);
  bandit->Update(dt);
}

void LocationScreen::RenderLayer(const std::string& layer) {
  const std::string& id = GetId();
  const LocationItems::DrawList& drawList = m_items.GetDrawList();
  if (layer == "items") {
    if (m_settings.usingInteractiveItems) {
      const InteractiveItem::List inventory = InteractiveItem::GetItems();
      const std::size_t slots =
          std::min(inventory.size(), InteractiveItem::GetCommonData().columns.size());
      for (std::size_t i = 0; i < slots; ++i)
        if (!IsHiddenFromLocation(*inventory[i], id)) inventory[i]->Render();
    }
    m_items.PanelDrawing().Draw(GetEngine(), m_items.SearchItems(),
                                [](const SearchItem& item) { return item.IsEnabled(); });
    // Mostly nothing flies: no walk of the whole list for it.
    if (Entity::CountOnTopLayer() > 0)
      for (const std::shared_ptr<Entity>& entity : drawList)
        if (entity->GetLayer() == kFlightLayer) entity->Render();
    return;
  }

  m_items.SceneDrawing().Draw(GetEngine(), drawList, [](const Entity& entity) {
    return entity.GetLayer() != kFlightLayer;
  });
  for (const std::shared_ptr<Bandit>& bandit : m_items.Bandits()) {
    if (bandit->GetItemState() == Bandit::kIdle) continue;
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
  for (const std::shared_ptr<ErrorClick>& click : m_errorClicks) click->Render();
  m_hints.Render();
}

void LocationScreen::OnEvent(const Event& event) {
  if (event.GetName() != kBonusEvent) return;
  const auto& bonusItems = m_items.BonusItems();
  for (const std::shared_ptr<BonusItem>& item :
       std::vector<std::shared_ptr<BonusItem>>(bonusItems.begin(), bonusItems.end()))
    item->UpdateStateFromHandler(event);
}

void LocationScreen::AddPostEffect(const std::shared_ptr<ILocationPostEffect>& effect) {
  if (effect) m_postEffects.push_back(effect);
}

void LocationScreen::AddErrorClick(const std::shared_ptr<ErrorClick>& click) {
  if (click) m_errorClicks.push_back(click);
}

namespace {

// Steps while the item is still going; false (and a log line) when it never
// got there.
bool StepWhile(HGE* engine, const Entity& item, const std::function<bool()>& going,
               const std::function<void()>& step) {
  for (int n = 0; n < kMaxFinishSteps; ++n) {
    if (!going()) return true;
    step();
  }
  if (!going()) return true;
  if (engine)
    engine->System_Log("%s", ("location: " + item.GetId() + " did not finish its animation in " +
                              std::to_string(kMaxFinishSteps) + " steps")
                                 .c_str());
  return false;
}

// Marks, coins and the panel twins: the flight (state 1) ends where it lands
// (state 2), whose burst is cut short; landing and the end record the item.
template <class List>
void FinishFlights(HGE* engine, const List& list, float step) {
  using Item = typename List::value_type::element_type;
  for (std::size_t i = list.size(); i-- > 0;) {
    const auto item = list[i];
    StepWhile(engine, *item, [&] { return item->GetItemState() == Item::kFlying; },
              [&] { item->Update(step); });
    StepWhile(engine, *item, [&] { return item->GetItemState() == Item::kLanded; },
              [&] {
                item->ResetParticles();
                item->Update(step);
              });
  }
}

// Evidence twins: unlike the others, the landing burst plays to its end.
template <class List>
void FinishEvidenceFlights(HGE* engine, const List& list, float step) {
  using Item = typename List::value_type::element_type;
  for (std::size_t i = list.size(); i-- > 0;) {
    const auto item = list[i];
    StepWhile(
        engine, *item,
        [&] {
          const int state = item->GetItemState();
          return state == Item::kFlying || state == Item::kLanded;
        },
        [&] { item->Update(step); });
  }
}

// Usable items and doors: an opening (state 1) plays out, so the item is
// recorded open.
template <class List>
void FinishOpenings(HGE* engine, const List& list, float step) {
  using Item = typename List::value_type::element_type;
  for (std::size_t i = list.size(); i-- > 0;) {
    const auto item = list[i];
    StepWhile(engine, *item, [&] { return item->GetItemState() == Item::kOpening; },
              [&] { item->Update(step); });
  }
}

}  // namespace

void LocationScreen::FinishPendingAnimations(float dt) {
  const LocationItems::Walk walk(m_items);
  HGE* engine = GetEngine();
  const float step = std::max(dt, kMinFinishStep);
  // Two walks. The steps reach scripts (landing events, on_all_found, the
  // handler of an entry brought to the panel, a door's opening, a
  // post-effect's end) that may set going an item an earlier step has
  // already passed: a coin clicked, a piece sent flying, an entry carried.
  // And in names mode each walk strikes out one found name.
  for (int run = 0; run < 2; ++run) {
    // The mouse lets go of its entry; entries on their way land in their slots.
    FinishInventoryEntries(step);
    // A mark or coin counts once it lands.
    FinishFlights(engine, m_items.Marks(), step);
    FinishFlights(engine, m_items.Coins(), step);
    // A piece counts once it reaches the list, an entry once it leaves it.
    FinishSearchItems(step);
    // A usable item or door is recorded open once its opening has played.
    FinishOpenings(engine, m_items.UsableItems(), step);
    FinishOpenings(engine, m_items.DoorItems(), step);
    // A twin fills its panel entry as it lands.
    FinishFlights(engine, m_items.InteractiveItems(), step);
    FinishEvidenceFlights(engine, m_items.EvidenceItems(), step);
    // Emitting particles would be left alight on the next entry.
    m_hints.Finish(step, kMaxFinishSteps);
    // An effect may still change the items (the photo effect finds pieces,
    // the images-mode effect lays the panel out anew).
    FinishPostEffects(step);
    // Error clicks record nothing: they go.
    m_errorClicks.clear();
  }
}

// A carried entry goes back to its slot, and every entry flying back lands
// and records itself found; one that never lands is put in its slot.
void LocationScreen::FinishInventoryEntries(float step) {
  HGE* engine = GetEngine();
  const InteractiveItem::List inventory = InteractiveItem::GetItems();
  for (std::size_t i = inventory.size(); i-- > 0;) {
    InteractiveItem& item = *inventory[i];
    if (item.GetItemState() == InteractiveItem::kHeld) {
      item.SetState(InteractiveItem::kFlyingBack);
      // Keys left naming it would keep every item of the next screen from
      // taking a click.
      if (HeldItem::Type() == "InteractiveItem" && HeldItem::Id() == item.GetId())
        HeldItem::Clear();
    }
    if (!StepWhile(
            engine, item, [&] { return item.GetItemState() == InteractiveItem::kFlyingBack; },
            [&] { item.Update(step); }))
      item.SetState(InteractiveItem::kFounded);
  }
}

// Every piece on its way lands on the panel. Then the first found entry: in
// images mode the panel slides it out (and brings the next one in), and the
// entries are looked at again; in names mode it is struck out and tells it
// was found, and the step ends.
void LocationScreen::FinishSearchItems(float step) {
  HGE* engine = GetEngine();
  for (int pass = 0; pass < kMaxFinishSteps; ++pass) {
    bool again = false;
    bool stop = false;
    const std::vector<std::shared_ptr<SearchItem>> items = m_items.SearchItems();
    for (const std::shared_ptr<SearchItem>& item : items) {
      for (const std::shared_ptr<Piece>& piece : item->GetPieces()) {
        StepWhile(engine, *piece, [&] { return piece->GetItemState() == Piece::kFlying; },
                  [&] { piece->Update(step); });
        StepWhile(engine, *piece, [&] { return piece->GetItemState() == Piece::kArrived; },
                  [&] {
                    piece->ResetParticles();
                    piece->Update(step);
                  });
      }
      if (item->GetItemState() != SearchItem::kComplete) continue;
      if (m_panel.GetListMode() == kImagesMode) {
        m_panel.Update(step, true);
        again = true;
      } else {
        item->SetState(SearchItem::kGone);
        item->NotifyFound();
        stop = true;
      }
      break;
    }
    if (!again || stop) break;
  }
}

// The queue runs to its end, one effect after the other; one that never
// reports finished is dropped.
void LocationScreen::FinishPostEffects(float step) {
  HGE* engine = GetEngine();
  for (int n = 0; !m_postEffects.empty(); ++n) {
    const std::shared_ptr<ILocationPostEffect> front = m_postEffects.front();
    if (n >= kMaxFinishSteps) {
      if (engine) engine->System_Log("%s", "location: a post-effect did not finish; dropped");
      m_postEffects.pop_front();
      n = 0;
      continue;
    }
    if (front->Update(step) && !m_postEffects.empty() && m_postEffects.front() == front) {
      m_postEffects.pop_front();
      n = 0;
    }
  }
}
