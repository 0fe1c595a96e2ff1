/*
 * Lua functions that act on location screens, their items and the class-wide item lists. Helpers
 * in the unnamed namespace find the target location (the current one, one named by an optional or
 * a required id, or a shared pointer for effects) and items by id, failing the script with a
 * message when nothing fits. Each exported function reads its arguments, finds its target and
 * calls one operation on it. Some lookups fail the script when an item is missing, while the open
 * and blink functions just do nothing. Functions taking a table trim the stack so the loader finds
 * the table on top.
 */
#include "script/lua_functions_location.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/error_click.h"
#include "controls/item_panels.h"
#include "core/program_services.h"
#include "screens/location/fun_box_effect.h"
#include "screens/location/photo_location_post_effect.h"
#include "screens/location/to_image_effect.h"
#include "entities/entity.h"
#include "hge.h"
#include "hgeparticle.h"
#include "items/door_item.h"
#include "items/evidence_item.h"
#include "items/interactive_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "managers/resource_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "screens/location/location_rules.h"
#include "screens/location/location_screen.h"
#include "script/find_control.h"
#include "script/script_conventions.h"

namespace {

// Used by the blink functions in place of the default message of CurrentLocation.
const char* const kScreenNotLocation = "Screen type is not Location";

// The current screen as a location; every other screen is reported.
LocationScreen& CurrentLocation(int line, const char* message = script_errors::kNotLocation) {
  return CurrentScreenAs<LocationScreen>(line, message);
}

// A screen asked for by id that is no location: it need not be the current
// one, so the error names it.
std::string NotLocationMessage(const std::string& id) {
  // For id "hall" the text is the plain message followed by " screen id: 'hall'".
  return std::string(script_errors::kNotLocation) + " screen id: '" + id + "'";
}

// The location named by the optional screen id (the current screen without one).
LocationScreen& LookedUpLocation(lua_State* L, const char* function, int line) {
  const std::optional<std::string> id = OptionalScreenIdArg(L, function);
  auto* location = dynamic_cast<LocationScreen*>(LocationLookupScreen(id).get());
  // Without an id the screen meant is the current one, so the plain message is enough.
  if (!location) Fail(line, id ? NotLocationMessage(*id) : script_errors::kNotLocation);
  return *location;
}

// The current location shared, for effects that keep it (weakly).
std::shared_ptr<LocationScreen> CurrentLocationShared(int line) {
  auto location = std::dynamic_pointer_cast<LocationScreen>(CurrentScreen(line));
  if (!location) Fail(line, script_errors::kNotLocation);
  return location;
}

// A registered location by its required id.
LocationScreen& RegisteredLocation(lua_State* L, const char* name, int line) {
  const std::string id = ArgString(L, 1, name, line);
  // A missing screen and a screen of another kind both give the same "can't find" message.
  auto* location = dynamic_cast<LocationScreen*>(ScreenById(id).get());
  if (!location) Fail(line, "can't find screen by id: " + id);
  return *location;
}

// The point of the hit-test functions: the arguments, or the mouse without them.
hgeVector TestPoint(lua_State* L, bool integers) {
  // Two or more arguments give the point; with one or none the mouse is used, so a call with a
  // single coordinate tests the mouse position.
  if (ArgCountAtLeast(L, 2)) {
    // Search items take integer coordinates; the other hit tests take finite floats.
    if (integers)
      return hgeVector(static_cast<float>(ArgInteger(L, 1)), static_cast<float>(ArgInteger(L, 2)));
    return hgeVector(ArgFiniteFloat(L, 1, "position"), ArgFiniteFloat(L, 2, "position"));
  }
  float x = 0.0f;
  float y = 0.0f;
  ScriptEngine().Input_GetMousePos(&x, &y);
  return hgeVector(x, y);
}

// A search item's first piece; a letter without pieces counts as missing.
Piece* FirstPiece(SearchItem* item) {
  // A null item and an item with no pieces both give null, so callers treat them alike as not
  // found.
  if (!item || item->GetPieces().empty()) return nullptr;
  return item->GetPieces().front().get();
}

Piece& FindLetter(lua_State* L, const char* name, int line) {
  const std::string id = ArgString(L, 1, name, line);
  LocationScreen& location = CurrentLocation(line);
  Piece* piece = FirstPiece(location.Items().FindSearchItemById(id));
  if (!piece)
    Fail(line, "Can't find letter with id '" + id + "' on '" + location.GetId() + "' location.");
  return *piece;
}

DoorItem& FindDoor(lua_State* L, const char* name, int line) {
  const std::string id = ArgString(L, 1, name, line);
  DoorItem* door = CurrentLocation(line).Items().FindDoorItemById(id);
  if (!door) Fail(line, "can't find door item with id:'" + id + "'.");
  return *door;
}

UsableItem& FindUsable(lua_State* L, const char* name, int line) {
  const std::string id = ArgString(L, 1, name, line);
  UsableItem* usable = CurrentLocation(line).Items().FindUsableItemById(id);
  if (!usable) Fail(line, "can't find usable item with id:'" + id + "'.");
  return *usable;
}

// Leaves the table argument alone on the stack for the class-wide readers.
void TableArgument(lua_State* L, const std::string& name, int line) {
  // After the check the stack holds only the table, so the loaders can read it at the top as well
  // as at index 1.
  ArgTable(L, 1, line, "not table. " + name + ".");
  lua_settop(L, 1);
}

}  // namespace

