/*
 * Parses one ini line into a section header, a name=value entry or nothing, trimming with the
 * caller's blank characters. Names compare case-insensitively, byte by byte.
 */
#include "ini_line.h"

#include <cctype>

std::string TrimIni(const std::string& text, const char* blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool SameIniName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

IniLine ReadIniLine(const std::string& raw, const IniLineRules& rules) {
  IniLine line;
  const std::string t = TrimIni(raw, rules.blanks);
  // Blank lines and lines starting with ';' return the IniLine as default-constructed.
  if (t.empty() || t[0] == ';') return line;
  if (t[0] == '[') {
    const std::size_t close = t.find(']');
    // Without headerNeedsBracket, "[Name" is still a section: npos takes the rest of the line as
    // its name.
    if (close == std::string::npos && rules.headerNeedsBracket) return line;
    line.kind = IniLine::kSection;
    line.name =
        TrimIni(t.substr(1, close == std::string::npos ? std::string::npos : close - 1),
                rules.blanks);
    return line;
  }
  // The first '=' splits, so "a=b=c" gives name "a" and value "b=c".
  const std::size_t eq = t.find('=');
  if (eq == std::string::npos) return line;
  line.kind = IniLine::kEntry;
  line.name = TrimIni(t.substr(0, eq), rules.blanks);
  line.value = TrimIni(t.substr(eq + 1), rules.blanks);
  const std::string quotes(rules.quotes);
  const std::string& v = line.value;
  // When both ends hold the same character from rules.quotes, one pair goes: 'x' gives x, but 'x"
  // stays whole.
  if (v.size() >= 2 && quotes.find(v.front()) != std::string::npos && v.back() == v.front())
    line.value = v.substr(1, v.size() - 2);
  return line;
}
