/*
 * Loads, updates and draws an item that opens in place. The class-wide settings sit in one
 * function-local ClassSettings whose start values give a two-second blink; LoadCommonData puts
 * values read from Lua in force, and each item takes whatever is in force when it is built. A
 * waiting item moves to opening through Open, which plays the front animation; Update then
 * advances the opening and tells the screen once UpdateOpening returns true. While closed, Render
 * shows hover, cursor and blink only when no earlier-click item is still closed.
 */
#include "items/usable_item.h"

#include <memory>

#include "entities/animation_ex.h"
#include "items/class_settings.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/location_services.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {
OpenableItem::CommonData StartValues() {
  OpenableItem::CommonData data;
  data.timeForBlink = 2.0f;
  return data;
}

ClassSettings<OpenableItem::CommonData>& UsableSettings() {
  static ClassSettings<OpenableItem::CommonData> settings(StartValues());
  return settings;
}
}  // namespace

// The settings in force at this moment are the ones this item keeps using.
UsableItem::UsableItem() : OpenableItem(GetCommonData()) {}

UsableItem::~UsableItem() = default;

void UsableItem::LoadCommonData(lua_State* L) {
  // Keys are read over the start values, so a key left out takes its start value rather than one
  // from an earlier load.
  UsableSettings().PutInForce(ReadCommonData(L, false, UsableSettings().Start()));
}

std::shared_ptr<const OpenableItem::CommonData> UsableItem::GetCommonData() {
  return UsableSettings().InForce();
}

void UsableItem::ResetCommonData() { UsableSettings().Reset(); }

void UsableItem::LoadStateKeys(lua_State* L) {
  SetState(lua_get_int_field(L, "state", kClosed));
  m_ignoreDialog = lua_get_string(L, "ignore_dialog", "");
}

void UsableItem::LoadFrontPicture(lua_State* L, const std::string& screenId) {
  // The guard puts the stack top back on every return path, including the early one.
  const LuaStackTopGuard guard(L);
  lua_getfield(L, -1, "front_anim_ex");
  // A "front_anim_ex" table wins over the base class's front picture; with any other value the
  // base loading runs instead.
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    OpenableItem::LoadFrontPicture(L, screenId);
    return;
  }
  auto animation = std::make_shared<AnimationEx>();
  animation->LoadFromLuaTable(L, screenId);
  lua_pop(L, 1);
  SetAnimationEx(animation);
}

void UsableItem::LoadOwnKeys(lua_State* L, const std::string&) {
  m_hiddenItemId = lua_get_string(L, "hidden_item_id", "");
  m_hiddenItemIdies =
      lua_get_vec_of_strings(L, "hidden_item_idies", m_hiddenItemIdies, LoaderName());
  // Cached so that Render can skip the location lookup for the many items that hide nothing.
  m_hidesItems = !m_hiddenItemId.empty() || !m_hiddenItemIdies.empty();
}

void UsableItem::ShowOpenEnd() {
  if (AnimationEx* ex = GetAnimationEx())
    ex->Stop();
  else
    ShowFrontFrame(true);
}

void UsableItem::ShowStatePicture() {
  // An extended animation shows its first sequence, the closed pose.
  if (m_state == kOpen)
    ShowOpenEnd();
  else if (m_state != kOpening && !GetAnimationEx())
    ShowFrontFrame(false);
}

void UsableItem::SaveFound() { SaveItemRecord("founded_usable_items", GetId()); }

// The state is stored for any value. Opening empties the hand and saves the item as found, but
// only Open plays the front animation.
void UsableItem::SetState(int state) {
  if (state == kOpen) ShowOpenEnd();
  if (state == kOpening) {
    HeldItem::Clear();
    SaveFound();
  }
  m_state = state;
}

void UsableItem::Open() {
  // Only a waiting item moves on, so the event, the use of the linked item and the save happen
  // once per wait.
  if (m_state != kWaiting) return;
  PlayFront();
  m_state = kOpening;
  FireItemEvent(Common().clickedEvent, GetId());
  ConsumeLinkedItem();
  SaveFound();
}

bool UsableItem::HasPendingPrevClicks() {
  if (m_prevClickOnItems.empty()) return false;
  // Without a location nothing is pending. An id that matches no usable item counts as done, and
  // so does an item that is open.
  ILocationServices* location = CurrentLocation();
  if (!location) return false;
  const auto usables = location->GetUsableItems();
  for (const std::string& id : m_prevClickOnItems)
    for (const std::shared_ptr<ItemEntity>& item : usables)
      if (item && item->GetId() == id && item->GetItemState() != kOpen) return true;
  return false;
}

bool UsableItem::AreHiddenItemsListed() {
  if (m_hiddenItemIdies.empty() && m_hiddenItemId.empty()) return true;
  ILocationServices* location = CurrentLocation();
  if (!location) return true;
  // Example: with 3 search items shown, last is 2, so an item at index 2 is listed and one at
  // index 5 is not.
  const int last = location->GetSearchItemsShown() - 1;
  const auto listed = [&](const std::string& id) {
    int index = 0;
    // Found (or restored) search items have left the list: nothing hides them.
    if (!location->TryGetSearchItemIndex(id, &index)) return true;
    return index <= last;
  };
  // When the list of ids is not empty, the single id is not consulted.
  if (!m_hiddenItemIdies.empty()) {
    for (const std::string& id : m_hiddenItemIdies)
      if (!listed(id)) return false;
    return true;
  }
  return m_hiddenItemId.empty() || listed(m_hiddenItemId);
}

bool UsableItem::Update(float dt) {
  // Opening is rare and its step out of line: the closed state's path, run
  // every frame, stays short.
  if (m_state == kClosed)
    UpdateClosed(dt, nullptr);
  else if (m_state == kOpening)
    UpdateOpeningState(dt);
  // The result is always false, whatever the state.
  return false;
}

__attribute__((noinline)) void UsableItem::UpdateOpeningState(float dt) {
  if (!UpdateOpening(dt)) return;
  // The item's own announcement goes first; the screen then checks whether the user can click any
  // item.
  NotifyItemScreen(this, "usable_item");
  NotifyItemScreen(this, "", "check_if_user_can_click_any_item");
}

void UsableItem::Render() {
  switch (m_state) {
    case kClosed: {
      Entity::Render();
      // Most items wait for nothing and hide nothing: no location lookup.
      if (!m_prevClickOnItems.empty() && HasPendingPrevClicks()) return;
      const bool listed = !m_hidesItems || AreHiddenItemsListed();
      if (listed && m_particles.IsInitialized()) m_particles.Render();
      const hgeVector mouse = MousePosition();
      const bool over = IsMouseOnSprite(mouse, m_highlight.get(), m_highlightPos) &&
                        !IsDialogShown(m_ignoreDialog);
      // Hovering over an item whose hidden items are not yet listed shows no hover, cursor or
      // blink.
      if (over && !listed) return;
      RenderHover(over, m_highlight.get(), m_highlightPos);
      UpdateCursor(true);
      RenderBlink(m_highlight.get(), m_highlightPos);
      break;
    }
    case kOpening:
      Entity::Render();
      if (m_openParticles.IsInitialized()) m_openParticles.Render();
      break;
    case kOpen:
    case kWaiting:
      Entity::Render();
      break;
    default:
      break;
  }
}
