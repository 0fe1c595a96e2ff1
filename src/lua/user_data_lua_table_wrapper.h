// Fields of the save table g_user_data in the Lua state. Every write is
// announced on the program-wide bus ("CHANGE_USER_PROPERTY" with the key).
#pragma once

#include <string>

extern const char* const USER_DATA_LUA_TABLE_NAME;

class UserDataLuaTableWrapper {
 public:
  UserDataLuaTableWrapper() = delete;

  // 0 for a missing field or a non-number.
  static float GetFloat(const std::string& key);
  // As GetFloat, truncated toward zero.
  static int GetInt(const std::string& key);
  // A string or a number; anything else throws "Nil value occure".
  static std::string GetString(const std::string& key);

  // Stores the number; setting "money" with delta >= 1 also adds delta to
  // "money_total" and raises "USER_ADD_MONEY".
  static void Set(const std::string& key, int value, int delta);
  // Stores the text as it is.
  static void Set(const std::string& key, const std::string& value);

  static void AddMoney(int delta, const std::string& key);
  static void FireChanged(const std::string& key);
};
