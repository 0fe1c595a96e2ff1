/*
 * Checks a call's values against a signature string and runs a Lua function with them. Letters b,
 * d, f, i and s stand for arguments, then '>' and letters for results, one Value per letter in
 * that order. CallGlobal checks the values first, records the stack top as base and fetches the
 * global; Run then pushes the arguments, calls with lua_pcall and writes each result through its
 * Value's out pointer. Any failure resets the stack to base and throws a crush_exception; on
 * success the results stay on the stack above base.
 */
#include "lua_call.h"

#include <cmath>
#include <climits>

#include "debug.h"
#include "lua_state.h"

namespace lua_call_detail {

namespace {

const char* const kFile = "src\\lua_support.cpp";

// Dropping everything above base first leaves the stack as it was before the function was fetched,
// so a caught exception does not leave stray values behind.
[[noreturn]] void Fail(lua_State* L, int base, const std::string& message) {
  if (L) lua_settop(L, base);
  throw crush_exception(kFile, __LINE__, message);
}

std::string InvalidOption(char letter, const std::string& description) {
  return std::string("invalid option '") + letter + "' in cpp before call: " + description;
}

// An argument letter accepts related kinds: 'b' and 'i' take kBool or kInt, and 'd' and 'f' take
// kDouble or kInt. A result letter needs exactly its matching out kind.
bool Fits(char letter, Value::Kind kind, bool result) {
  if (result) {
    switch (letter) {
      case 'b': return kind == Value::kBoolOut;
      case 'd': return kind == Value::kDoubleOut;
      case 'f': return kind == Value::kFloatOut;
      case 'i': return kind == Value::kIntOut;
      case 's': return kind == Value::kStringOut;
    }
    return false;
  }
  switch (letter) {
    case 'b':
    case 'i': return kind == Value::kBool || kind == Value::kInt;
    case 'd':
    case 'f': return kind == Value::kDouble || kind == Value::kInt;
    case 's': return kind == Value::kString;
  }
  return false;
}

// NaN gives 0; values beyond the int range give its nearest end.
int ClampToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

void CheckValues(const char* signature, const Value* values, std::size_t count, bool allowFloat,
                 const Description& describe) {
  std::size_t index = 0;
  bool results = false;
  for (const char* p = signature; *p; ++p) {
    const char letter = *p;
    // Only the first '>' switches to results. A second one fails the known-letter test below and
    // is reported as an invalid option.
    if (letter == '>' && !results) {
      results = true;
      continue;
    }
    // 'f' counts only when allowFloat is set. CallGlobal passes false, so a signature with 'f'
    // throws there.
    const bool known = letter == 'b' || letter == 'd' || letter == 'i' || letter == 's' ||
                       (letter == 'f' && allowFloat);
    if (!known) throw crush_exception(kFile, __LINE__, InvalidOption(letter, describe.Text()));
    if (index >= count)
      throw crush_exception(kFile, __LINE__,
                            "too few values for signature '" + std::string(signature) +
                                "' in call of " + describe.Text());
    if (!Fits(letter, values[index].kind, results))
      throw crush_exception(kFile, __LINE__,
                            "value " + std::to_string(index + 1) + " does not fit letter '" +
                                letter + "' of signature '" + signature + "' in call of " +
                                describe.Text());
    ++index;
  }
  // Every value must be consumed: a signature of "i>b" needs exactly two values.
  if (index != count)
    throw crush_exception(kFile, __LINE__,
                          "too many values for signature '" + std::string(signature) +
                              "' in call of " + describe.Text());
}

void Run(lua_State* L, int base, const char* signature, const Value* values,
         const Description& describe) {
  int argc = 0;
  const char* p = signature;
  for (; *p && *p != '>'; ++p, ++argc) {
    const Value& v = values[argc];
    switch (*p) {
      case 'b': lua_pushboolean(L, v.integer != 0); break;
      case 'i': lua_pushnumber(L, static_cast<int>(v.integer)); break;
      default:  // 'd', 'f'
        // An integer value given for 'd' or 'f' is converted from its integer field rather than
        // read as a double.
        lua_pushnumber(L, v.kind == Value::kInt ? static_cast<lua_Number>(v.integer) : v.number);
        break;
      case 's': lua_pushstring(L, v.text); break;
    }
    luaL_checkstack(L, 1, "too many arguments");
  }
  const char* resultLetters = *p == '>' ? p + 1 : p;
  // n is the count of result letters, and lua_pcall adjusts the function's returns to exactly that
  // many.
  const int n = static_cast<int>(std::char_traits<char>::length(resultLetters));

  if (lua_pcall(L, argc, n, 0) != 0) {
    // Without a string on top, such as a nil error object, the fixed fallback message is used
    // instead.
    const char* error = lua_tostring(L, -1);
    Fail(L, base,
         error ? "error running function " + describe.Text() + ": " + error
               : std::string("Nil value occure"));
  }

  const Value* out = values + argc;
  // The results sit in the top n slots in order. With two results, the first is at -2 and the
  // second at -1.
  for (int index = -n; *resultLetters; ++resultLetters, ++index, ++out) {
    const char* expected = nullptr;
    switch (*resultLetters) {
      case 'b':
        if (!lua_isboolean(L, index)) {
          expected = " expected boolean!";
          break;
        }
        *static_cast<bool*>(out->out) = lua_toboolean(L, index) != 0;
        break;
      case 'd':
      case 'f':
      case 'i': {
        if (!lua_isnumber(L, index)) {
          expected = " expected number!";
          break;
        }
        const double number = lua_tonumber(L, index);
        if (*resultLetters == 'd')
          *static_cast<double*>(out->out) = number;
        else if (*resultLetters == 'f')
          *static_cast<float*>(out->out) = static_cast<float>(number);
        else
          *static_cast<int*>(out->out) = ClampToInt(number);
        break;
      }
      case 's':
        if (!lua_isstring(L, index)) {
          expected = " expected string!";
          break;
        }
        *static_cast<const char**>(out->out) = lua_tostring(L, index);
        break;
    }
    if (expected) Fail(L, base, "wrong result type, error running function " + describe.Text() + expected);
  }
}

void CallGlobal(const char* function, const char* signature, const Value* values,
                std::size_t count) {
  lua_State* L = g_lua_state;
  Description describe;
  describe.name = function;
  CheckValues(signature, values, count, false, describe);
  const int base = lua_gettop(L);
  // The global is looked up directly in the globals table, so a dotted name is read as a single
  // key.
  lua_getfield(L, LUA_GLOBALSINDEX, function);
  if (!lua_isfunction(L, -1))
    Fail(L, base, std::string("Can't find Lua function:'") + function + "'.");
  Run(L, base, signature, values, describe);
}

}  // namespace lua_call_detail
