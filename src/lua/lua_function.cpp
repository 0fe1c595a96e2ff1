/*
 * LuaFunction names its target either by a global name or by a registry reference, and hands each
 * call to lua_call_detail::Invoke with a description that prints it through ToString. LuaHandler
 * reads one field of a loader's table into a LuaFunction. It then wraps every call failure with
 * that function's description, keeping a lua_call_error's function, depth and cause.
 */
#include "lua/lua_function.h"

#include "core/debug.h"
#include "lua/lua_call_invoke.h"
#include "lua/lua_support_file.h"

namespace {

std::string DescribeFunction(const void* function) {
  return static_cast<const LuaFunction*>(function)->ToString();
}

}  // namespace

// -1 marks no reference; IsValid and Call_va treat any negative ref as none.
LuaFunction::LuaFunction() : m_state(nullptr), m_ref(-1) {}

LuaFunction::LuaFunction(lua_State* L, const std::string& name, const std::string& origin)
    : m_state(L), m_name(name), m_origin(origin), m_ref(-1) {}

LuaFunction::~LuaFunction() { m_ref = -1; }

void LuaFunction::LoadFromLua(lua_State* L, const std::string& origin) {
  m_state = L;
  switch (lua_type(L, -1)) {
    case LUA_TSTRING:
      m_name = lua_tostring(L, -1);
      m_origin = origin;
      lua_pop(L, 1);
      break;
    case LUA_TFUNCTION:
      // luaL_ref pops the function and returns its slot; only the reference is set here, so a name
      // kept from before still wins in Call_va.
      m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
      break;
    default:
      throw crush_exception(kLuaSupportCppFile, __LINE__, "Unknow type. Function can be string or function.");
  }
}

bool LuaFunction::Call_va(const char* signature, const lua_call_detail::Value* values,
                          std::size_t count) const {
  lua_call_detail::Target target;
  // A name wins over a reference when both are set; with neither, nothing is called and false
  // comes back.
  if (!m_name.empty()) {
    target.lookup = lua_call_detail::Target::kNamed;
    target.name = m_name.c_str();
    if (!m_origin.empty()) target.origin = &m_origin;
  } else if (m_ref >= 0) {
    target.lookup = lua_call_detail::Target::kReference;
    target.ref = m_ref;
  } else {
    return false;
  }
  lua_call_detail::Description describe;
  describe.describe = DescribeFunction;
  describe.context = this;
  // A failure in Invoke propagates as an exception, so true means the call finished.
  lua_call_detail::Invoke(m_state, target, signature, values, count, true, describe);
  return true;
}

std::string LuaFunction::ToString() const {
  if (!IsValid()) return "Invalid function";
  // Example: a reference in slot 5 prints "Lua function (refId)=5".
  if (m_name.empty()) return "Lua function (refId)=" + std::to_string(m_ref);
  return "Lua function (func)=" + m_name;
}

LuaHandler::LuaHandler() : m_state(nullptr) {}

LuaHandler::LuaHandler(lua_State* L, const std::string& function, const std::string& origin)
    : m_state(L), m_name("unknown"), m_function(L, function, origin) {}

LuaHandler::~LuaHandler() = default;

void LuaHandler::LoadFromLua(lua_State* L, std::string key, bool required,
                             const std::string& owner) {
  m_name = std::move(key);
  m_state = L;
  const int top = lua_gettop(L);
  // Indexing anything else would raise a Lua error past the loader's frames.
  if (!lua_istable(L, -1))
    throw crush_exception(kLuaSupportCppFile, __LINE__, "not table on top of stack. key: '" + m_name + "'");
  lua_getfield(L, -1, m_name.c_str());
  // An absent field leaves the stack as it was found and the function unchanged; only a required
  // field throws.
  if (lua_isnil(L, -1)) {
    lua_settop(L, top);
    if (required) throw crush_exception(kLuaSupportCppFile, __LINE__, "handler : " + m_name + " not found");
    return;
  }
  try {
    m_function.LoadFromLua(L, TableFieldOrigin(m_name, owner));
  } catch (const std::exception&) {  // a Lua error keeps its message on top
    // Drops the field value, or the Lua error message left above the table, before passing the
    // failure on.
    lua_settop(L, top);
    throw;
  }
}

// Flattened: the function's call runs in this frame, not one more below it.
__attribute__((flatten)) bool LuaHandler::CallValues(const char* signature,
                                                     const lua_call_detail::Value* values,
                                                     std::size_t count) const {
  try {
    // A lua_call_error is rebuilt with the same function, depth and cause; any other exception
    // becomes a crush_exception with the same prefix.
    return m_function.Call_va(signature, values, count);
  } catch (const lua_call_error& e) {
    // Still the call's failure: a call of the same function round this one
    // tells the depth once.
    throw lua_call_error(kLuaSupportCppFile, __LINE__,
                         "error in call lua function: " + m_function.ToString() +
                             " cause: " + e.what(),
                         e.function(), e.depth(), e.cause());
  } catch (const std::exception& e) {
    throw crush_exception(kLuaSupportCppFile, __LINE__,
                          "error in call lua function: " + m_function.ToString() +
                              " cause: " + e.what());
  } catch (...) {
    // An exception that is not a std::exception has no text, so only the function's description is
    // given.
    throw crush_exception(kLuaSupportCppFile, __LINE__, "error in call lua function: " + m_function.ToString());
  }
}

std::string LuaHandler::ToString() const { return m_name + " = " + m_function.ToString(); }