int lua_test_if_user_can_found_any_item_on_current_location(lua_State*) {
  // On any other screen nothing happens, unlike most functions here, which fail.
  if (LocationScreen* location = CurrentScreenIf<LocationScreen>()) location->CanUserFindAnyItem();
  return 0;
}

int lua_location_make_si_found(lua_State* L) {
  const std::string id = ArgString(L, 1, "location_make_si_found", __LINE__);
  LocationScreen& location = CurrentLocation(__LINE__);
  // Only the first item with this id that still has a piece is clicked; pieceless items of that id
  // are skipped.
  for (const auto& item : location.Items().SearchItems()) {
    if (item->GetId() != id || item->GetPieces().empty()) continue;
    // Keeps the piece alive should the click take it out of the list.
    const std::shared_ptr<Piece> piece = item->GetPieces().front();
    piece->OnClick(-1.0f, -1.0f, 1);
    location.Items().SortDrawList();
    // Stops at once, since the click may have changed the list being walked.
    break;
  }
  return 0;
}

int lua_screen_get_si_rest(lua_State* L) {
  // Counts on the registered screen named by argument 1, which need not be the current one.
  return PushResults(L, location_rules::CountSearchItemsLeft(
                            RegisteredLocation(L, "screen_get_si_rest", __LINE__).Items()));
}

int lua_screen_get_ui_rest(lua_State* L) {
  return PushResults(L, location_rules::CountClosedUsableItems(
                            RegisteredLocation(L, "screen_get_ui_rest", __LINE__).Items()));
}

int lua_location_get_place(lua_State* L) {
  return PushResults(L, LookedUpLocation(L, "location_get_place", __LINE__).GetSettings().place);
}

int lua_location_show_hint(lua_State* L) {
  LocationScreen& location = LookedUpLocation(L, "location_show_hint", __LINE__);
  location.Hints().ShowHint(location.Items());
  return 0;
}

int lua_location_to_image_mode(lua_State* L) {
  // The argument is in milliseconds: 1500 gives 1.5 seconds.
  const float seconds = Finite(static_cast<float>(ArgNumber(L, 1) / 1000.0), "time");
  // The effect is given the shared location, which the existing comment says it keeps weakly.
  std::shared_ptr<LocationScreen> location = CurrentLocationShared(__LINE__);
  location->AddPostEffect(std::make_shared<ToImageEffect>(location, seconds));
  return 0;
}

int lua_location_photo_effect(lua_State* L) {
  // The table is checked before the screen, so a wrong argument is reported first on any screen.
  ArgTable(L, 1, __LINE__, "param not table. location_photo_effect.");
  std::shared_ptr<LocationScreen> location = CurrentLocationShared(__LINE__);
  // Drops extra arguments so LoadParams finds the table on top.
  lua_settop(L, 1);
  auto effect = std::make_shared<PhotoLocationPostEffect>(location);
  effect->LoadParams(L);
  location->AddPostEffect(effect);
  return 0;
}

int lua_location_funbox_effect(lua_State* L) {
  ArgTable(L, 1, __LINE__, "param not table. location_funbox_effect.");
  std::shared_ptr<LocationScreen> location = CurrentLocationShared(__LINE__);
  lua_settop(L, 1);
  // This effect gets only the location's id, not the screen itself.
  auto effect = std::make_shared<FunBoxEffect>(location->GetId());
  effect->LoadParams(L);
  location->AddPostEffect(effect);
  return 0;
}

int lua_location_add_error_click(lua_State* L) {
  // Milliseconds again, converted to seconds as in lua_location_to_image_mode.
  const float seconds = Finite(static_cast<float>(ArgNumber(L, 1) / 1000.0), "time");
  ArgTable(L, 2, __LINE__, "not table. location_add_error_click.");
  LocationScreen& location = CurrentLocation(__LINE__);
  // Leaves the table as the top value for the entity loader, which also gets the location id.
  lua_settop(L, 2);
  auto entity = std::make_shared<Entity>();
  entity->LoadFromLuaTable(L, location.GetId());
  location.AddErrorClick(std::make_shared<ErrorClick>(seconds, entity));
  return 0;
}

