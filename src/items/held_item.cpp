/*
 * Keeps the held entry only in the save data, under two keys read and written through
 * UserDataLuaTableWrapper. Two per-kind registries, keyed by the type string, hold each kind's
 * return hook and held test. ReturnToPanel and ClearUnlessHeld look up the held type there and
 * then clear both keys, so the registries must be filled before either is useful.
 */
#include "items/held_item.h"

#include <map>

#include "lua/user_data_lua_table_wrapper.h"

const char* const MOUSE_SELECTION_TYPE = "mouse_selection_type";
const char* const MOUSE_SELECTION_ID = "mouse_selection_id";

namespace {
// Built on first use, so a kind can register at any point in start-up.
std::map<std::string, HeldItem::PanelReturn>& Hooks() {
  static std::map<std::string, HeldItem::PanelReturn> hooks;
  return hooks;
}

std::map<std::string, HeldItem::HeldTest>& HeldTests() {
  static std::map<std::string, HeldItem::HeldTest> tests;
  return tests;
}
}  // namespace

std::string HeldItem::Type() { return UserDataLuaTableWrapper::GetString(MOUSE_SELECTION_TYPE); }
std::string HeldItem::Id() { return UserDataLuaTableWrapper::GetString(MOUSE_SELECTION_ID); }

void HeldItem::Set(const std::string& type, const std::string& id) {
  UserDataLuaTableWrapper::Set(MOUSE_SELECTION_TYPE, type);
  UserDataLuaTableWrapper::Set(MOUSE_SELECTION_ID, id);
}

void HeldItem::Clear() { Set("", ""); }

void HeldItem::ReturnToPanel() {
  const std::string type = Type();
  const std::string id = Id();
  if (!type.empty() && !id.empty()) {
    const auto hook = Hooks().find(type);
    // The hook's result is ignored; the keys are cleared whether or not an entry took the id.
    if (hook != Hooks().end()) hook->second(id);
  }
  Clear();
}

void HeldItem::SetReturnHook(const std::string& type, PanelReturn hook) {
  if (hook)
    Hooks()[type] = std::move(hook);
  else
    Hooks().erase(type);
}

void HeldItem::SetHeldTest(const std::string& type, HeldTest test) {
  if (test)
    HeldTests()[type] = std::move(test);
  else
    HeldTests().erase(type);
}

void HeldItem::ClearUnlessHeld() {
  const std::string type = Type();
  const std::string id = Id();
  // Both keys are already empty, so nothing is written.
  if (type.empty() && id.empty()) return;
  const auto test = HeldTests().find(type);
  // An empty id, an unregistered type or a test that says no all fall through to Clear. For
  // example, type "InteractiveItem" with id "" is cleared.
  if (!id.empty() && test != HeldTests().end() && test->second(id)) return;
  Clear();
}
