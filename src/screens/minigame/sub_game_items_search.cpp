/*
 * Runs the item-search sub-game, where field objects read from the screen's table are opened by
 * using panel evidence entries on them. Clicks are routed by control id to the field or to the
 * panel, and a missed field click sends the held entry home. After Appear, Update moves the owned
 * entries from waiting to appearing to founded, one step per frame. RenderLayer draws the panel
 * entries first, then the field objects with the pointed one last, then entries that are flying
 * back or held. FreeResources flies held entries home on the spot, so a screen change never leaves
 * one in hand.
 */
#include "screens/minigame/sub_game_items_search.h"

#include <algorithm>

#include "core/debug.h"
#include "core/player.h"
#include "hge_engine_ref.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "screens/minigame/mini_game_screen_file.h"

namespace {
// A flight home ends long before this; the bound only keeps a stuck one from
// hanging the screen change.
const int kMaxReturnSteps = 100000;
// This is the fallback step of 1/60 s, used when FreeResources receives a dt that is not positive.
const float kReturnStep = 1.0f / 60.0f;

hgeVector MousePosition() {
  hgeVector mouse(0.0f, 0.0f);
  hgeEngineRef engine;
  engine->Input_GetMousePos(&mouse.x, &mouse.y);
  return mouse;
}
}  // namespace

MiniGameScreen::SubGameItemsSearch::SubGameItemsSearch(MiniGameScreen* owner)
    : SubGame(owner, "search") {}

MiniGameScreen::SubGameItemsSearch::~SubGameItemsSearch() = default;

// Entries of sub-game 0 are shared, and any other entry belongs only to the sub-game with its
// number. For example, sub-game 2 owns entries marked 0 and 2 but not 1 or 3.
bool MiniGameScreen::SubGameItemsSearch::Owns(const EvidenceItem& item) const {
  return item.GetSubGame() == 0 || item.GetSubGame() == GetNumber();
}

std::shared_ptr<EvidenceItem> MiniGameScreen::SubGameItemsSearch::OwnPanelItem(
    const UsableItem& object) const {
  // Returns null both when no entry has the linked id and when the entry belongs to another
  // sub-game.
  std::shared_ptr<EvidenceItem> item = EvidenceItem::FindById(object.GetLinkedId());
  return item && Owns(*item) ? item : nullptr;
}

// The base reads first, then each element of "usable_items" is pushed, loaded, given the owner's
// release mark and popped. A missing key or one that is not a table is simply popped. Blink delays
// are staggered by index: with delay 0.5 and blink time 2, object 1 waits 2.5 and object 2 waits
// 4.5.
void MiniGameScreen::SubGameItemsSearch::Load(lua_State* L, const std::string& screenId) {
  SubGame::Load(L, screenId);
  lua_getfield(L, -1, "usable_items");
  if (lua_istable(L, -1)) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
      lua_push_table_element(L, i, kMiniGameScreenFileSlashed, __LINE__, "usable_items",
                             " of sub-game " + std::to_string(GetNumber()) +
                                 " on screen with id: " + screenId);
      auto object = std::make_shared<UsableItem>();
      object->LoadFromLuaTable(L, screenId);
      object->SetReleaseMark(GetOwner()->GetReleaseMark());
      lua_pop(L, 1);
      // The objects blink one after another.
      object->SetBlinkDelay(object->GetBlinkDelay() +
                            static_cast<float>(i) * object->GetTimeForBlink());
      // The draw list holds raw pointers that stay valid because m_objects keeps the shared
      // owners. ClickField later re-sorts the draw list by layer.
      m_drawList.push_back(object.get());
      m_objects.push_back(object);
    }
  }
  lua_pop(L, 1);
}

// The hand is cleared even when the id is empty or no entry with that id exists.
void MiniGameScreen::SubGameItemsSearch::SendHeldHome() {
  const std::string id = HeldItem::Id();
  if (!id.empty())
    if (const std::shared_ptr<EvidenceItem> item = EvidenceItem::FindById(id))
      item->SetState(EvidenceItem::kFlyingBack);
  HeldItem::Clear();
}

bool MiniGameScreen::SubGameItemsSearch::FreeResources(float dt) {
  const float step = dt > 0.0f ? dt : kReturnStep;
  bool sentHome = false;
  for (const std::shared_ptr<EvidenceItem>& item : EvidenceItem::GetItems()) {
    if (item->GetItemState() != EvidenceItem::kHeld) continue;
    item->SetState(EvidenceItem::kFlyingBack);
    sentHome = true;
    // Each held entry is stepped until it leaves the flying-back state, capped at 100000 steps. At
    // 1/60 s that cap is about 1667 s of flight.
    for (int i = 0; i < kMaxReturnSteps && item->GetItemState() == EvidenceItem::kFlyingBack; ++i)
      item->Update(step);
  }
  // Nothing is held any more.
  if (sentHome) HeldItem::Clear();
  return true;
}