int lua_location_get_temperature(lua_State* L) {
  LocationScreen& location = LookedUpLocation(L, "location_get_temperature", __LINE__);
  return PushResults(L, location.Hints().GetTemperature(location.Items(), location.GetId()));
}

int lua_location_found_all_interactives(lua_State*) {
  // Walks the class-wide list, so items of every location are marked; null entries and deleted
  // items are left alone.
  for (const auto& item : InteractiveItem::GetItems())
    if (item && item->GetItemState() != InteractiveItem::kDeleted)
      item->SetState(InteractiveItem::kFounded);
  return 0;
}

int lua_location_is_bonus_enable(lua_State* L) {
  const std::string screenId = ArgString(L, 1, "location_is_bonus_enable", __LINE__);
  const std::string bonusId = ArgString(L, 2, "location_is_bonus_enable", __LINE__);
  // The screen comes from argument 1 and need not be current.
  auto* location = dynamic_cast<LocationScreen*>(LocationLookupScreen(screenId).get());
  if (!location) Fail(__LINE__, NotLocationMessage(screenId));
  return PushResults(L, location->Items().IsBonusEnabled(bonusId));
}

int lua_location_is_over_si(lua_State* L) {
  // Integer coordinates here; the two tests below accept finite floats.
  const hgeVector point = TestPoint(L, true);
  return PushResults(L, CurrentLocation(__LINE__).Items().IsOverSearchItem(point));
}

int lua_location_is_over_ii(lua_State* L) {
  const hgeVector point = TestPoint(L, false);
  // Asked of the location itself, not of its item container as the other two tests are.
  return PushResults(L, CurrentLocation(__LINE__).IsOverInteractiveItem(point));
}

int lua_location_is_over_ui(lua_State* L) {
  const hgeVector point = TestPoint(L, false);
  return PushResults(L, CurrentLocation(__LINE__).Items().IsOverUsableItem(point));
}

int lua_location_get_on_screen_time(lua_State* L) {
  // With no current screen the time is 0, and any screen kind answers, not only locations.
  const std::shared_ptr<IScreen> screen = CurrentScreenOrNone();
  return PushResults(L, screen ? screen->GetScreenTime() : 0.0f);
}

int lua_location_open_waiting_door(lua_State* L) {
  const std::string id = ArgString(L, 1, "location_open_waiting_door", __LINE__);
  LocationScreen& location =
      CurrentLocation(__LINE__, "Could not open Door. Screen type is not Location");
  // An unknown door id is ignored without an error.
  if (DoorItem* door = location.Items().FindDoorItemById(id)) door->Open();
  return 0;
}

int lua_location_open_usable_item(lua_State* L) {
  const std::string id = ArgString(L, 1, "location_open_usable_item", __LINE__);
  LocationScreen& location = CurrentLocation(__LINE__);
  if (UsableItem* usable = location.Items().FindUsableItemById(id)) usable->Open();
  return 0;
}

int lua_location_interactive_items_update(lua_State* L) {
  const std::string id = ArgString(L, 1, "location_interactive_items_update", __LINE__);
  // The panel is found by control id and updated with zero elapsed time.
  find_control<InteractiveItemsPanel>(id, "location_interactive_items_update")->Update(0.0f);
  return 0;
}

int lua_location_release_interactive_item(lua_State* L) {
  // Returns whether an item was held; release is attempted only then.
  const bool held = InteractiveItem::IsAnyAttachedToMouse();
  if (held) InteractiveItem::ReleaseFromMouse();
  return PushResults(L, held);
}

int lua_location_piece_blink(lua_State* L) {
  const std::string id = ArgString(L, 1, "location_piece_blink", __LINE__);
  for (const auto& item : CurrentLocation(__LINE__).Items().SearchItems()) {
    Piece* piece = FirstPiece(item.get());
    // Matches the piece's own id, whereas location_make_si_found matches the search item's id.
    if (piece && piece->GetId() == id) {
      piece->StartBlink();
      break;
    }
  }
  return 0;
}

int lua_location_usable_blink(lua_State* L) {
  const std::string id = ArgString(L, 1, "location_usable_blink", __LINE__);
  LocationScreen& location = CurrentLocation(__LINE__, kScreenNotLocation);
  // An unknown id is ignored, unlike lua_usable_item_set_state, which fails.
  if (UsableItem* usable = location.Items().FindUsableItemById(id)) usable->SetBlink(true);
  return 0;
}

int lua_location_door_blink(lua_State* L) {
  const std::string id = ArgString(L, 1, "location_door_blink", __LINE__);
  LocationScreen& location = CurrentLocation(__LINE__, kScreenNotLocation);
  if (DoorItem* door = location.Items().FindDoorItemById(id)) door->SetBlink(true);
  return 0;
}

