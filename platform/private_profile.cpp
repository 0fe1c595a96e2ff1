#include "private_profile.h"

#include <sstream>

#include "file_read.h"
#include "ini_line.h"

namespace {

// As the Windows call reads: no other blanks, either quote, and a header
// without ']' is skipped.
const IniLineRules kProfileRules = {" \t\r\n", "\"'", true};

// Calls onLine(section, entry) for every entry inside a section and
// onSection(name) for every section header. Stops when a callback returns true.
template <class OnSection, class OnLine>
void ScanProfileText(const std::string& text, OnSection onSection, OnLine onLine) {
  std::istringstream file(text);
  std::string raw;
  std::string section;
  bool inSection = false;
  for (bool first = true; std::getline(file, raw); first = false) {
    // Editors that save as UTF-8 may put a byte-order mark before the first line.
    if (first && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    const IniLine line = ReadIniLine(raw, kProfileRules);
    if (line.kind == IniLine::kSection) {
      section = line.name;
      inSection = true;
      if (onSection(section)) return;
      continue;
    }
    if (inSection && line.kind == IniLine::kEntry && onLine(section, line)) return;
  }
}

// The file's text, read as every settings file is; "" when it cannot be read.
std::string ProfileText(const std::string& path) {
  std::string text, failure;
  ReadFileOfKind(path, FileKind::kSettings, &text, &failure);
  return text;
}

}  // namespace

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& path) {
  return ProfileSectionNames(ProfileText(path));
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& path) {
  return ProfileString(section, key, def, ProfileText(path));
}

std::vector<std::string> ProfileSectionNames(const std::string& text) {
  std::vector<std::string> names;
  ScanProfileText(
      text,
      [&](const std::string& section) {
        for (const std::string& known : names)
          if (SameIniName(known, section)) return false;
        names.push_back(section);
        return false;
      },
      [](const std::string&, const IniLine&) { return false; });
  return names;
}

std::string ProfileString(const std::string& section, const std::string& key,
                          const std::string& def, const std::string& text) {
  std::string value = def;
  ScanProfileText(
      text, [](const std::string&) { return false; },
      [&](const std::string& current, const IniLine& entry) {
        if (!SameIniName(current, section) || !SameIniName(entry.name, key)) return false;
        value = entry.value;
        return true;
      });
  return value;
}
