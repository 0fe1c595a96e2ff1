/*
 * Reads and writes fields of the Lua global table named by USER_DATA_LUA_TABLE_NAME, using the Lua
 * state from the program services. Reads push the table and the field, convert the field, and pop
 * both. Writes run under lua_cpcall, so a Lua error comes back as a crush_exception carrying the
 * error text. Each Set stores the value first and then dispatches CHANGE_USER_PROPERTY; a numeric
 * Set may then also update money_total.
 */
#include "lua/user_data_lua_table_wrapper.h"

#include <lua.hpp>

#include "core/debug.h"
#include "core/program_services.h"
#include "core/player.h"
#include "float_to_int.h"

const char* const USER_DATA_LUA_TABLE_NAME = "g_user_data";

namespace {

const char* const kUserDataLuaTableWrapperFile = "src\\user_data_lua_table_wrapper.cpp";

// Pushes field `key` of the save table; throws when there is no table.
void PushField(lua_State* L, const std::string& key) {
  lua_getfield(L, LUA_GLOBALSINDEX, USER_DATA_LUA_TABLE_NAME);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    throw crush_exception(kUserDataLuaTableWrapperFile, __LINE__, "No USER_DATA_LUA_TABLE_NAME");
  }
  lua_getfield(L, -1, key.c_str());
}

struct Write {
  const std::string* key;
  const std::string* text;  // null: number
  int number;
};

// Runs protected (lua_cpcall): a Lua error, from a missing table or a
// __newindex, comes back as the call's error text.
int WriteField(lua_State* L) {
  // The Write arrives as the single light userdata argument that lua_cpcall pushes.
  const Write* write = static_cast<const Write*>(lua_touserdata(L, 1));
  lua_getfield(L, LUA_GLOBALSINDEX, USER_DATA_LUA_TABLE_NAME);
  if (write->text)
    lua_pushlstring(L, write->text->data(), write->text->size());
  else
    lua_pushnumber(L, write->number);
  lua_setfield(L, -2, write->key->c_str());
  return 0;
}

void Store(const Write& write) {
  lua_State* L = GetProgramServices().lua;
  if (lua_cpcall(L, WriteField, const_cast<Write*>(&write)) != 0) {
    // On failure lua_cpcall leaves the error value on top of the stack, so it is read and popped
    // before throwing to keep the stack balanced.
    const char* error = lua_tostring(L, -1);
    const std::string message = error ? error : "Nil value occure";
    lua_pop(L, 1);
    throw crush_exception(kUserDataLuaTableWrapperFile, __LINE__, message);
  }
}

}  // namespace

float UserDataLuaTableWrapper::GetFloat(const std::string& key) {
  lua_State* L = GetProgramServices().lua;
  PushField(L, key);
  const float value = static_cast<float>(lua_tonumber(L, -1));
  // Pops the field and, under it, the table that PushField pushed.
  lua_pop(L, 2);
  return value;
}

int UserDataLuaTableWrapper::GetInt(const std::string& key) {
  return TruncateToInt(GetFloat(key));
}

std::string UserDataLuaTableWrapper::GetString(const std::string& key) {
  lua_State* L = GetProgramServices().lua;
  PushField(L, key);
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  // The bytes are copied before the pop, because Lua may free the string once it is off the stack.
  std::string value = text ? std::string(text, length) : std::string();
  lua_pop(L, 2);
  // A field that is neither a string nor a number gives null text; the throw comes only after the
  // pop.
  if (!text) throw crush_exception(kUserDataLuaTableWrapperFile, __LINE__, "Nil value occure");
  return value;
}

void UserDataLuaTableWrapper::Set(const std::string& key, int value, int delta) {
  Store(Write{&key, nullptr, value});
  FireChanged(key);
  AddMoney(delta, key);
}

void UserDataLuaTableWrapper::Set(const std::string& key, const std::string& value) {
  Store(Write{&key, &value, 0});
  FireChanged(key);
}

void UserDataLuaTableWrapper::AddMoney(int delta, const std::string& key) {
  if (key != "money" || delta < 1) return;
  // The sum is taken in long long and clamped, so it cannot overflow: 2147483000 + 1000 =
  // 2147484000 is stored as 2147483647. The inner Set on money_total reaches AddMoney again, which
  // returns at once because the key is not "money".
  const long long total = static_cast<long long>(GetInt("money_total")) + delta;
  Set("money_total", total > 2147483647 ? 2147483647 : static_cast<int>(total), delta);
  DispatchProgramEvent("USER_ADD_MONEY", std::to_string(delta), 0);
}

void UserDataLuaTableWrapper::FireChanged(const std::string& key) {
  DispatchProgramEvent("CHANGE_USER_PROPERTY", key, 0);
}
