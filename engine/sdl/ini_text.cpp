#include "sdl/ini_text.h"

#include <cstdlib>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

#include "ini_line.h"

namespace engine {
namespace {

// As the engine's ini always read: any C blank, an unclosed header still
// names its section, and only double quotes frame a value.
const IniLineRules kEngineRules = {" \t\n\v\f\r", "\"", false};

std::string Trim(const std::string& s) { return TrimIni(s, kEngineRules.blanks); }

// The text of the line is kept, so that a rewrite changes only its own line.
struct Line : IniLine {
  std::string raw;  // without the line break
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  // A byte-order mark from a Windows editor is not part of the first line.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(pos, end - pos);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Line line;
    static_cast<IniLine&>(line) = ReadIniLine(raw, kEngineRules);
    line.raw = std::move(raw);
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

// Index of the first header of the name, or -1; unlike the profile reads,
// later sections of that name are not joined to it.
int FindSection(const std::vector<Line>& lines, const std::string& section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::kSection && SameIniName(lines[i].name, section))
      return static_cast<int>(i);
  }
  return -1;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

bool FindIniValue(const std::string& text, const std::string& section, const std::string& key,
                  std::string* value) {
  const std::vector<Line> lines = SplitLines(text);
  const int s = FindSection(lines, section);
  if (s < 0) return false;
  for (std::size_t i = s + 1; i < lines.size() && lines[i].kind != Line::kSection; ++i) {
    if (lines[i].kind == Line::kEntry && SameIniName(lines[i].name, key)) {
      *value = lines[i].value;
      return true;
    }
  }
  return false;
}

std::string SetIniValue(const std::string& text, const std::string& section,
                        const std::string& key, const std::string& value,
                        std::string* refusal) {
  const char* refused = HasLineBreak(section) ? "section name"
                        : HasLineBreak(key)   ? "key name"
                        : HasLineBreak(value) ? "value"
                                              : nullptr;
  if (refused) {
    if (refusal) *refusal = std::string("a line break in the ") + refused;
    return text;
  }
  const char* eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::vector<Line> lines = SplitLines(text);
  const std::string entry = key + "=" + value;
  const int s = FindSection(lines, section);
  if (s < 0) {
    if (!lines.empty() && !Trim(lines.back().raw).empty()) lines.push_back(Line{});
    Line header;
    header.raw = "[" + section + "]";
    lines.push_back(header);
    Line added;
    added.raw = entry;
    lines.push_back(added);
  } else {
    std::size_t insertAt = s + 1;
    bool replaced = false;
    for (std::size_t i = s + 1; i < lines.size() && lines[i].kind != Line::kSection; ++i) {
      if (lines[i].kind == Line::kEntry && SameIniName(lines[i].name, key)) {
        lines[i].raw = lines[i].name + "=" + value;
        replaced = true;
        break;
      }
      if (!Trim(lines[i].raw).empty()) insertAt = i + 1;
    }
    if (!replaced) {
      Line added;
      added.raw = entry;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added);
    }
  }
  std::string out;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) out = "\xEF\xBB\xBF";
  for (const Line& line : lines) {
    out += line.raw;
    out += eol;
  }
  return out;
}

int ParseIniInt(const std::string& value) {
  return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

float ParseIniFloat(const std::string& value) {
  // The C locale's decimal point, whatever the process locale is.
  std::istringstream in(value);
  in.imbue(std::locale::classic());
  double d = 0.0;
  if (!(in >> d)) return 0.0f;
  return static_cast<float>(d);
}

}  // namespace engine
