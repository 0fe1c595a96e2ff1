// The name of a global script function that content hands over for a later
// call (a transform's end, a scheduled call), and where it handed it over.
// The function may be defined later, so the name is taken as it is; a call
// that finds no function by it says which call took the name, and from which
// script.
#pragma once

#include <string>
#include <utility>

struct ScriptCallback {
  ScriptCallback() = default;
  ScriptCallback(std::string function, std::string given = {})
      : name(std::move(function)), origin(std::move(given)) {}
  ScriptCallback(const char* function) : name(function ? function : "") {}

  bool empty() const { return name.empty(); }

  std::string name;
  // "hge.control_move_to at <script>:<line>"; empty where the program
  // itself names the function.
  std::string origin;
};