// Every entry that is not deleted is reset to waiting, owned or not, and the work finishes in one
// call.
bool MiniGameScreen::SubGameItemsSearch::LoadResources(float) {
  for (const std::shared_ptr<EvidenceItem>& item : EvidenceItem::GetItems())
    if (item->GetItemState() != EvidenceItem::kDeleted) item->SetState(EvidenceItem::kWaiting);
  return true;
}

// Clicks on any other control return false, meaning they were not handled.
bool MiniGameScreen::SubGameItemsSearch::OnEvent(int controlId, float x, float y) {
  if (controlId == kFieldControl) return ClickField(x, y);
  if (controlId == kPanelControl) return ClickPanel(x, y);
  return false;
}

// Only the first object in draw-list order that passes the hit test gets the click, even if it
// refuses it. Both outcomes return true.
bool MiniGameScreen::SubGameItemsSearch::ClickField(float x, float y) {
  bool taken = false;
  for (Entity* entity : m_drawList) {
    if (!entity->HitTest(x, y)) continue;
    taken = entity->OnClick(x, y, true);
    break;
  }
  if (taken) {
    // The stable sort orders by ascending layer and keeps the existing order among objects on the
    // same layer.
    std::stable_sort(m_drawList.begin(), m_drawList.end(),
                     [](Entity* a, Entity* b) { return a->GetLayer() < b->GetLayer(); });
    DispatchProgramEvent("USER_CLICK_ON_FIELD_RIGHT", "", 0);
    return true;
  }
  if (!HeldItem::Id().empty()) SendHeldHome();
  DispatchProgramEvent("USER_CLICK_ON_FIELD_WRONG", "", 0);
  return true;
}

// The walk runs from last to first because RenderLayer draws later entries over earlier ones, so
// the topmost one gets the click first.
bool MiniGameScreen::SubGameItemsSearch::ClickPanel(float x, float y) {
  // This is captured before the clicks, so an entry goes home only if the hand was full before the
  // click and is still full after it. A click on empty panel space with nothing held does nothing.
  const bool held = !HeldItem::Type().empty();
  const EvidenceItem::List items = EvidenceItem::GetItems();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    EvidenceItem& item = **it;
    if (Owns(item) && item.HitTest(x, y) && item.OnClick(x, y, true)) return true;
  }
  if (held && !HeldItem::Type().empty()) SendHeldHome();
  return true;
}

// The order matters. Appearing entries become founded before waiting ones become appearing, so
// each entry spends exactly one frame in the appearing state. Field objects are updated only when
// their entry is owned.
void MiniGameScreen::SubGameItemsSearch::Update(float dt, bool paused) {
  SubGame::Update(dt, paused);
  const EvidenceItem::List items = EvidenceItem::GetItems();
  // Entries appear over two frames: waiting, appearing, then in their slot.
  for (const std::shared_ptr<EvidenceItem>& item : items)
    if (Owns(*item) && item->GetItemState() == EvidenceItem::kAppearing)
      item->SetState(EvidenceItem::kFounded);
  if (m_appearing)
    for (const std::shared_ptr<EvidenceItem>& item : items)
      if (Owns(*item) && item->GetItemState() == EvidenceItem::kWaiting)
        item->SetState(EvidenceItem::kAppearing);
  for (const std::shared_ptr<EvidenceItem>& item : items)
    if (Owns(*item)) item->Update(dt);
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    if (OwnPanelItem(**it)) (*it)->Update(dt);
  // The result is cached so RenderLayer can stop drawing field objects once everything is open.
  m_finishedCached = IsFinished();
}

void MiniGameScreen::SubGameItemsSearch::RenderLayer(const std::string&) {
  // The held index is reset on every draw. If several entries are held, the last one found wins
  // and is drawn on top of everything at the end.
  m_heldIndex = -1;
  const EvidenceItem::List items = EvidenceItem::GetItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    EvidenceItem& item = *items[i];
    const int state = item.GetItemState();
    if (state == EvidenceItem::kHeld) {
      m_heldIndex = static_cast<int>(i);
      continue;
    }
    // Flying-back entries are skipped here and drawn later, above the field objects. Deleted
    // entries are never drawn.
    if (state == EvidenceItem::kFlyingBack || state == EvidenceItem::kDeleted) continue;
    if (Owns(item)) item.Render();
  }

  if (!m_finishedCached) {
    // The object under the mouse comes last, over the others, with its
    // highlight; one that was used is drawn until it stands open.
    const hgeVector mouse = MousePosition();
    const UsableItem* pointed = PointedObject(mouse.x, mouse.y);
    for (Entity* entity : m_drawList) {
      UsableItem* object = static_cast<UsableItem*>(entity);
      const int state = object->GetItemState();
      if (state != UsableItem::kClosed && state != UsableItem::kWaiting &&
          state != UsableItem::kOpening)
        continue;
      const std::shared_ptr<EvidenceItem> linked = EvidenceItem::FindById(object->GetLinkedId());
      // A field object whose linked entry cannot be found stops rendering with a crush_exception.
      if (!linked)
        throw crush_exception(kMiniGameScreenFileSlashed, __LINE__,
                              "Evidence Item with id:'" + object->GetLinkedId() + "' not found.");
      // The pointed object is skipped here so that OnPointer below can draw it over the rest.
      if (!Owns(*linked) || object == pointed) continue;
      object->Render();
    }
    OnPointer(mouse.x, mouse.y);
  }

  for (const std::shared_ptr<EvidenceItem>& item : items)
    if (item->GetItemState() == EvidenceItem::kFlyingBack) item->Render();
  if (m_heldIndex >= 0) items[static_cast<std::size_t>(m_heldIndex)]->Render();
}

