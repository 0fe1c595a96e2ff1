// The fields of a table argument (the table on top of the stack), read by
// the Lua table readers. A reader names itself in its errors
// ("lua_get_string(N):Nil value occure key: 'control_id'"); read here, the
// error also names the hge function the script called (CalledFrom).
#pragma once

#include <lua.hpp>

#include <string>

#include "hgevector.h"

class TableFields {
 public:
  TableFields(lua_State* L, const char* function) : m_L(L), m_function(function) {}

  // lua_get_string and lua_get_vector.
  std::string String(const char* key, const std::string& def) const;
  hgeVector Vector(const char* key, const hgeVector& def) const;

 private:
  lua_State* m_L;
  const char* m_function;
};
