// A Lua function kept by global name or by registry reference, and the named
// handler that controls, items and screens load from a field of their table.
#pragma once

#include <lua.hpp>

#include <string>

#include "lua/lua_call.h"

class LuaFunction {
 public:
  LuaFunction();
  // origin: how content gave the name (ScriptCallback::origin), told when no
  // function has it as the call comes.
  LuaFunction(lua_State* L, const std::string& name, const std::string& origin = {});
  // The registry slot stays taken while the state lives: destructors may run
  // after lua_close.
  virtual ~LuaFunction();

  // Takes the value on top of the stack: a string names a global function (and
  // is popped), a function is kept by reference (and popped). origin as in
  // the constructor.
  void LoadFromLua(lua_State* L, const std::string& origin = {});

  // False when the function is not valid (nothing is called), true after a
  // successful call. Accepts the letters b, d, f, i, s.
  template <class... Args>
  bool Call(const char* signature, Args&&... args) const {
    const lua_call_detail::Value values[] = {lua_call_detail::Make(std::forward<Args>(args))...,
                                             lua_call_detail::Value()};
    return Call_va(signature, values, sizeof...(Args));
  }
  bool Call_va(const char* signature, const lua_call_detail::Value* values,
               std::size_t count) const;

  bool IsValid() const { return !m_name.empty() || m_ref >= 0; }
  std::string ToString() const;

 private:
  lua_State* m_state;
  std::string m_name;
  std::string m_origin;
  int m_ref;
};

class LuaHandler {
 public:
  LuaHandler();
  // origin as LuaFunction's.
  LuaHandler(lua_State* L, const std::string& function, const std::string& origin = {});
  virtual ~LuaHandler();

  // Reads field `key` of the table on top of the stack. An absent field is an
  // error only when required; otherwise the handler stays as it was. owner
  // names what the table describes ("button play on screen g_main_screen"):
  // a name no function has as the call comes is told as given as `key` of it.
  void LoadFromLua(lua_State* L, std::string key, bool required, const std::string& owner);

  // Any failure becomes "error in call lua function: ... cause: ...".
  template <class... Args>
  bool Call(const char* signature, Args&&... args) const {
    const lua_call_detail::Value values[] = {lua_call_detail::Make(std::forward<Args>(args))...,
                                             lua_call_detail::Value()};
    return CallValues(signature, values, sizeof...(Args));
  }

  std::string ToString() const;
  std::string GetName() const { return m_name; }
  const LuaFunction& GetFunction() const { return m_function; }

 private:
  bool CallValues(const char* signature, const lua_call_detail::Value* values,
                  std::size_t count) const;

  lua_State* m_state;
  std::string m_name;
  LuaFunction m_function;
};
