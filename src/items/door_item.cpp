/*
 * Drives a door through its states with the shared openable-item code, which calls the hooks here
 * for the door's own keys, pictures and clicks. In state 3, Open plays the front animation and
 * moves to state 1. Once that animation stops, Leave asks the script to fade to the door's
 * location, a single time per opening. In state 2 a click with nothing in hand fades there again,
 * and Render picks per state which highlight, hover and blink are drawn.
 */
#include "items/door_item.h"

#include <lua.hpp>

#include "core/debug.h"
#include "items/class_settings.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/location_services.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {
const char* const kDoorItemFile = "src\\items\\door_item";

ClassSettings<OpenableItem::CommonData>& DoorSettings() {
  static ClassSettings<OpenableItem::CommonData> settings;
  return settings;
}
}  // namespace

DoorItem::DoorItem() : OpenableItem(GetCommonData()) {}

DoorItem::~DoorItem() = default;

void DoorItem::LoadCommonData(lua_State* L) {
  DoorSettings().PutInForce(ReadCommonData(L, true, DoorSettings().Start()));
}

std::shared_ptr<const OpenableItem::CommonData> DoorItem::GetCommonData() {
  return DoorSettings().InForce();
}

void DoorItem::ResetCommonData() { DoorSettings().Reset(); }

void DoorItem::LoadStateKeys(lua_State* L) {
  m_ignoreDialog = lua_get_string(L, "ignore_dialog", "");
  m_location = lua_get_string(L, "location", "");
  // The target location is required; a door without one fails to load.
  if (m_location.empty())
    throw crush_exception(kDoorItemFile, __LINE__, "Incorect location id for door item.");
  // Goes through SetState, so a door loaded open or complete shows its last frame, and one loaded
  // in state 1 uses up its linked item and is saved.
  SetState(lua_get_int_field(L, "state", kClosed));
}

void DoorItem::LoadOwnKeys(lua_State* L, const std::string& screenId) {
  m_openSoundEffect = lua_get_string(L, "open_sound_effect", "");
  std::unique_ptr<hgeSprite> opened = lua_copy_sprite(L, "highlight_opened");
  if (!opened)
    throw crush_exception(kDoorItemFile, __LINE__,
                          lua_resource_missing_text("Can't load highlight_opened for Door Item "
                                                    "with id '" + GetId() + "' on location :" +
                                                    screenId + "."));
  m_highlightOpened = std::move(opened);
  m_highlightOpenedPos = lua_get_vector(L, "highlight_opened_pos", hgeVector(0.0f, 0.0f));
}

void DoorItem::ShowStatePicture() {
  // A door in state 1 is left on whatever frame its animation has reached.
  if (m_state == kOpen || m_state == kComplete)
    ShowFrontFrame(true);
  else if (m_state != kOpening)
    ShowFrontFrame(false);
}

void DoorItem::SetState(int state) {
  if (state == kOpen || state == kComplete) ShowFrontFrame(true);
  if (state == kOpening) {
    ConsumeLinkedItem();
    SaveFound();
  }
  m_state = state;
}

void DoorItem::Open() {
  if (m_state == kWaiting) {
    PlayFront();
    m_state = kOpening;
    FireItemEvent(Common().clickedEvent, GetId(), this);
  }
  // Saved whatever the state, so the record is written again on each call.
  SaveFound();
}

void DoorItem::SaveFound() { SaveItemRecord("founded_door_items", GetId()); }

bool DoorItem::HasPendingPrevClicks() {
  // True while any listed id names a door or usable item of the current location that is not in
  // state 2. For example, a list {"gate"} with the gate still closed keeps this door's hover,
  // blink and cursor update off. An id matching no item does not count, and no location gives
  // false.
  if (m_prevClickOnItems.empty()) return false;
  ILocationServices* location = CurrentLocation();
  if (!location) return false;
  const auto doors = location->GetDoorItems();
  const auto usables = location->GetUsableItems();
  for (const std::string& id : m_prevClickOnItems) {
    for (const auto* list : {&doors, &usables})
      for (const std::shared_ptr<ItemEntity>& item : *list)
        if (item && item->GetId() == id && item->GetItemState() != kOpen) return true;
  }
  return false;
}

void DoorItem::FadeToLocation() {
  const std::shared_ptr<LuaHandler>& fade = Common().fadeToLocation;
  if (fade) fade->Call("s", m_location);
}

void DoorItem::Leave() {
  // One screen change per opening: the burst may take many frames to die out.
  if (!m_mayLeave) return;
  m_mayLeave = false;
  FadeToLocation();
}

bool DoorItem::Update(float dt) {
  switch (m_state) {
    case kClosed:
      UpdateClosed(dt, m_highlightOpened.get());
      break;
    case kOpening:
      // A true answer from the opening step is reported to the screen under the kind name
      // "door_item".
      if (UpdateOpening(dt)) NotifyItemScreen(this, "door_item");
      // Leaves only once the front animation has stopped; Leave itself lets this through once per
      // opening.
      if (!IsFrontPlaying()) Leave();
      break;
    case kOpen:
      UpdateBlink(dt, m_highlightOpened.get());
      Entity::Update(dt);
      break;
    default:
      break;
  }
  return false;
}

void DoorItem::Render() {
  const hgeVector mouse = MousePosition();
  switch (m_state) {
    case kClosed: {
      Entity::Render();
      if (m_particles.IsInitialized()) m_particles.Render();
      if (HasPendingPrevClicks()) return;
      const bool over = IsMouseOnSprite(mouse, m_highlight.get(), m_highlightPos) &&
                        !IsDialogShown(m_ignoreDialog);
      RenderHover(over, m_highlight.get(), m_highlightPos);
      RenderBlink(m_highlight.get(), m_highlightPos);
      UpdateCursor(false);
      break;
    }
    case kOpening:
      Entity::Render();
      if (m_openParticles.IsInitialized()) m_openParticles.Render();
      break;
    case kOpen: {
      Entity::Render();
      // The open door stops showing hover after it has led away once, though clicks on it still
      // work.
      const bool over = m_mayLeave &&
                        IsMouseOnSprite(mouse, m_highlightOpened.get(), m_highlightOpenedPos) &&
                        !IsDialogShown("");
      RenderHover(over, m_highlightOpened.get(), m_highlightOpenedPos);
      RenderBlink(m_highlightOpened.get(), m_highlightOpenedPos);
      break;
    }
    case kWaiting:
    case kComplete:
      Entity::Render();
      break;
    default:
      break;
  }
}

bool DoorItem::HitTest(float x, float y) {
  if (m_state == kOpen) return IsOnSprite(x, y, m_highlightOpened.get(), m_highlightOpenedPos);
  return OpenableItem::HitTest(x, y);
}

bool DoorItem::PreClick(float, float, bool* result) {
  if (m_state != kOpen) return false;
  if (HeldItem::Id().empty()) {
    PlayItemSound(m_soundEffect);
    // Goes straight to the fade, not through Leave, so every empty-handed click on an open door
    // fades again.
    FadeToLocation();
    *result = true;
  } else {
    // Whatever panel the held entry came from takes it back.
    HeldItem::ReturnToPanel();
    *result = false;
  }
  // True tells the caller the click was handled here, with *result as its answer; states other
  // than 2 fall through to the shared click code.
  return true;
}
