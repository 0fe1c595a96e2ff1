// Calling Lua functions with a type signature: argument letters, then '>' and
// result letters (b bool, d double, i int, s string; LuaFunction also f
// float). Arguments are values, results are pointers. Results stay on the Lua
// stack: a caller that asked for n results pops n once it has copied them (a
// const char* result lives only until then).
//
// The variadic front end checks every value against its letter before Lua is
// touched: a type no letter takes fails to compile, a value that does not fit
// its letter, or a count that does not fit the signature, throws.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "core/debug.h"
#include "core/program_services.h"
#include "core/script_callback.h"

// What a Lua function that failed while called through call_va, LuaFunction
// or LuaHandler ends with: "error running function " + function + ": " +
// cause. When the cause is that the same function failed inside it (a
// listener that fires its own event, over and over until Lua's limit of
// nested calls), the text says so once, with the depth, rather than once a
// level: "error running function F: C stack overflow (in 200 nested calls of
// F)". A handler's wrapping keeps what it wraps.
class lua_call_error : public crush_exception {
 public:
  // The text of a failed call of `function` nested `depth` deep.
  static std::string Text(const std::string& function, int depth, const std::string& cause);

  lua_call_error(const char* file, int line, const std::string& message, std::string function,
                 int depth, std::string cause)
      : crush_exception(file, line, message),
        m_function(std::move(function)),
        m_depth(depth),
        m_cause(std::move(cause)) {}

  const std::string& function() const { return m_function; }
  int depth() const { return m_depth; }
  const std::string& cause() const { return m_cause; }

 private:
  std::string m_function;
  int m_depth;
  std::string m_cause;
};

namespace lua_call_detail {

struct Value {
  enum Kind : unsigned char {
    kNone,
    kInt,
    kBool,
    kDouble,
    kString,
    kIntOut,
    kBoolOut,
    kDoubleOut,
    kFloatOut,
    kStringOut
  };
  // 16 bytes: the kind tells which member holds the value.
  Kind kind = kNone;
  union {
    long long integer;
    double number;
    const char* text;
    void* out;
  };
  Value() : integer(0) {}
};

inline Value MakeValue(bool v) {
  Value r;
  r.kind = Value::kBool;
  r.integer = v;
  return r;
}
inline Value MakeValue(const char* v) {
  Value r;
  r.kind = Value::kString;
  r.text = v;
  return r;
}
inline Value MakeValue(const std::string& v) { return MakeValue(v.c_str()); }
inline Value MakeValue(int* v) {
  Value r;
  r.kind = Value::kIntOut;
  r.out = v;
  return r;
}
inline Value MakeValue(bool* v) {
  Value r;
  r.kind = Value::kBoolOut;
  r.out = v;
  return r;
}
inline Value MakeValue(double* v) {
  Value r;
  r.kind = Value::kDoubleOut;
  r.out = v;
  return r;
}
inline Value MakeValue(float* v) {
  Value r;
  r.kind = Value::kFloatOut;
  r.out = v;
  return r;
}
inline Value MakeValue(const char** v) {
  Value r;
  r.kind = Value::kStringOut;
  r.out = static_cast<void*>(v);
  return r;
}

template <class T>
struct IsPlainNumber
    : std::integral_constant<bool, std::is_arithmetic<T>::value && !std::is_same<T, bool>::value> {};

template <class T, std::enable_if_t<IsPlainNumber<T>::value, int> = 0>
Value MakeValue(T v) {
  Value r;
  if (std::is_integral<T>::value) {
    r.kind = Value::kInt;
    r.integer = static_cast<long long>(v);
  } else {
    r.kind = Value::kDouble;
    r.number = static_cast<double>(v);
  }
  return r;
}

template <class T>
struct Accepted {
  using D = std::decay_t<T>;
  static constexpr bool value =
      std::is_arithmetic<D>::value || std::is_same<D, const char*>::value ||
      std::is_same<D, char*>::value || std::is_same<D, std::string>::value ||
      std::is_same<D, int*>::value || std::is_same<D, bool*>::value ||
      std::is_same<D, double*>::value || std::is_same<D, float*>::value ||
      std::is_same<D, const char**>::value;
};

template <class T>
Value Make(T&& v) {
  static_assert(Accepted<T>::value,
                "a Lua call takes bool, numbers, const char*, std::string, or int*, bool*, "
                "double*, float*, const char** for results");
  return MakeValue(std::forward<T>(v));
}

// Names the called function in messages; built only when one is needed.
struct Description {
  const char* name = nullptr;
  std::string (*describe)(const void* context) = nullptr;
  const void* context = nullptr;
  std::string Text() const { return describe ? describe(context) : std::string(name); }
};

// Where the called function comes from, and which message names it when it
// is not a function.
struct Target {
  enum Lookup : unsigned char { kGlobal, kNamed, kReference };
  Lookup lookup = kGlobal;
  const char* name = nullptr;  // kGlobal, kNamed
  int ref = -1;                // kReference
  // How content gave the name (kGlobal, kNamed; ScriptCallback::origin):
  // told when no function has it.
  const std::string* origin = nullptr;
};

// Call on L with a global function named in messages by its name; origin as
// in Target.
void CallGlobal(lua_State* L, const char* function, const char* signature, const Value* values,
                std::size_t count, const std::string* origin = nullptr);

}  // namespace lua_call_detail

// Calls the global Lua function `function` in the program's Lua state. With
// none (before it opens, after it closes) this, like every call below, throws
// "no Lua state to call the function in: " + the function.
template <class... Args>
void call_va(const char* function, const char* signature, Args&&... args) {
  const lua_call_detail::Value values[] = {lua_call_detail::Make(std::forward<Args>(args))...,
                                           lua_call_detail::Value()};
  lua_call_detail::CallGlobal(GetProgramServices().lua, function, signature, values,
                              sizeof...(Args));
}

// call_va of a function whose name content gave: where no function has the
// name, the error says how it was given ("Can't find Lua function:'<name>'.
// (given to hge.<function> at <script>:<line>)").
template <class... Args>
void call_callback(const ScriptCallback& function, const char* signature, Args&&... args) {
  const lua_call_detail::Value values[] = {lua_call_detail::Make(std::forward<Args>(args))...,
                                           lua_call_detail::Value()};
  lua_call_detail::CallGlobal(GetProgramServices().lua, function.name.c_str(), signature, values,
                              sizeof...(Args), function.origin.empty() ? nullptr : &function.origin);
}

// The same in L: for a function that was called with L.
template <class... Args>
void call_va(lua_State* L, const char* function, const char* signature, Args&&... args) {
  const lua_call_detail::Value values[] = {lua_call_detail::Make(std::forward<Args>(args))...,
                                           lua_call_detail::Value()};
  lua_call_detail::CallGlobal(L, function, signature, values, sizeof...(Args));
}
