// Leaving a location: every flight, opening and effect still going is run to
// its end, with the sounds off, so that each item records itself before the
// next screen comes.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/list_walk.h"
#include "core/program_services.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item_on_location.h"
#include "items/held_item.h"
#include "items/interactive_item.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "screens/location/location_post_effect.h"
#include "screens/location/location_screen.h"

namespace {

// Finishing runs flights to their end in steps of at least a frame, so that a
// zero frame time cannot stall it; an item that still does not get there
// gives up after this many steps.
const float kMinFinishStep = 1.0f / 60.0f;
const int kMaxFinishSteps = 10000;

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
  WalkBackwards(list, [&](const std::shared_ptr<Item>& item) {
    StepWhile(engine, *item, [&] { return item->GetItemState() == Item::kFlying; },
              [&] { item->Update(step); });
    StepWhile(engine, *item, [&] { return item->GetItemState() == Item::kLanded; },
              [&] {
                item->ResetParticles();
                item->Update(step);
              });
  });
}

// Evidence twins: unlike the others, the landing burst plays to its end.
template <class List>
void FinishEvidenceFlights(HGE* engine, const List& list, float step) {
  using Item = typename List::value_type::element_type;
  WalkBackwards(list, [&](const std::shared_ptr<Item>& item) {
    StepWhile(
        engine, *item,
        [&] {
          const int state = item->GetItemState();
          return state == Item::kFlying || state == Item::kLanded;
        },
        [&] { item->Update(step); });
  });
}

// Usable items and doors: an opening (state 1) plays out, so the item is
// recorded open.
template <class List>
void FinishOpenings(HGE* engine, const List& list, float step) {
  using Item = typename List::value_type::element_type;
  WalkBackwards(list, [&](const std::shared_ptr<Item>& item) {
    StepWhile(engine, *item, [&] { return item->GetItemState() == Item::kOpening; },
              [&] { item->Update(step); });
  });
}

}  // namespace

bool LocationScreen::FreeResources(float dt) {
  if (CursorManager* cursors = GetProgramServices().cursors) cursors->Hide(false, true);
  AudioManager* audio = GetProgramServices().audio;
  const bool muted = audio && audio->AreEffectsMuted();
  if (audio) audio->SetEffectsMuted(true);
  try {
    FinishPendingAnimations(dt);
  } catch (...) {
    if (audio) audio->SetEffectsMuted(muted);
    throw;
  }
  if (audio) audio->SetEffectsMuted(muted);
  return AScreen::FreeResources(dt);
}

void LocationScreen::FinishPendingAnimations(float dt) {
  const LocationItems::Walk walk(m_items);
  HGE* engine = GetEngine();
  const float step = std::max(dt, kMinFinishStep);
  // Two walks. The steps reach scripts (landing events, on_all_found, the
  // handler of an entry brought to the panel, a door's opening, a
  // post-effect's end) that may set going an item an earlier step has
  // already passed: a coin clicked, a piece sent flying, an entry carried.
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
  const auto finish = [&](const std::shared_ptr<InteractiveItem>& entry) {
    InteractiveItem& item = *entry;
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
  };
  // A landing reaches the scripts, which may build the list anew.
  WalkBackwards(InteractiveItem::ListInPlace(), finish);
}

// Every piece on its way lands on the panel. Then each found entry: in images
// mode the panel slides it out (and brings the next one in); in names mode it
// is struck out and tells it was found. Every one is done before the next
// screen comes, however many landed at once, or a close right after leaving
// would lose them.
void LocationScreen::FinishSearchItems(float step) {
  HGE* engine = GetEngine();
  for (int pass = 0; pass < kMaxFinishSteps; ++pass) {
    bool again = false;
    const std::vector<std::shared_ptr<SearchItem>> items = m_items.SearchItems();
    for (const std::shared_ptr<SearchItem>& item : items) {
      WalkForwards(item->GetPieces(), [&](const std::shared_ptr<Piece>& piece) {
        StepWhile(engine, *piece, [&] { return piece->GetItemState() == Piece::kFlying; },
                  [&] { piece->Update(step); });
        StepWhile(engine, *piece, [&] { return piece->GetItemState() == Piece::kArrived; },
                  [&] {
                    piece->ResetParticles();
                    piece->Update(step);
                  });
      });
      if (item->GetItemState() != SearchItem::kComplete) continue;
      if (m_panel.GetListMode() == kImagesMode) {
        m_panel.Update(step, true);
        again = true;
      } else {
        item->SetState(SearchItem::kGone);
        item->NotifyFound();
        again = true;
      }
      break;
    }
    if (!again) break;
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
