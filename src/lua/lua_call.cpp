#include "lua/lua_call.h"

#include "lua/lua_call_invoke.h"
#include "lua/lua_state.h"

namespace lua_call_detail {

void CallGlobal(const char* function, const char* signature, const Value* values,
                std::size_t count) {
  Target target;
  target.name = function;
  Description describe;
  describe.name = function;
  Invoke(g_lua_state, target, signature, values, count, false, describe);
}

}  // namespace lua_call_detail
