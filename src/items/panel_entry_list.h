// The class-wide list and settings of one panel kind (interactive or
// evidence entries) and the hooks through which HeldItem finds and returns
// the kind's entries. Entry names its settings CommonData and its states
// kHeld and kFlyingBack.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/debug.h"
#include "items/class_settings.h"
#include "items/held_item.h"
#include "items/panel_item.h"

template <class Entry>
class PanelEntryList {
 public:
  using List = std::vector<std::shared_ptr<Entry>>;

  // The settings in force: what the last InitStaticResources read. Entries
  // hold the set they were laid out with.
  static ClassSettings<typename Entry::CommonData>& Settings() {
    static ClassSettings<typename Entry::CommonData> settings;
    return settings;
  }

  static List& Items() {
    static List items;
    return items;
  }

  static std::shared_ptr<Entry> FindById(const std::string& id) {
    for (const std::shared_ptr<Entry>& item : Items())
      if (item->GetId() == id) return item;
    return nullptr;
  }

  // Start of a rebuild from the array at stack index 1: empties the list,
  // hooks the kind up and gives the array's length. Throws when there is no
  // array, or entries but no columns to lay them out.
  static int BeginLoad(lua_State* L, const PanelKindTexts& texts, const char* heldType) {
    Items().clear();
    if (!lua_istable(L, 1)) throw crush_exception(texts.sourceFile, __LINE__, "not table.");
    const int count = static_cast<int>(lua_objlen(L, 1));
    if (count > 0 && Settings().InForce()->columns.empty())
      throw crush_exception(texts.sourceFile, __LINE__, texts.missingColumns);
    HeldItem::SetReturnHook(heldType, ReturnEntry);
    HeldItem::SetHeldTest(heldType, IsEntryHeld);
    return count;
  }

  // Program start: no entries, no settings, no hooks.
  static void Reset(const char* heldType) {
    Items().clear();
    Settings().Reset();
    HeldItem::SetReturnHook(heldType, nullptr);
    HeldItem::SetHeldTest(heldType, nullptr);
  }

 private:
  static bool IsEntryHeld(const std::string& id) {
    const std::shared_ptr<Entry> item = FindById(id);
    return item && item->GetItemState() == Entry::kHeld;
  }

  static bool ReturnEntry(const std::string& id) {
    const std::shared_ptr<Entry> item = FindById(id);
    if (!item) return false;
    item->SetState(Entry::kFlyingBack);
    return true;
  }
};
