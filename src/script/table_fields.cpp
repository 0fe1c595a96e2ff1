/*
 * Each field read runs the matching Lua table reader and, when that throws a crush_exception,
 * throws it again with the called hge function's name added.
 */
#include "script/table_fields.h"

#include "core/debug.h"
#include "lua/lua_table_readers.h"
#include "script/script_conventions.h"

namespace {

// Returns whatever read returns; any other exception passes through unchanged.
template <class Read>
auto NamingFunction(const char* function, Read read) {
  try {
    return read();
  } catch (const crush_exception& e) {
    throw e.WithAddedText(CalledFrom(function));
  }
}

}  // namespace

std::string TableFields::String(const char* key, const std::string& def) const {
  return NamingFunction(m_function, [&] { return lua_get_string(m_L, key, def); });
}

hgeVector TableFields::Vector(const char* key, const hgeVector& def) const {
  return NamingFunction(m_function, [&] { return lua_get_vector(m_L, key, def); });
}
