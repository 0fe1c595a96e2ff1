#include "sdl/ini_text.h"

#include <cctype>
#include <locale>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace engine {
namespace {

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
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

struct Line {
  std::string raw;  // without the line break
  enum Kind { kOther, kSection, kEntry } kind = kOther;
  std::string name;  // section or key, trimmed
  std::string value;
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  // A byte-order mark from a Windows editor is not part of the first line.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    Line line;
    line.raw = text.substr(pos, end - pos);
    if (!line.raw.empty() && line.raw.back() == '\r') line.raw.pop_back();
    const std::string t = Trim(line.raw);
    if (!t.empty() && t[0] == '[') {
      const std::size_t close = t.find(']');
      line.kind = Line::kSection;
      line.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!t.empty() && t[0] != ';') {
      const std::size_t eq = t.find('=');
      if (eq != std::string::npos) {
        line.kind = Line::kEntry;
        line.name = Trim(t.substr(0, eq));
        std::string v = Trim(t.substr(eq + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        line.value = v;
      }
    }
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

// Index of the section header, or -1.
int FindSection(const std::vector<Line>& lines, const std::string& section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::kSection && SameName(lines[i].name, section))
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
    if (lines[i].kind == Line::kEntry && SameName(lines[i].name, key)) {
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
      if (lines[i].kind == Line::kEntry && SameName(lines[i].name, key)) {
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
