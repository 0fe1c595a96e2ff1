/*
 * Builds the text of a failed call, and calls a global function by name through the inlined
 * Invoke.
 */
#include "lua/lua_call.h"

#include "lua/lua_call_invoke.h"

std::string lua_call_error::Text(const std::string& function, int depth,
                                 const std::string& cause) {
  std::string text = "error running function " + function + ": " + cause;
  // Example: depth 1 gives "error running function f: boom"; depth 3 appends " (in 3 nested calls
  // of f)".
  if (depth > 1)
    text += " (in " + std::to_string(depth) + " nested calls of " + function + ")";
  return text;
}

namespace lua_call_detail {

void CallGlobal(lua_State* L, const char* function, const char* signature, const Value* values,
                std::size_t count, const std::string* origin) {
  Target target;
  target.name = function;
  target.origin = origin;
  Description describe;
  describe.name = function;
  // Passing false keeps the letter 'f' out of signatures called this way.
  Invoke(L, target, signature, values, count, false, describe);
}

}  // namespace lua_call_detail
