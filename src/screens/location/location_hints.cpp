/*
 * Picks what the player should act on next, shows a hint there, and measures how near the mouse is
 * to something findable. ShowHint tries free pieces, then closed usable items, then doors, and
 * stops at the first that hints. That hint fires the particle system Read built from the table, or
 * else the named magic effect. FireParticles starts an emission countdown that Update runs down;
 * when it expires, Update sets emission to zero, so each ShowHintOn method puts the configured
 * rate back before firing.
 */
#include "screens/location/location_hints.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/player.h"
#include "core/program_services.h"
#include "hge.h"
#include "hgeparticle.h"
#include "hgesprite.h"
#include "items/door_item.h"
#include "items/interactive_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "lua/lua_call.h"
#include "lua/lua_support.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "screens/location/location_items.h"
#include "screens/location/location_rules.h"

namespace {

// The middle of the item's picture (at its horizontal scale) plus its own
// offset, from the item's position.
hgeVector HintPoint(hgeSprite* sprite, const Entity& item, const hgeVector& offset) {
  hgeVector half(0.0f, 0.0f);
  // Both half extents use the horizontal scale: a 40×20 sprite at scale 2 gives a half of (40, 20)
  // before position and offset are added. Without a sprite only position plus offset remains.
  if (sprite) half = hgeVector(sprite->GetWidth(), sprite->GetHeight()) * 0.5f * item.GetScaleX();
  return item.GetPosition() + half + offset;
}

void StartMagicHint(const std::string& name, const hgeVector& at) {
  // With no magic particle manager among the program services nothing is started and nothing
  // reports it.
  if (MagicParticlesManager* magic = GetProgramServices().magicParticles)
    magic->StartEffect(name, at.x, at.y, "");
}

// The centre of the entity's picture.
hgeVector PictureCentre(const Entity& entity) {
  // Unlike HintPoint, this half size ignores the entity's scale; without a sprite the position
  // itself is the centre.
  hgeVector centre = entity.GetPosition();
  if (hgeSprite* sprite = entity.GetSprite())
    centre = centre + hgeVector(sprite->GetWidth(), sprite->GetHeight()) * 0.5f;
  return centre;
}

void TakeNearer(const hgeVector& mouse, const hgeVector& candidate, hgeVector* nearest) {
  // Only a strictly nearer candidate replaces the current one, so of two equally near candidates
  // the first one seen stays.
  if ((mouse - candidate).Length() < (mouse - *nearest).Length()) *nearest = candidate;
}

}  // namespace

void LocationHints::Read(lua_State* L) {
  if (std::shared_ptr<hgeParticleSystem> particles = lua_get_particle(L, "particles", nullptr)) {
    // The resource's settings are copied into a new system, so the hint's emission can be changed
    // and updated apart from the resource; m_emission keeps the configured rate that Update later
    // sets to zero.
    m_particles = std::make_shared<hgeParticleSystem>(&particles->info);
    m_emission = particles->info.nEmission;
    // The new system draws with the resource's sprite, which that keeps.
    m_particlesSource = std::move(particles);
  }
  // An empty name turns the fallback effect off; with no particle system and no magic name
  // ShowHint does nothing, not even a rest event.
  m_magic = lua_get_string(L, "particles_magic", "");
  m_timeEmission = lua_get_number_field(L, "time_emission", 2.0f);
  m_events.searchItem = lua_get_string(L, "event_search_item_rest", "SEARCH_ITEM_REST");
  m_events.usableItem = lua_get_string(L, "event_usable_item_rest", "USABLE_ITEM_REST");
  m_events.sublocation = lua_get_string(L, "event_sublocation_rest", "SUBLOCATION_REST");
  m_events.noItem = lua_get_string(L, "event_no_item_rest", "NO_ITEM_REST");
}

bool LocationHints::FireParticles(const hgeVector& point) {
  if (!m_particles) return false;
  m_particles->FireAt(point.x, point.y);
  // Every fire restarts the countdown from the full emission time, so a hint given while one is
  // still emitting extends it.
  m_emissionTimeLeft = m_timeEmission;
  return true;
}

