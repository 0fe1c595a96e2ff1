/*
 * Wraps the two save-data functions of the game scripts through call_va, and builds key-use
 * records on top of them. Key uses are stored under screen id "" and category "key_used_on", with
 * the value "<screen>/<item>".
 */
#include "items/item_records.h"

#include <lua.hpp>

#include "core/program_services.h"
#include "items/location_services.h"
#include "lua/lua_call.h"
#include "lua/lua_stack_guard.h"

void SaveItemRecord(const std::string& category, const std::string& id, const std::string& value) {
  SaveItemRecordOn(CurrentItemScreenId(), category, id, value);
}

void SaveItemRecordOn(const std::string& screenId, const std::string& category,
                      const std::string& id, const std::string& value) {
  call_va("SaveDataToUserData", "ssss", screenId, category, id, value);
}

ItemRecord FindItemRecord(const std::string& screenId, const std::string& category,
                          const std::string& id) {
  // The two results stay on the stack until copied.
  const LuaStackTopGuard guard(GetProgramServices().lua);
  int present = 0;
  const char* value = nullptr;
  // The format "sss>is" passes three strings and reads back one integer and one string. The string
  // points into the Lua stack, so it is copied before the guard pops it.
  call_va("IsObjectIdPrecentInUserData", "sss>is", screenId, category, id, &present, &value);
  ItemRecord record;
  record.present = present != 0;
  // A null result leaves the value as "".
  if (value) record.value = value;
  return record;
}

bool IsOwnedRecord(const ItemRecord& record) {
  // A record that is present with "moving to menu" counts as owned; one that is present with ""
  // does not.
  return record.present && !record.value.empty() && record.value != "deleted";
}

namespace {
const char* const kKeyUseCategory = "key_used_on";
}

void SaveKeyUse(const std::string& key, const std::string& screenId, const std::string& itemId) {
  SaveItemRecordOn("", kKeyUseCategory, key, KeyUseValue(screenId, itemId));
}

ItemRecord FindKeyUse(const std::string& key) { return FindItemRecord("", kKeyUseCategory, key); }

std::string KeyUseValue(const std::string& screenId, const std::string& itemId) {
  // For example, ("cellar", "box_1") gives "cellar/box_1".
  return screenId + "/" + itemId;
}
