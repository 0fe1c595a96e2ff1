// Found items in the save data, kept by two functions of the game's scripts:
// a record is stored under (screen id, category, object id) with a value.
#pragma once

#include <string>

struct ItemRecord {
  bool present = false;
  std::string value;
};

// SaveDataToUserData(current screen id, category, id, value).
void SaveItemRecord(const std::string& category, const std::string& id,
                    const std::string& value = "");
// The same under the given screen id (panel entries keep their own).
void SaveItemRecordOn(const std::string& screenId, const std::string& category,
                      const std::string& id, const std::string& value);
// IsObjectIdPrecentInUserData(screen id, category, id); the Lua stack is left
// as it was.
ItemRecord FindItemRecord(const std::string& screenId, const std::string& category,
                          const std::string& id);

// A panel entry's record that names a state the player owns it in: "founded",
// or a word written on the way, such as "moving to menu" while it flew back
// to its slot. Such an entry comes back found in its slot; "deleted" and no
// record do not.
bool IsOwnedRecord(const ItemRecord& record);

// Which box or door a panel entry was used up on, recorded with its use:
// (screen id "", "key_used_on", entry id, "<screen id>/<item id>"). A save
// written before such records has none.
void SaveKeyUse(const std::string& key, const std::string& screenId, const std::string& itemId);
ItemRecord FindKeyUse(const std::string& key);
// The value the use of a key on that item is recorded with.
std::string KeyUseValue(const std::string& screenId, const std::string& itemId);