bool LocationHints::ShowHintOnPiece(Piece* piece) {
  if (!piece) return false;
  const hgeVector at = HintPoint(piece->GetSprite(), *piece, piece->GetHintOffset());
  // Update leaves emission at 0 once the time is out, so the configured rate is put back before
  // every fire.
  if (m_particles) m_particles->info.nEmission = m_emission;
  if (FireParticles(at)) return true;
  if (m_magic.empty()) return false;
  // Pieces reach the magic effect through a script function given the name and the point as two
  // numbers ("sdd"); usable items and doors start it directly.
  call_va("FireParticlesForPiece", "sdd", m_magic, static_cast<double>(at.x),
          static_cast<double>(at.y));
  return true;
}

bool LocationHints::ShowHintOnUsableItem(UsableItem* item) {
  if (!item) return false;
  const hgeVector at = HintPoint(item->GetHighlight(), *item, item->GetHintOffset());
  if (m_particles) m_particles->info.nEmission = m_emission;
  if (FireParticles(at)) return true;
  if (m_magic.empty()) return false;
  StartMagicHint(m_magic, at);
  return true;
}

bool LocationHints::ShowHintOnDoorItem(DoorItem* item) {
  if (!item) return false;
  const hgeVector at = HintPoint(item->GetHighlight(), *item, item->GetHintOffset());
  if (m_particles) m_particles->info.nEmission = m_emission;
  if (FireParticles(at)) return true;
  if (m_magic.empty()) return false;
  // Every door the hint picks shows it (open, or closed for an empty hand or
  // the item held): a hint that counts as given must be seen.
  StartMagicHint(m_magic, at);
  return true;
}

void LocationHints::ShowHint(const LocationItems& items) {
  if (!m_particles && m_magic.empty()) return;
  int locked = 0;
  int waiting = 0;
  // The order is the priority: a free piece beats any usable item, and a usable item beats any
  // door; the counters matter only when none of the three hinted.
  if (HintFreePiece(items, &locked)) return;
  const InteractiveItem::List inventory = InteractiveItem::GetItems();
  if (HintUsableItem(items, inventory, &waiting)) return;
  if (HintDoor(items, inventory, &waiting)) return;
  // Locked pieces outrank waiting items: locked 1 and waiting 3 dispatches the search item rest
  // event.
  if (locked > 0)
    DispatchProgramEvent(m_events.searchItem, "", 0);
  else if (waiting > 0)
    DispatchProgramEvent(m_events.usableItem, "", 0);
  else
    DispatchProgramEvent(m_events.noItem, "", 0);
}

bool LocationHints::HintFreePiece(const LocationItems& items, int* locked) {
  // One piece per search item at most: the first that can be taken now.
  std::vector<Piece*> candidates;
  for (const auto& item : items.SearchItems()) {
    // Within an entry in play, pieces are walked until the first free one; each clickable piece
    // seen before it, bound to a usable item that is not open, adds one to locked.
    if (item->GetItemState() != SearchItem::kInPlay) continue;
    for (const auto& piece : item->GetPieces()) {
      if (piece->GetItemState() != Piece::kClickable) continue;
      const std::string& usableId = piece->GetUsableItemId();
      bool free = usableId.empty();
      if (!free) {
        // A piece bound to an id that no usable item carries stays not free and counts as locked.
        for (const auto& usable : items.UsableItems()) {
          if (usable->GetId() != usableId) continue;
          free = usable->GetItemState() == UsableItem::kOpen;
          break;
        }
      }
      if (free) {
        candidates.push_back(piece.get());
        break;
      }
      ++*locked;
    }
  }
  if (candidates.empty()) return false;
  const int last = static_cast<int>(candidates.size()) - 1;
  // At least one candidate exists here, so last is 0 or more; with three candidates the index is
  // drawn from 0 to 2.
  ShowHintOnPiece(candidates[static_cast<std::size_t>(m_engine->Random_Int(0, last))]);
  return true;
}

bool LocationHints::HintUsableItem(const LocationItems& items,
                                   const InteractiveItem::List& inventory, int* waiting) {
  // The mode decides both whether linked items can be hinted and whether unhinted ones count as
  // waiting.
  const bool adventures = UserDataLuaTableWrapper::GetString("game_mode") == "adventures";
  for (const auto& usable : items.UsableItems()) {
    if (usable->GetItemState() != UsableItem::kClosed) continue;
    const std::string& linked = usable->GetLinkedId();
    bool hint = false;
    // An unlinked item hints unless earlier clicks are pending; a linked one in adventures also
    // needs an inventory entry for its link that is still left to use.
    if (linked.empty()) {
      hint = !usable->HasPendingPrevClicks();
    } else if (adventures) {
      hint = location_rules::HasEntryLeftToUse(inventory, linked) &&
             !usable->HasPendingPrevClicks();
    } else {
      // Outside adventures the player is never told about items he needs.
      continue;
    }
    if (!hint) {
      if (adventures) ++*waiting;
      continue;
    }
    // The blink factor is reset from the class-wide settings before blinking starts; only the
    // first qualifying item in list order blinks.
    usable->SetBlinkFactor(usable->Common().blinkFactor);
    usable->SetBlink(true);
    ShowHintOnUsableItem(usable.get());
    return true;
  }
  return false;
}

