// One line of an ini file by the Windows profile-file rules, shared by the
// engine's ini and the profile reads: blank and ';' lines count for nothing,
// "[name]" opens a section, "key = value" is an entry. Names ignore letter
// case; names and values are trimmed and a value loses one pair of quotes.
// The readers differ in a few details (IniLineRules) and in their lookups.
#pragma once

#include <string>

struct IniLine {
  enum Kind { kOther, kSection, kEntry } kind = kOther;
  std::string name;  // section or key, trimmed
  std::string value;
};

struct IniLineRules {
  // Trimmed from the line, names and values.
  const char* blanks;
  // A value framed by two of the same of these loses them.
  const char* quotes;
  // "[name" without ']' is no header (else it names the section "name").
  bool headerNeedsBracket;
};

// `raw` without its line break (a trailing CR is trimmed when a blank).
IniLine ReadIniLine(const std::string& raw, const IniLineRules& rules);

std::string TrimIni(const std::string& text, const char* blanks);

// Letter case ignored, byte by byte.
bool SameIniName(const std::string& a, const std::string& b);

// An ini file larger than this is no settings file (a real one is a few
// kilobytes): it is not read.
constexpr unsigned long kMaxIniFileBytes = 1ul << 20;
