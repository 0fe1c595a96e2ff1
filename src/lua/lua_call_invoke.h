// The body of a typed Lua call, for the entry points that inline it (one frame
// from the check to the results). Internal to the Lua bridge.
#pragma once

#include <cmath>
#include <climits>
#include <string>

#include "core/debug.h"
#include "float_to_int.h"
#include "lua/lua_call.h"
#include "lua/lua_exception_bridge.h"
#include "lua/lua_support_file.h"

namespace lua_call_detail {

namespace {

constexpr unsigned Bit(Value::Kind kind) { return 1u << kind; }

// The kinds of value each letter takes, as an argument or as a result, in one
// table: the two sets of kinds do not overlap, so masking with the kinds of the
// current side tells both whether the letter exists there and what it takes.
// 'f' is in the table of callers that take it only.
constexpr unsigned kArgumentKinds =
    Bit(Value::kInt) | Bit(Value::kBool) | Bit(Value::kDouble) | Bit(Value::kString);
constexpr unsigned kResultKinds = Bit(Value::kIntOut) | Bit(Value::kBoolOut) |
                                  Bit(Value::kDoubleOut) | Bit(Value::kFloatOut) |
                                  Bit(Value::kStringOut);

struct LetterKinds {
  unsigned short kinds[256];
};

constexpr LetterKinds MakeLetterKinds(bool allowFloat) {
  LetterKinds k{};
  const auto set = [&k](char letter, unsigned kinds) {
    k.kinds[static_cast<unsigned char>(letter)] |= static_cast<unsigned short>(kinds);
  };
  set('b', Bit(Value::kBool) | Bit(Value::kInt) | Bit(Value::kBoolOut));
  set('i', Bit(Value::kBool) | Bit(Value::kInt) | Bit(Value::kIntOut));
  set('d', Bit(Value::kDouble) | Bit(Value::kInt) | Bit(Value::kDoubleOut));
  set('s', Bit(Value::kString) | Bit(Value::kStringOut));
  if (allowFloat) set('f', Bit(Value::kDouble) | Bit(Value::kInt) | Bit(Value::kFloatOut));
  return k;
}

constexpr LetterKinds kLetterKinds = MakeLetterKinds(false);
constexpr LetterKinds kLetterKindsWithFloat = MakeLetterKinds(true);

[[noreturn]] __attribute__((noinline, cold)) void Fail(lua_State* L, int base,
                                                       const std::string& message) {
  if (L) lua_settop(L, base);
  throw crush_exception(kLuaSupportCppFile, __LINE__, message);
}

[[noreturn]] __attribute__((noinline, cold)) void FailInvalidOption(
    char letter, const Description& describe) {
  Fail(nullptr, 0,
       std::string("invalid option '") + letter + "' in cpp before call: " + describe.Text());
}

// No state to call in: before the program's state is open, or after it has
// closed (a call the close reached).
[[noreturn]] __attribute__((noinline, cold)) void FailNoState(const Description& describe) {
  Fail(nullptr, 0, "no Lua state to call the function in: " + describe.Text());
}

[[noreturn]] __attribute__((noinline, cold)) void FailValues(
    const char* problem, const char* signature, const Description& describe) {
  Fail(nullptr, 0,
       std::string(problem) + " for signature '" + signature + "' in call of " + describe.Text());
}

[[noreturn]] __attribute__((noinline, cold)) void FailValue(
    std::size_t index, char letter, const char* signature, const Description& describe) {
  Fail(nullptr, 0,
       "value " + std::to_string(index + 1) + " does not fit letter '" + letter +
           "' of signature '" + signature + "' in call of " + describe.Text());
}

[[noreturn]] __attribute__((noinline, cold)) void FailNotFunction(lua_State* L, int base,
                                                                  const Target& target) {
  switch (target.lookup) {
    case Target::kGlobal:
      Fail(L, base, std::string("Can't find Lua function:'") + target.name + "'." +
                        (target.origin ? GivenNote(*target.origin) : std::string()));
    case Target::kNamed:
      Fail(L, base, std::string("can't find global function by name:") + target.name +
                        (target.origin ? GivenNote(*target.origin) : std::string()));
    case Target::kReference:
      break;
  }
  Fail(L, base, "can't find function by ref");
}

[[noreturn]] __attribute__((noinline, cold)) void FailRun(lua_State* L, int base,
                                                          const Description& describe) {
  std::string error;
  if (!lua_error_text(L, -1, &error)) Fail(L, base, "Nil value occure");
  const std::string function = describe.Text();
  int depth = 1;
  std::string cause = error;
  // The same function's failure, raised inside this call by a native
  // function (a listener firing its own event): one text for all levels.
  if (const std::exception_ptr native = lua_native_error_for(error)) {
    try {
      std::rethrow_exception(native);
    } catch (const lua_call_error& inner) {
      if (inner.function() == function) {
        depth = inner.depth() + 1;
        cause = inner.cause();
      }
    } catch (...) {
    }
  }
  lua_settop(L, base);
  throw lua_call_error(kLuaSupportCppFile, __LINE__, lua_call_error::Text(function, depth, cause), function,
                       depth, cause);
}

[[noreturn]] __attribute__((noinline, cold)) void FailResult(lua_State* L, int base,
                                                             const char* expected,
                                                             const Description& describe) {
  Fail(L, base, "wrong result type, error running function " + describe.Text() + expected);
}

struct Shape {
  int arguments = 0;
  int results = 0;
};

// One walk over the signature: each letter must take its value's kind; the
// first '>' switches to the result letters. values[count] is a kNone sentinel,
// which no letter takes: running out of values costs no test of its own.
inline Shape CheckValues(const char* signature, const Value* values, std::size_t count,
                         bool allowFloat, const Description& describe) {
  const unsigned short* table = allowFloat ? kLetterKindsWithFloat.kinds : kLetterKinds.kinds;
  unsigned side = kArgumentKinds;
  const Value* value = values;
  std::size_t arguments = 0;
  for (const char* p = signature;; ++p) {
    const unsigned char letter = static_cast<unsigned char>(*p);
    const unsigned kinds = table[letter] & side;
    if (__builtin_expect(!((kinds >> value->kind) & 1u), 0)) {
      const auto index = static_cast<std::size_t>(value - values);
      if (letter == 0) break;
      if (letter == '>' && side == kArgumentKinds) {
        side = kResultKinds;
        arguments = index;
        continue;
      }
      if (!kinds) FailInvalidOption(static_cast<char>(letter), describe);
      if (index >= count) FailValues("too few values", signature, describe);
      FailValue(index, static_cast<char>(letter), signature, describe);
    }
    ++value;
  }
  const auto index = static_cast<std::size_t>(value - values);
  if (side == kArgumentKinds) arguments = index;
  if (__builtin_expect(index != count, 0)) FailValues("too many values", signature, describe);
  Shape shape;
  shape.arguments = static_cast<int>(arguments);
  shape.results = static_cast<int>(index - arguments);
  return shape;
}

// Checks every value against its letter (before Lua is touched) and that
// there is a state, fetches the function, pushes the arguments, runs the
// call and checks the results. The stack top is restored before any throw. allowFloat admits the letter 'f'.
// values[count] must be a default Value (kNone), as the front ends add.
__attribute__((always_inline)) inline void Invoke(lua_State* L, const Target& target,
                                                  const char* signature, const Value* values,
                                                  std::size_t count, bool allowFloat,
                                                  const Description& describe) {
  const Shape shape = CheckValues(signature, values, count, allowFloat, describe);
  if (__builtin_expect(!L, 0)) FailNoState(describe);

  const int base = lua_gettop(L);
  // One check for the function and every argument, before the first push:
  // the same failures as a check after each. Lua keeps LUA_MINSTACK slots
  // above the base of every C frame (and of a new state), so a call that
  // stays within them needs no check; otherwise lua_checkstack tests. A full
  // stack is our error, not a Lua error: raised on L it would skip the C++
  // frames above (and, under a coroutine, unwind the wrong thread).
  const int needed = shape.arguments + 1;
  if (base + needed > LUA_MINSTACK && __builtin_expect(!lua_checkstack(L, needed), 0))
    Fail(L, base, "too many arguments");
  if (target.lookup == Target::kReference)
    lua_rawgeti(L, LUA_REGISTRYINDEX, target.ref);
  else
    lua_getfield(L, LUA_GLOBALSINDEX, target.name);
  if (__builtin_expect(lua_type(L, -1) != LUA_TFUNCTION, 0)) FailNotFunction(L, base, target);

  for (int i = 0; i < shape.arguments; ++i) {
    const Value& v = values[i];
    switch (signature[i]) {
      case 'b': lua_pushboolean(L, v.integer != 0); break;
      case 'i': lua_pushnumber(L, static_cast<int>(v.integer)); break;
      case 's': lua_pushstring(L, v.text); break;
      default:  // 'd', 'f'
        lua_pushnumber(L, v.kind == Value::kInt ? static_cast<lua_Number>(v.integer) : v.number);
        break;
    }
  }

  const int n = shape.results;
  if (__builtin_expect(lua_pcall(L, shape.arguments, n, 0) != 0, 0)) FailRun(L, base, describe);

  const char* letters = signature + shape.arguments + 1;
  const Value* out = values + shape.arguments;
  for (int i = 0; i < n; ++i) {
    const int index = i - n;
    switch (letters[i]) {
      case 'b':
        if (!lua_isboolean(L, index)) FailResult(L, base, " expected boolean!", describe);
        *static_cast<bool*>(out[i].out) = lua_toboolean(L, index) != 0;
        break;
      case 's':
        if (!lua_isstring(L, index)) FailResult(L, base, " expected string!", describe);
        *static_cast<const char**>(out[i].out) = lua_tostring(L, index);
        break;
      default: {  // 'd', 'f', 'i'
        const lua_Number number = lua_tonumber(L, index);
        if (number == 0 && !lua_isnumber(L, index))
          FailResult(L, base, " expected number!", describe);
        if (letters[i] == 'd')
          *static_cast<double*>(out[i].out) = number;
        else if (letters[i] == 'f')
          *static_cast<float*>(out[i].out) = static_cast<float>(number);
        else
          *static_cast<int*>(out[i].out) = TruncateToInt(number);
        break;
      }
    }
  }
}

}  // namespace

}  // namespace lua_call_detail
