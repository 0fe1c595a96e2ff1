// The name of a global script function that content hands over for a later
// call (a transform's end, a scheduled call, a control's handler), and how it
// handed it over. The function may be defined later, so the name is taken as
// it is; a call that finds no function by it says which call or table field
// gave the name, and from where.
#pragma once

#include <string>
#include <utility>

// " (given <origin>)", added to the error of a call that finds no function by
// a name content gave; "" for no origin.
inline std::string GivenNote(const std::string& origin) {
  return origin.empty() ? std::string() : " (given " + origin + ")";
}

// The origin of a name a table gave in its field `key`: "as <key> of <owner>"
// ("as on_finish of video intro on screen g_splash"). Tables carry no place
// in a script; the key and what read it lead the author there.
inline std::string TableFieldOrigin(const std::string& key, const std::string& owner) {
  return "as " + key + " of " + owner;
}

struct ScriptCallback {
  ScriptCallback() = default;
  ScriptCallback(std::string function, std::string given = {})
      : name(std::move(function)), origin(std::move(given)) {}
  ScriptCallback(const char* function) : name(function ? function : "") {}

  bool empty() const { return name.empty(); }
  std::string GivenNote() const { return ::GivenNote(origin); }

  std::string name;
  // How content gave the name, as GivenNote tells it: "to hge.control_move_to
  // at <script>:<line>" for an argument (CallOrigin), TableFieldOrigin for a
  // table's field; empty where the program itself names the function.
  std::string origin;
};
