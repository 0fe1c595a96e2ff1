#include <algorithm>
#include <functional>
#include <string>

#include "controls/error_click.h"
#include "core/player.h"
#include "framework/game_clock.h"
#include "hgeparticle.h"
#include "hgesprite.h"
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
#include "items/slot_item.h"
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

class LocationScreen::WalkScope {
 public:
  explicit WalkScope(LocationScreen& screen) : m_screen(screen) { ++m_screen.m_walks; }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;
  ~WalkScope() {
    // clear() keeps the room for the next frame's walk.
    if (--m_screen.m_walks == 0) m_screen.m_retired.clear();
  }

 private:
  LocationScreen& m_screen;
};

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
    for (const auto& twin : m_interactiveItems) {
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
    for (const auto& twin : m_evidenceItems) {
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

  const WalkScope walk(*this);
  const std::string& id = GetId();
  UpdateBackwards(m_interactiveItems, dt);
  const InteractiveItem::List inventory = InteractiveItem::GetItems();
  for (std::size_t i = inventory.size(); i-- > 0;)
    if (!IsForeign(*inventory[i], id)) inventory[i]->Update(dt);
  UpdateBackwards(m_evidenceItems, dt);
  UpdateBackwards(EvidenceItem::GetItems(), dt);
  UpdateBusyBackwards(m_coins, dt, m_coinsRest);
  UpdateBusyBackwards(m_marks, dt, m_marksRest);
  UpdateSearchItems(dt, false);
  UpdateBackwards(m_usableItems, dt);
  UpdateBackwards(m_doorItems, dt);

  if (m_hintParticles) {
    if (m_hintEmissionTimeLeft <= 0.0f) {
      m_hintEmissionTimeLeft = 0.0f;
      m_hintParticles->info.nEmission = 0;
    } else {
      m_hintEmissionTimeLeft -= dt;
    }
    m_hintParticles->Update(dt);
  }

  UpdateForwards(m_bonusItems, dt);
  UpdateBandits(dt);
  UpdateForwards(m_casualItems, dt);

  if (!m_postEffects.empty()) {
    const std::shared_ptr<ILocationPostEffect> front = m_postEffects.front();
    if (front->Update(dt) && !m_postEffects.empty() && m_postEffects.front() == front)
      m_postEffects.pop_front();
  }

  UpdateForwards(m_errorClicks, dt);
  if (!m_errorClicks.empty() && m_errorClicks.front()->IsFinished())
    m_errorClicks.erase(m_errorClicks.begin());
}

void LocationScreen::UpdateSearchItems(float dt, bool finishing) {
  if (m_searchItemsRest.Holds()) return;
  const WalkScope walk(*this);
  bool busy = UpdateBusyBackwards(m_searchItems, dt);
  if (m_listMode == kImagesMode && SlideImagePanel(dt, finishing)) busy = true;
  if (m_listMode == kNamesMode && CountDownFoundNames(dt)) busy = true;
  // At rest while no entry had work and none slides out of the panel.
  m_searchItemsRest.Record(!busy);
}

bool LocationScreen::CountDownFoundNames(float dt) {
  bool counting = false;
  // By index: an entry's end may reach a script that changes the list.
  for (std::size_t i = 0; i < m_searchItems.size(); ++i) {
    const std::shared_ptr<SearchItem> item = m_searchItems[i];
    // A strike-out burst ends its entry itself.
    if (item->GetItemState() != SearchItem::kComplete ||
        item->GetStrikeParticles().IsInitialized())
      continue;
    item->UpdateShiftTimer(-dt);
    if (item->GetItemState() == SearchItem::kComplete) counting = true;
  }
  return counting;
}

bool LocationScreen::SlideImagePanel(float dt, bool finishing) {
  bool sliding = false;
  bool itemLeft = false;
  for (std::size_t i = 0; i < m_searchItems.size(); ++i) {
    SearchItem& item = *m_searchItems[i];
    if (item.GetItemState() != SearchItem::kComplete) continue;
    sliding = true;
    hgeSprite* sprite = item.GetSprite();
    const float itemWidth = sprite ? sprite->GetWidth() : 0.0f;
    const float timeLeft = item.UpdateShiftTimer(-dt);
    float w = itemWidth;
    if (item.GetItemState() == SearchItem::kGone) {
      itemLeft = true;
      w = 0.0f;
    } else {
      const float timeToShift = SearchItem::GetCommonData().timeToShift;
      w = timeToShift > 0.0f ? w * (timeLeft / timeToShift) : 0.0f;
    }
    if (i + 1 < m_searchItems.size()) {
      const SearchItem& next = *m_searchItems[i + 1];
      hgeSprite* nextSprite = next.GetSprite();
      const float nextWidth = nextSprite ? nextSprite->GetWidth() : 0.0f;
      const hgeVector at = item.GetPosition();
      const hgeVector nextAt = next.GetPosition();
      const float dx = nextAt.x - (at.x - itemWidth / 2.0f + w + nextWidth / 2.0f);
      const float dy = nextAt.y - at.y;
      if (dx >= 0.00001f) {
        for (std::size_t k = i + 1; k < m_searchItems.size(); ++k) {
          const hgeVector p = m_searchItems[k]->GetPosition();
          m_searchItems[k]->SetPosition(p.x - dx, p.y - dy);
        }
      }
    }
    break;
  }
  if (!itemLeft) return sliding;

  for (auto it = m_searchItems.begin(); it != m_searchItems.end();) {
    const std::shared_ptr<SearchItem> item = *it;
    if (item->GetItemState() != SearchItem::kGone) {
      ++it;
      continue;
    }
    it = m_searchItems.erase(it);
    ForgetDrawing();
    for (const std::shared_ptr<Piece>& piece : item->GetPieces()) RemoveFromDrawList(piece.get());
    RemoveFromDrawList(item.get());
  }
  const int renderCount = SearchItem::GetCommonData().renderCount;
  if (static_cast<int>(m_searchItems.size()) < renderCount) return true;
  for (const std::shared_ptr<SearchItem>& item : m_searchItems) {
    if (item->GetItemState() != SearchItem::kWaiting) continue;
    item->ResetPieces();
    m_onSearchAddedOnPanel.Call("ssb", GetId(), item->GetId(), finishing);
    break;
  }
  return true;
}

void LocationScreen::UpdateBandits(float dt) {
  const WalkScope walk(*this);
  if (!m_banditsEnabled) {
    for (std::size_t i = 0; i < m_bandits.size(); ++i)
      if (m_bandits[i]->GetItemState() != Bandit::kIdle) m_bandits[i]->Update(dt);
    return;
  }
  if (m_bandits.empty()) return;
  if (IsAnyDialogOnScreen("")) {
    for (std::size_t i = 0; i < m_bandits.size(); ++i) m_bandits[i]->SetState(Bandit::kIdle);
    return;
  }
  for (const std::shared_ptr<Bandit>& bandit : m_bandits) {
    if (bandit->GetItemState() == Bandit::kIdle) continue;
    bandit->Update(dt);
    return;
  }

  HGE* engine = GetEngine();
  const Bandit::CommonData& data = Bandit::GetCommonData();
  const float wait = engine->Random_Float(data.waitTime.x, data.waitTime.y) / 1000.0f;
  const float visible = engine->Random_Float(data.visibleTime.x, data.visibleTime.y) / 1000.0f;
  const int count = static_cast<int>(m_bandits.size());
  int i = engine->Random_Int(0, count - 1);
  // Out-of-range draws of a scripted random source must not index past the list.
  i = std::max(0, std::min(i, count - 1));
  if (count != 1 && i == s_lastBanditIndex) i = (i == count - 1) ? i - 1 : i + 1;
  s_lastBanditIndex = i;
  const std::shared_ptr<Bandit> bandit = m_bandits[static_cast<std::size_t>(i)];
  bandit->SetState(Bandit::kWaiting);
  bandit->SetWaitTime(wait);
  bandit->SetAppearTime(data.appearTime / 1000.0f);
  bandit->SetVisibleTime(visible);
  bandit->Update(dt);
}

void LocationScreen::RenderLayer(const std::string& layer) {
  const std::string& id = GetId();
  if (layer == "items") {
    if (m_usingInteractiveItems) {
      const InteractiveItem::List inventory = InteractiveItem::GetItems();
      const std::size_t slots =
          std::min(inventory.size(), InteractiveItem::GetCommonData().columns.size());
      for (std::size_t i = 0; i < slots; ++i)
        if (!IsHiddenFromLocation(*inventory[i], id)) inventory[i]->Render();
    }
    m_panelDrawing.Draw(GetEngine(), m_searchItems,
                        [](const SearchItem& item) { return item.IsEnabled(); });
    // Mostly nothing flies: no walk of the whole list for it.
    if (Entity::CountOnTopLayer() > 0)
      for (const std::shared_ptr<Entity>& entity : m_drawList)
        if (entity->GetLayer() == kFlightLayer) entity->Render();
    return;
  }

  m_sceneDrawing.Draw(GetEngine(), m_drawList,
                      [](const Entity& entity) { return entity.GetLayer() != kFlightLayer; });
  for (const std::shared_ptr<Bandit>& bandit : m_bandits) {
    if (bandit->GetItemState() == Bandit::kIdle) continue;
    if (!m_banditsEnabled) bandit->SetColor(0xFFFFFFFF);
    bandit->Render();
  }
  if (m_usingInteractiveItems)
    for (const std::shared_ptr<InteractiveItem>& item : InteractiveItem::GetItems())
      if (!IsHiddenFromLocation(*item, id)) item->Render();
  if (!m_postEffects.empty()) m_postEffects.front()->Render();
  if (Entity::CountOnTopLayer() > 0)
    for (const std::shared_ptr<Entity>& entity : m_drawList)
      if (entity->GetLayer() == kFlightLayer) entity->Render();
  for (const std::shared_ptr<ErrorClick>& click : m_errorClicks) click->Render();
  if (m_hintParticles) m_hintParticles->Render();
}

void LocationScreen::OnEvent(const Event& event) {
  if (event.GetName() != kBonusEvent) return;
  for (const std::shared_ptr<BonusItem>& item : std::vector<std::shared_ptr<BonusItem>>(
           m_bonusItems.begin(), m_bonusItems.end()))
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

}  // namespace

void LocationScreen::FinishPendingAnimations(float dt) {
  const WalkScope walk(*this);
  HGE* engine = GetEngine();
  const float step = std::max(dt, kMinFinishStep);
  for (int run = 0; run < 2; ++run) {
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

    auto finishSlots = [&](const auto& list) {
      for (std::size_t i = list.size(); i-- > 0;) {
        const auto item = list[i];
        StepWhile(engine, *item, [&] { return item->GetItemState() == SlotItem::kFlying; },
                  [&] { item->Update(step); });
        StepWhile(engine, *item, [&] { return item->GetItemState() == SlotItem::kLanded; },
                  [&] {
                    item->ResetParticles();
                    item->Update(step);
                  });
      }
    };
    finishSlots(m_marks);
    finishSlots(m_coins);

    for (int pass = 0; pass < kMaxFinishSteps; ++pass) {
      bool again = false;
      bool stop = false;
      const std::vector<std::shared_ptr<SearchItem>> items = m_searchItems;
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
        if (m_listMode == kImagesMode) {
          UpdateSearchItems(step, true);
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

    auto finishOpenables = [&](const auto& list) {
      for (std::size_t i = list.size(); i-- > 0;) {
        const auto item = list[i];
        const int opening = 1;
        StepWhile(engine, *item, [&] { return item->GetItemState() == opening; },
                  [&] { item->Update(step); });
      }
    };
    finishOpenables(m_usableItems);
    finishOpenables(m_doorItems);

    for (std::size_t i = m_interactiveItems.size(); i-- > 0;) {
      const auto item = m_interactiveItems[i];
      StepWhile(
          engine, *item,
          [&] { return item->GetItemState() == InteractiveItemOnLocation::kFlying; },
          [&] { item->Update(step); });
      StepWhile(
          engine, *item,
          [&] { return item->GetItemState() == InteractiveItemOnLocation::kLanded; },
          [&] {
            item->ResetParticles();
            item->Update(step);
          });
    }
    for (std::size_t i = m_evidenceItems.size(); i-- > 0;) {
      const auto item = m_evidenceItems[i];
      StepWhile(
          engine, *item,
          [&] {
            const int state = item->GetItemState();
            return state == EvidenceItemOnLocation::kFlying ||
                   state == EvidenceItemOnLocation::kLanded;
          },
          [&] { item->Update(step); });
    }

    for (int n = 0; m_hintParticles && m_hintParticles->info.nEmission != 0 && n < kMaxFinishSteps;
         ++n) {
      if (m_hintEmissionTimeLeft <= 0.0f) {
        m_hintEmissionTimeLeft = 0.0f;
        m_hintParticles->info.nEmission = 0;
      } else {
        m_hintEmissionTimeLeft -= step;
      }
      m_hintParticles->Update(step);
    }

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

    m_errorClicks.clear();
  }
}

void LocationScreen::RebuildImagePanelWithFlyingPieces() {
  std::vector<std::shared_ptr<SearchItem>> flying;
  for (const std::shared_ptr<SearchItem>& item : m_searchItems) {
    for (const std::shared_ptr<Piece>& piece : item->GetPieces()) {
      const int state = piece->GetItemState();
      if (state == Piece::kFlying || state == Piece::kArrived) {
        flying.push_back(item);
        break;
      }
    }
  }
  if (flying.empty()) return;
  const std::size_t renderCount =
      static_cast<std::size_t>(std::max(0, SearchItem::GetCommonData().renderCount));
  if (flying.size() > renderCount) {
    if (HGE* engine = GetEngine())
      engine->System_Log("%s", ("items flying: " + std::to_string(flying.size()) +
                                " items to render (image mode): " + std::to_string(renderCount))
                                   .c_str());
    return;
  }
  for (const std::shared_ptr<SearchItem>& item : m_searchItems) {
    if (flying.size() >= renderCount) break;
    if (std::find(flying.begin(), flying.end(), item) == flying.end()) flying.push_back(item);
  }
  std::stable_sort(flying.begin(), flying.end(),
                   [](const std::shared_ptr<SearchItem>& a, const std::shared_ptr<SearchItem>& b) {
                     return a->GetPosition().x < b->GetPosition().x;
                   });
  for (std::size_t i = 0; i < flying.size(); ++i) {
    if (m_searchItems[i] == flying[i]) continue;
    for (std::size_t j = i + 1; j < m_searchItems.size(); ++j) {
      if (m_searchItems[j] != flying[i]) continue;
      SwapSearchItems(static_cast<unsigned>(i), static_cast<unsigned>(j));
      break;
    }
  }
}