UsableItem* MiniGameScreen::SubGameItemsSearch::PointedObject(float x, float y) const {
  for (const std::shared_ptr<UsableItem>& object : m_objects)
    if (OwnPanelItem(*object) && object->HitTest(x, y)) return object.get();
  return nullptr;
}

void MiniGameScreen::SubGameItemsSearch::OnPointer(float x, float y) {
  if (UsableItem* object = PointedObject(x, y)) object->Render();
}

// Objects whose saved evidence record reads "deleted" are set open, and all others keep their
// state.
void MiniGameScreen::SubGameItemsSearch::RestoreState() {
  for (const std::shared_ptr<UsableItem>& object : m_objects) {
    const ItemRecord record = FindItemRecord("", "evidence_items", object->GetLinkedId());
    if (record.value == "deleted") object->SetState(UsableItem::kOpen);
  }
}

// Returns true when there are no owned entries at all.
bool MiniGameScreen::SubGameItemsSearch::IsAppeared() {
  for (const std::shared_ptr<EvidenceItem>& item : EvidenceItem::GetItems()) {
    const int state = item->GetItemState();
    if (Owns(*item) && (state == EvidenceItem::kAppearing || state == EvidenceItem::kWaiting))
      return false;
  }
  return true;
}

// The flag makes the next Update move waiting entries to appearing.
void MiniGameScreen::SubGameItemsSearch::Appear() {
  SubGame::Appear();
  m_appearing = true;
}

// Owned entries return to waiting at their panel position, and the first field object linked to
// each is closed and refreshed with a zero-time update. m_appearing keeps its value, so after an
// earlier Appear the entries start appearing again on the next Update.
void MiniGameScreen::SubGameItemsSearch::Reload() {
  SubGame::Reload();
  for (const std::shared_ptr<EvidenceItem>& item : EvidenceItem::GetItems()) {
    if (!Owns(*item)) continue;
    item->SetState(EvidenceItem::kWaiting);
    item->SetPosition(item->GetPanelPosition().x, item->GetPanelPosition().y);
    for (const std::shared_ptr<UsableItem>& object : m_objects) {
      if (object->GetLinkedId() != item->GetId()) continue;
      object->SetState(UsableItem::kClosed);
      object->Update(0.0f);
      break;
    }
  }
}

// Each closed object with an owned entry is clicked at its centre while the hand holds that entry.
// If the click is refused, the object is forced open and the entry deleted. For example, position
// (100, 40) with size (60, 20) gives a click at (130, 50).
void MiniGameScreen::SubGameItemsSearch::Complete() {
  SetFinished();
  for (const std::shared_ptr<UsableItem>& object : m_objects) {
    if (object->GetItemState() == UsableItem::kOpen) continue;
    const std::shared_ptr<EvidenceItem> linked = OwnPanelItem(*object);
    if (!linked) continue;
    // Opened as if the player had used the entry on it.
    HeldItem::Set(HeldItem::Type(), linked->GetId());
    const hgeVector centre = object->GetPosition() + object->GetPictureSize() * 0.5f;
    if (!object->OnClick(centre.x, centre.y, true)) {
      object->SetState(UsableItem::kOpen);
      linked->SetState(EvidenceItem::kDeleted);
    }
    HeldItem::Clear();
  }
  HeldItem::Clear();
}

// Objects linked to entries owned by another sub-game do not hold this one up. With no objects,
// the result is true.
bool MiniGameScreen::SubGameItemsSearch::IsFinished() {
  for (const std::shared_ptr<UsableItem>& object : m_objects) {
    if (object->GetItemState() == UsableItem::kOpen) continue;
    // A closed object whose entry is gone can never open: the drawing pass
    // reports the broken link, so it must not count as done.
    const std::shared_ptr<EvidenceItem> linked = EvidenceItem::FindById(object->GetLinkedId());
    if (!linked || Owns(*linked)) return false;
  }
  return true;
}

// "appeared" skips the appearing animation by sending waiting owned entries straight to founded.
// The key is still passed on to the base afterwards.
void MiniGameScreen::SubGameItemsSearch::SetStateValue(const std::string& key, float value) {
  if (key == "appeared") {
    m_appearing = true;
    for (const std::shared_ptr<EvidenceItem>& item : EvidenceItem::GetItems())
      if (Owns(*item) && item->GetItemState() == EvidenceItem::kWaiting)
        item->SetState(EvidenceItem::kFounded);
  }
  SubGame::SetStateValue(key, value);
}