bool LocationHints::HintDoor(const LocationItems& items, const InteractiveItem::List& inventory,
                             int* waiting) {
  for (const auto& door : items.DoorItems()) {
    const int state = door->GetItemState();
    bool hint = false;
    // Open doors always hint. A closed unlinked door hints even with clicks pending, which an
    // unlinked usable item does not. Doors in any other state are skipped without being counted.
    if (state == DoorItem::kOpen) {
      hint = true;
    } else if (state == DoorItem::kClosed) {
      const std::string& linked = door->GetLinkedId();
      hint = linked.empty() || (location_rules::HasEntryLeftToUse(inventory, linked) &&
                                !door->HasPendingPrevClicks());
      if (!hint) ++*waiting;
    }
    if (!hint) continue;
    door->SetBlinkFactor(door->Common().blinkFactor);
    door->SetBlink(true);
    ShowHintOnDoorItem(door.get());
    return true;
  }
  return false;
}

float LocationHints::GetTemperature(const LocationItems& items,
                                    const std::string& screenId) const {
  const float minRadius = UserDataLuaTableWrapper::GetFloat("min_radius");
  const float maxRadius = UserDataLuaTableWrapper::GetFloat("max_radius");
  float x = 0.0f;
  float y = 0.0f;
  m_engine->Input_GetMousePos(&x, &y);
  const hgeVector mouse(x, y);

  // Starting far away means that, with nothing findable and the mouse below 9000 on both axes, the
  // distance passes 1024 and the result is 0.
  hgeVector nearest(10000.0f, 10000.0f);
  for (const auto& item : items.SearchItems()) {
    // A search entry counts through its first piece only, and only when the rules find that piece
    // findable.
    if (item->GetItemState() != SearchItem::kInPlay ||
        !location_rules::HasFindableFirstPiece(*item))
      continue;
    TakeNearer(mouse, PictureCentre(*item->GetPieces().front()), &nearest);
  }
  for (const auto& item : InteractiveItem::GetItems()) {
    // Inventory items still to be found on this screen count as well, by the centre of their
    // picture.
    if (item->GetItemState() != InteractiveItem::kFounded || !item->GetCheckLocation() ||
        item->GetLocationId() != screenId)
      continue;
    TakeNearer(mouse, PictureCentre(*item), &nearest);
  }

  const float distance = (mouse - nearest).Length();
  // Beyond 1024 pixels counts as nothing findable, so the result is 0 rather than -1.
  if (distance >= 1024.0f) return 0.0f;
  if (distance <= minRadius) return 1.0f;
  if (distance >= maxRadius) return -1.0f;
  // Linear in distance over max_radius: with min 20 and max 200, distance 50 gives 1 - 100/200 =
  // 0.5, and 100 gives 0.
  return 1.0f - 2.0f * distance / maxRadius;
}

void LocationHints::Update(float dt) {
  if (!m_particles) return;
  // The test uses the time left before this frame's subtraction, so emission stops one frame after
  // the time reaches zero; particles already out keep updating until they die.
  if (m_emissionTimeLeft <= 0.0f) {
    m_emissionTimeLeft = 0.0f;
    m_particles->info.nEmission = 0;
  } else {
    m_emissionTimeLeft -= dt;
  }
  m_particles->Update(dt);
}

void LocationHints::Finish(float step, int maxSteps) {
  // With 2 seconds left and step 0.5 this takes five updates: four bring the time to 0, and the
  // fifth sets emission to zero and ends the loop. Without a particle system it does nothing.
  for (int n = 0; m_particles && m_particles->info.nEmission != 0 && n < maxSteps; ++n)
    Update(step);
}

void LocationHints::Render() {
  if (m_particles) m_particles->Render();
}
