/*
 * Builds the lua_script_error for a failed control lookup, naming the id, the demangled class, the
 * current screen and the calling function.
 */
#include "script/find_control.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "lua/lua_exception_bridge.h"
#include "script/script_conventions.h"

std::string demangled_type_name(const std::type_info& type) {
  int status = 0;
  // The demangled buffer is malloc'd, hence std::free; on failure the raw name is used.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void raise_control_not_found(const std::string& id, const std::type_info& type,
                             const char* function) {
  throw lua_script_error("can't find control with id:'" + id + " and type: " +
                         demangled_type_name(type) + "'. on screen: '" + CurrentScreenId() +
                         "'.'" + CalledFrom(function));
}
