// A table of named strings read from a "[HGESTRINGTABLE]" text file.
#pragma once

#include <hge.h>

#include <string>
#include <vector>

#include "hge_engine_ref.h"

class hgeStringTable {
 public:
  // A missing file gives an empty table; a malformed one is logged and keeps
  // the entries read before the fault.
  explicit hgeStringTable(const char* filename);
  ~hgeStringTable();
  hgeStringTable(const hgeStringTable&) = delete;
  hgeStringTable& operator=(const hgeStringTable&) = delete;

  // The latest definition of name in the file, or null.
  const char* GetString(const char* name) const;

 private:
  struct NamedString {
    std::string name;
    std::string value;
  };

  void Parse(const std::string& text, const char* filename);

  std::vector<NamedString> entries_;  // in file order
  hgeEngineRef hge_;
};
