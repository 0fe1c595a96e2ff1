#include "private_profile.h"

#include <cctype>
#include <fstream>

namespace {

std::string Trim(const std::string& text) {
  const char* const space = " \t\r\n";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Calls onLine(section, line) for every entry line inside a section and
// onSection(name) for every section header. Stops when a callback returns true.
template <class OnSection, class OnLine>
void ScanProfile(const std::string& path, OnSection onSection, OnLine onLine) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::string raw;
  std::string section;
  bool inSection = false;
  while (std::getline(file, raw)) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string::npos) continue;
      section = Trim(line.substr(1, close - 1));
      inSection = true;
      if (onSection(section)) return;
      continue;
    }
    if (inSection && onLine(section, line)) return;
  }
}

}  // namespace

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& path) {
  std::vector<std::string> names;
  ScanProfile(
      path,
      [&](const std::string& section) {
        for (const std::string& known : names)
          if (SameName(known, section)) return false;
        names.push_back(section);
        return false;
      },
      [](const std::string&, const std::string&) { return false; });
  return names;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& path) {
  std::string value = def;
  ScanProfile(
      path, [](const std::string&) { return false; },
      [&](const std::string& current, const std::string& line) {
        if (!SameName(current, section)) return false;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || !SameName(Trim(line.substr(0, equals)), key))
          return false;
        value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
          value = value.substr(1, value.size() - 2);
        return true;
      });
  return value;
}
