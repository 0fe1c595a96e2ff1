#include "items/evidence_item.h"

#include <utility>

#include "core/debug.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "managers/cursor_manager.h"

namespace {
const char* const kFile = "src\\items\\evidence_item";
const char* const kCategory = "evidence_items";
const char* const kHeldType = "EvidenceItem";

const PanelKindTexts kTexts = {
    kFile,
    "Can't init EvidenceItem::InitStaticResources: find \"g_evidence_items_common\" and add to "
    "it something like: \"position_columns_pairs = { {853, 220}, {928, 220}, },\"",
};

EvidenceItem::CommonData& Data() {
  static EvidenceItem::CommonData data;
  return data;
}

EvidenceItem::List& Items() {
  static EvidenceItem::List items;
  return items;
}

void HideCursor(bool hidden, bool resync) {
  if (g_cursor_manager) g_cursor_manager->Hide(hidden, resync);
}

bool IsEntryHeld(const std::string& id) {
  const std::shared_ptr<EvidenceItem> item = EvidenceItem::FindById(id);
  return item && item->GetItemState() == EvidenceItem::kHeld;
}

bool ReturnEntry(const std::string& id) {
  const std::shared_ptr<EvidenceItem> item = EvidenceItem::FindById(id);
  if (!item) return false;
  item->SetState(EvidenceItem::kFlyingBack);
  return true;
}
}  // namespace

EvidenceItem::EvidenceItem(const std::string& id, hgeSprite* contour, hgeSprite* founded,
                           hgeSprite* withMouse, const std::string& goodClickEffect,
                           const std::string& finishMovingEffect)
    : PanelItem(kFile, id, contour, founded, withMouse, goodClickEffect, finishMovingEffect) {}

void EvidenceItem::InitStaticResources(lua_State* L) { Data() = ReadPanelCommonData(L, kTexts); }

const EvidenceItem::CommonData& EvidenceItem::GetCommonData() { return Data(); }

void EvidenceItem::LoadItems(lua_State* L) {
  const LuaStackTopGuard guard(L);
  Items().clear();
  if (!lua_istable(L, 1)) throw crush_exception(kFile, __LINE__, "not table.");
  const int count = static_cast<int>(lua_objlen(L, 1));
  if (count > 0 && Data().columns.empty())
    throw crush_exception(kFile, __LINE__, kTexts.missingColumns);
  HeldItem::SetReturnHook(kHeldType, ReturnEntry);
  HeldItem::SetHeldTest(kHeldType, IsEntryHeld);

  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, 1, i);
    if (!lua_istable(L, -1)) throw crush_exception(kFile, __LINE__, "not table.");
    const std::string id = lua_get_string(L, "id", "");
    hgeSprite* contour = lua_get_sprite(L, "contur_sprite", false);
    hgeSprite* founded = lua_get_sprite(L, "founded_sprite", false);
    hgeSprite* withMouse = lua_get_sprite(L, "with_mouse_sprite", false);
    const std::string goodClick = lua_get_string(L, "good_click_eff", "");
    const std::string finishMoving = lua_get_string(L, "finish_moving_eff", "");
    const int subGame = lua_get_int_field(L, "sub_game", 0);
    lua_pop(L, 1);

    const ItemRecord record = FindItemRecord("", kCategory, id);
    // A used-up entry keeps its slot empty.
    if (record.present && record.value == "deleted") continue;
    auto item = std::make_shared<EvidenceItem>(id, contour, founded, withMouse, goodClick,
                                               finishMoving);
    const hgeVector slot = PanelSlot(Data(), i);
    item->SetPosition(slot.x, slot.y);
    item->SetPanelPosition(slot);
    item->SetSubGame(subGame);
    if (IsOwnedRecord(record)) item->SetState(kFounded);
    Items().push_back(item);
  }
  // No entry is held after the rebuild.
  HeldItem::ClearUnlessHeld();
}

EvidenceItem::List EvidenceItem::GetItems() { return Items(); }

std::shared_ptr<EvidenceItem> EvidenceItem::FindById(const std::string& id) {
  for (const std::shared_ptr<EvidenceItem>& item : Items())
    if (item->GetId() == id) return item;
  return nullptr;
}

void EvidenceItem::Reset() {
  Items().clear();
  Data() = CommonData();
  HeldItem::SetReturnHook(kHeldType, nullptr);
  HeldItem::SetHeldTest(kHeldType, nullptr);
}

void EvidenceItem::Save(const char* word) { SaveItemRecord(kCategory, GetId(), word); }

void EvidenceItem::SetState(int state) {
  switch (state) {
    case kContour:
    case kContourAlt:
      SetSprite(m_contourSprite);
      SetRotation(0.0f);
      break;
    case kFounded:
      PlayItemSound(m_finishMovingEffect);
      SetSprite(m_foundedSprite);
      SetRotation(0.0f);
      SetScale(1.0f);
      SetPosition(m_panelPosition.x, m_panelPosition.y);
      Save("founded");
      break;
    case kHeld:
      PlayItemSound(Data().selectClickEffect);
      HideCursor(true, true);
      SetRotation(0.0f);
      SetSprite(m_withMouseSprite);
      break;
    case kFlyingBack:
      HideCursor(false, true);
      StartFlightBack(Data().speedMoveToPanel);
      Save("moving to menu");
      break;
    case kDeleted:
      PlayItemSound(m_goodClickEffect);
      SetNoneStrategy();
      Save("deleted");
      HideCursor(false, true);
      break;
    default:
      break;
  }
  m_state = state;
}

bool EvidenceItem::OnClick(float x, float y, int) {
  if (m_state != kFounded) return false;
  if (!HeldItem::Type().empty() && !HeldItem::Id().empty()) HeldItem::ReturnToPanel();
  HeldItem::Set(kHeldType, GetId());
  Grab(x, y);
  SetState(kHeld);
  return true;
}

bool EvidenceItem::Update(float dt) {
  if (m_state == kHeld) {
    UpdateHeld(dt);
  } else if (m_state == kFlyingBack && UpdateFlightBack(dt, HeldScale())) {
    SetSprite(m_foundedSprite);
    SetState(kFounded);
  }
  return false;
}

void EvidenceItem::Render() {
  const CommonData& data = Data();
  const hgeVector at = GetPosition();
  if (m_state == kContour && data.hilightSprite)
    data.hilightSprite->Render(at.x, at.y);
  else if (m_state == kFounded && data.backSprite)
    data.backSprite->Render(at.x, at.y);
  Entity::Render();
}
