// The state numbers of every item kind. Scripts, panels and saved games know
// the kinds' states only by these numbers (the item-state functions, the
// location's tests), so each is pinned here to its value, not to the code's
// name for it.
#include <gtest/gtest.h>

#include "items/bandit.h"
#include "items/bonus_item.h"
#include "items/casual_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"

namespace {

// One pinned state. The kind and meaning only label a failure; number and code are the values
// being compared.
struct StateNumber {
  const char* kind;
  const char* meaning;
  // Written as a literal, so the check does not follow the enum when the enum changes.
  int number;
  // The enum constant under test, converted to int for the comparison.
  int code;
};

// The numbers are not all dense: BonusItem has no 1 and CasualItem jumps from 0 to 4, and those
// gaps are pinned too, so renumbering fails even if order is kept. Inventory and evidence entries
// agree up to founded (3) and then diverge: held is 4 against 6, and deleted is 6 against 8, the
// numbers the twin test sets on used entries. Both twin kinds share 0 to 3, which the twin test
// reads through PanelItemOnLocation.
const StateNumber kStates[] = {
    {"Piece", "not yet in play", 0, Piece::kWaiting},
    {"Piece", "on the scene, clickable", 1, Piece::kClickable},
    {"Piece", "flying", 2, Piece::kFlying},
    {"Piece", "not used", 3, Piece::kUnused},
    {"Piece", "halted at a route point", 4, Piece::kHalted},
    {"Piece", "arrived, its burst fading", 5, Piece::kArrived},
    {"Piece", "done", 6, Piece::kDone},

    {"SearchItem", "not in play", 0, SearchItem::kWaiting},
    {"SearchItem", "in play", 1, SearchItem::kInPlay},
    {"SearchItem", "complete", 2, SearchItem::kComplete},
    {"SearchItem", "complete, its list effect over", 3, SearchItem::kGone},

    {"CoinItem", "untouched", 0, CoinItem::kUntouched},
    {"CoinItem", "flying", 1, CoinItem::kFlying},
    {"CoinItem", "landed, its burst fading", 2, CoinItem::kLanded},
    {"CoinItem", "done", 3, CoinItem::kDone},
    {"MarkItem", "untouched", 0, MarkItem::kUntouched},
    {"MarkItem", "flying", 1, MarkItem::kFlying},
    {"MarkItem", "landed, its burst fading", 2, MarkItem::kLanded},
    {"MarkItem", "done", 3, MarkItem::kDone},

    {"BonusItem", "after loading", 0, BonusItem::kLoaded},
    {"BonusItem", "shown, clickable", 2, BonusItem::kShown},
    {"BonusItem", "taken (one frame)", 3, BonusItem::kTaken},
    {"BonusItem", "final", 4, BonusItem::kFinal},

    {"CasualItem", "shown", 0, CasualItem::kShown},
    {"CasualItem", "clicked", 4, CasualItem::kClicked},
    {"CasualItem", "found, inert", 5, CasualItem::kFound},

    {"Bandit", "idle", 0, Bandit::kIdle},
    {"Bandit", "waiting", 1, Bandit::kWaiting},
    {"Bandit", "fading in", 2, Bandit::kFadingIn},
    {"Bandit", "visible", 3, Bandit::kVisible},
    {"Bandit", "leaving", 4, Bandit::kLeaving},
    {"Bandit", "shot", 5, Bandit::kShot},

    {"DoorItem", "closed", 0, DoorItem::kClosed},
    {"DoorItem", "opening", 1, DoorItem::kOpening},
    {"DoorItem", "open, leads on", 2, DoorItem::kOpen},
    {"DoorItem", "clicked, waits for the script", 3, DoorItem::kWaiting},
    {"DoorItem", "open, the location behind complete", 4, DoorItem::kComplete},

    {"UsableItem", "closed", 0, UsableItem::kClosed},
    {"UsableItem", "opening", 1, UsableItem::kOpening},
    {"UsableItem", "open", 2, UsableItem::kOpen},
    {"UsableItem", "draws nothing", 3, UsableItem::kGone},
    {"UsableItem", "clicked, waits for the script", 4, UsableItem::kWaiting},

    {"InteractiveItem", "not yet known", 0, InteractiveItem::kUnknown},
    {"InteractiveItem", "contour", 1, InteractiveItem::kContour},
    {"InteractiveItem", "contour, owned elsewhere", 2, InteractiveItem::kContourAlt},
    {"InteractiveItem", "founded", 3, InteractiveItem::kFounded},
    {"InteractiveItem", "held by the mouse", 4, InteractiveItem::kHeld},
    {"InteractiveItem", "moving to menu", 5, InteractiveItem::kFlyingBack},
    {"InteractiveItem", "deleted", 6, InteractiveItem::kDeleted},

    {"EvidenceItem", "not yet known", 0, EvidenceItem::kUnknown},
    {"EvidenceItem", "contour", 1, EvidenceItem::kContour},
    {"EvidenceItem", "contour, owned elsewhere", 2, EvidenceItem::kContourAlt},
    {"EvidenceItem", "founded", 3, EvidenceItem::kFounded},
    {"EvidenceItem", "appearing (mini-game)", 4, EvidenceItem::kAppearing},
    {"EvidenceItem", "waiting to appear (mini-game)", 5, EvidenceItem::kWaiting},
    {"EvidenceItem", "held by the mouse", 6, EvidenceItem::kHeld},
    {"EvidenceItem", "moving to menu", 7, EvidenceItem::kFlyingBack},
    {"EvidenceItem", "deleted", 8, EvidenceItem::kDeleted},

    {"InteractiveItemOnLocation", "waiting", 0, InteractiveItemOnLocation::kWaiting},
    {"InteractiveItemOnLocation", "flying", 1, InteractiveItemOnLocation::kFlying},
    {"InteractiveItemOnLocation", "landed", 2, InteractiveItemOnLocation::kLanded},
    {"InteractiveItemOnLocation", "done", 3, InteractiveItemOnLocation::kDone},
    {"EvidenceItemOnLocation", "waiting", 0, EvidenceItemOnLocation::kWaiting},
    {"EvidenceItemOnLocation", "flying", 1, EvidenceItemOnLocation::kFlying},
    {"EvidenceItemOnLocation", "landed", 2, EvidenceItemOnLocation::kLanded},
    {"EvidenceItemOnLocation", "done", 3, EvidenceItemOnLocation::kDone},
};

// A plain TEST with no fixture, since every value here is a compile-time constant.
TEST(ItemStates, EveryKindsStatesHaveTheirNumbers) {
  // Uses EXPECT rather than ASSERT, so one run reports every wrong number, each tagged with its
  // kind and meaning.
  for (const StateNumber& state : kStates)
    EXPECT_EQ(state.code, state.number) << state.kind << ": " << state.meaning;
}

}  // namespace
