/*
 * Keeps the evidence panel's single list of entries and the settings they are laid out with, and
 * moves each entry through its states. LoadItems rebuilds the list from the script's array and the
 * saved records. SetState sets the picture, plays the sound and writes the "evidence_items" record
 * for each state. A click on a found entry grabs it into state 6, Update steps the held entry and
 * its flight back, and a finished flight returns it to state 3.
 */
#include "items/evidence_item.h"

#include <utility>

#include "core/debug.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/panel_entry_list.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {
const char* const kEvidenceCategory = "evidence_items";
const char* const kEvidenceHeldType = "EvidenceItem";

const PanelKindTexts kEvidenceTexts = {
    kEvidenceItemFile,
    "Can't init EvidenceItem::InitStaticResources: find \"g_evidence_items_common\" and add to "
    "it something like: \"position_columns_pairs = { {853, 220}, {928, 220}, },\"",
};

using EvidenceEntries = PanelEntryList<EvidenceItem>;

// The one list that every static function here reads and rebuilds.
EvidenceItem::List& EvidenceItems() { return EvidenceEntries::Items(); }
}  // namespace

EvidenceItem::EvidenceItem(const std::string& id, std::shared_ptr<hgeSprite> contour,
                  std::shared_ptr<hgeSprite> founded,
                           std::shared_ptr<hgeSprite> withMouse, const std::string& goodClickEffect,
                           const std::string& finishMovingEffect)
    : PanelItem(kEvidenceItemFile, id, contour, founded, withMouse, goodClickEffect, finishMovingEffect),
      m_common(GetCommonData()) {}

void EvidenceItem::InitStaticResources(lua_State* L) {
  EvidenceEntries::Settings().PutInForce(ReadPanelCommonData(L, kEvidenceTexts));
}

std::shared_ptr<const EvidenceItem::CommonData> EvidenceItem::GetCommonData() {
  return EvidenceEntries::Settings().InForce();
}

void EvidenceItem::LoadItems(lua_State* L) {
  const LuaStackTopGuard guard(L);
  // Entries come from the array at stack index 1, read from 1 to count.
  const int count = EvidenceEntries::BeginLoad(L, kEvidenceTexts, kEvidenceHeldType);

  for (int i = 1; i <= count; ++i) {
    // Pushes the i-th entry; it is popped once its keys are read, so the array stays at index 1.
    lua_rawgeti(L, 1, i);
    const PanelEntrySource source = ReadPanelEntrySource(L, kEvidenceItemFile);
    const int subGame = lua_get_int_field(L, "sub_game", 0);
    lua_pop(L, 1);

    const ItemRecord record = FindItemRecord("", kEvidenceCategory, source.id);
    // A used-up entry keeps its slot empty.
    if (record.present && record.value == "deleted") continue;
    auto item = std::make_shared<EvidenceItem>(source.id, source.contour, source.founded,
                                               source.withMouse, source.goodClickEffect,
                                               source.finishMovingEffect);
    item->PlaceInSlot(PanelSlot(item->Common(), i));
    item->SetSubGame(subGame);
    // Restoring as found goes through SetState, so the sound plays and the "founded" record is
    // written again.
    if (IsOwnedRecord(record)) item->SetState(kFounded);
    EvidenceItems().push_back(item);
  }
  // No entry is held after the rebuild.
  HeldItem::ClearUnlessHeld();
}

EvidenceItem::List EvidenceItem::GetItems() { return EvidenceItems(); }

const EvidenceItem::List& EvidenceItem::ListInPlace() { return EvidenceItems(); }

std::shared_ptr<EvidenceItem> EvidenceItem::FindById(const std::string& id) {
  return EvidenceEntries::FindById(id);
}

void EvidenceItem::Reset() { EvidenceEntries::Reset(kEvidenceHeldType); }

// Under the current screen, where inventory entries use "": evidence records are written so.
void EvidenceItem::Save(const char* word) { SaveItemRecord(kEvidenceCategory, GetId(), word); }

// States 0, 4 and 5 only store the number; each action below runs while m_state still holds the
// old state.
void EvidenceItem::SetState(int state) {
  switch (state) {
    case kContour:
    case kContourAlt:
      SetSprite(m_contourSprite.get());
      SetRotation(0.0f);
      break;
    case kFounded:
      // Unlike an inventory entry, one restored as found plays its sound too.
      PlayItemSound(m_finishMovingEffect);
      SetSprite(m_foundedSprite.get());
      SetRotation(0.0f);
      SetScale(1.0f);
      SetPosition(m_panelPosition.x, m_panelPosition.y);
      Save("founded");
      break;
    case kHeld:
      PlayItemSound(m_common->selectClickEffect);
      HideCursor(true, true);
      SetRotation(0.0f);
      SetSprite(m_withMouseSprite.get());
      break;
    case kFlyingBack:
      HideCursor(false, true);
      // The record marks the entry as in flight; it turns back into "founded" when Update ends the
      // flight.
      StartFlightBack(m_common->speedMoveToPanel);
      Save("moving to menu");
      break;
    case kDeleted:
      // Used entries leave their slot empty: no compaction as in the inventory.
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
  // Only a found entry can be grabbed; held, flying and deleted ones ignore clicks.
  if (m_state != kFounded) return false;
  Grab(kEvidenceHeldType, x, y);
  SetState(kHeld);
  return true;
}

// The flight back shrinks by the held scale even between sprites of one size.
bool EvidenceItem::Update(float dt) {
  if (m_state == kHeld) {
    UpdateHeld(dt);
  } else if (m_state == kFlyingBack && UpdateFlightBack(dt, HeldScale())) {
    SetSprite(m_foundedSprite.get());
    SetState(kFounded);
  }
  return false;
}

// Apart from the inventory's: no use_back_sprite, no visibility rectangle, one draw.
void EvidenceItem::Render() {
  const CommonData& data = *m_common;
  const hgeVector at = GetPosition();
  // Contour entries draw the highlight under their picture, found ones the back sprite; other
  // states draw the picture alone.
  if (m_state == kContour && data.hilightSprite)
    data.hilightSprite->Render(at.x, at.y);
  else if (m_state == kFounded && data.backSprite)
    data.backSprite->Render(at.x, at.y);
  Entity::Render();
}