int lua_letter_set_position(lua_State* L) {
  // Arguments 2 and 3 are the position; argument 1, the letter's id, is read by FindLetter.
  const int x = ArgInteger(L, 2);
  const int y = ArgInteger(L, 3);
  FindLetter(L, "letter_set_position", __LINE__)
      .SetPosition(static_cast<float>(x), static_cast<float>(y));
  return 0;
}

int lua_letter_continue_moving(lua_State* L) {
  // Puts the letter back into the flying state so it keeps moving.
  FindLetter(L, "letter_continue_moving", __LINE__).SetItemState(Piece::kFlying);
  return 0;
}

int lua_load_interactive_items_common(lua_State* L) {
  TableArgument(L, "load_interactive_items_common", __LINE__);
  InteractiveItem::InitStaticResources(L);
  return 0;
}

int lua_load_interactive_items(lua_State* L) {
  TableArgument(L, "load_interactive_items", __LINE__);
  InteractiveItem::LoadItems(L);
  return 0;
}

int lua_set_state_interactive_items(lua_State*) {
  // Uses the class-wide setter rather than the per-item loop of location_found_all_interactives.
  InteractiveItem::SetStateOfAll(InteractiveItem::kFounded);
  return 0;
}

int lua_load_evidence_items_common(lua_State* L) {
  TableArgument(L, "load_evidence_items_common", __LINE__);
  EvidenceItem::InitStaticResources(L);
  return 0;
}

int lua_load_evidence_items(lua_State* L) {
  TableArgument(L, "load_evidence_items", __LINE__);
  EvidenceItem::LoadItems(L);
  return 0;
}

int lua_fire_particles(lua_State* L) {
  const std::string name = ArgString(L, 1, "fire_particles", __LINE__);
  const float x = ArgFiniteFloat(L, 2, "position");
  const float y = ArgFiniteFloat(L, 3, "position");
  // Without a resource manager no system is looked up and nothing fires.
  ResourseManager* resources = ResourseManager::Instance();
  // The running system keeps the resource's sprite, whatever screen comes.
  std::shared_ptr<hgeParticleSystem> system =
      resources ? resources->GetParticleSystem(name.c_str()) : nullptr;
  // Refused quietly once the manager runs all the systems it can.
  hgeParticleManager* particles = GetProgramServices().particles;
  // Both the system and the particle manager are needed; an unknown name fires nothing and raises
  // no error.
  if (system && particles) particles->SpawnPS(&system->info, x, y, system);
  return 0;
}

int lua_fire_particles_magic(lua_State* L) {
  const std::string name = ArgString(L, 1, "fire_particles_magic", __LINE__);
  const float x = ArgFiniteFloat(L, 2, "position");
  const float y = ArgFiniteFloat(L, 3, "position");
  ScriptCallback callback;
  // A fourth argument names a callback, kept with the call's origin; with three arguments the
  // callback stays empty.
  if (ArgCountMoreThan(L, 3))
    callback = {ArgString(L, 4, "fire_particles_magic", __LINE__), CallOrigin(L, "fire_particles_magic")};
  // Without a magic particle manager the call does nothing.
  if (MagicParticlesManager* magic = GetProgramServices().magicParticles)
    magic->StartEffect(name, x, y, callback);
  return 0;
}

int lua_bandits_enable(lua_State* L) {
  const bool enable = ArgBool(L, 1);
  CurrentLocation(__LINE__).EnableBandits(enable);
  return 0;
}

int lua_show_bandit(lua_State* L) {
  const std::string id = ArgString(L, 1, "show_bandit", __LINE__);
  CurrentLocation(__LINE__).ShowBandit(id);
  return 0;
}

int lua_door_item_set_state(lua_State* L) {
  // Argument 2 is the state; argument 1, the door id, is read by FindDoor.
  const int state = ArgInteger(L, 2);
  FindDoor(L, "door_item_set_state", __LINE__).SetState(state);
  return 0;
}

int lua_door_item_get_state(lua_State* L) {
  return PushResults(L, FindDoor(L, "door_item_get_state", __LINE__).GetItemState());
}

int lua_usable_item_set_state(lua_State* L) {
  // Argument 2 is the state; argument 1, the item id, is read by FindUsable and a missing item
  // fails the script.
  const int state = ArgInteger(L, 2);
  FindUsable(L, "usable_item_set_state", __LINE__).SetState(state);
  return 0;
}

int lua_usable_item_get_state(lua_State* L) {
  return PushResults(L, FindUsable(L, "usable_item_get_state", __LINE__).GetItemState());
}

int lua_finish_dragging_interactive_item(lua_State* L) {
  // The flag tells the location whether the drag ended with success.
  const bool success = ArgBool(L, 1);
  CurrentLocation(__LINE__).FinishDraggingInteractiveItem(success);
  return 0;
}
