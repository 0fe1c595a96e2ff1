#include "sdl/ini_text.h"

#include <cctype>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <unordered_set>
#include <utility>

namespace engine {
namespace {

// As the engine's ini always read: any C blank, an unclosed header still
// names its section, and only double quotes frame a value.
const IniLineRules kEngineRules = {" \t\n\v\f\r", "\"", false};
const char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string Trim(const std::string& s) { return TrimIni(s, kEngineRules.blanks); }

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Why the reader would not find the section "[section]" names again, or null.
const char* SectionRefusal(const std::string& section) {
  if (HasLineBreak(section)) return "a line break in the section name";
  if (Trim(section) != section) return "blanks at an end of the section name";
  if (section.find(']') != std::string::npos) return "']' in the section name";
  return nullptr;
}

// The same for the key of the line "key=value".
const char* KeyRefusal(const std::string& key) {
  if (HasLineBreak(key)) return "a line break in the key name";
  if (Trim(key) != key) return "blanks at an end of the key name";
  if (key.find('=') != std::string::npos) return "'=' in the key name";
  if (!key.empty() && key[0] == ';') return "a key name starting with ';'";
  if (!key.empty() && key[0] == '[') return "a key name starting with '['";
  return nullptr;
}

// Equal for two names exactly when SameIniName is true of them.
void AppendFolded(std::string* out, const std::string& name) {
  for (const char c : name)
    out->push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
}

}  // namespace

IniDocument::IniDocument(const std::string& text) {
  std::size_t pos = 0;
  // A byte-order mark from a Windows editor is not part of the first line.
  if (text.compare(0, 3, kByteOrderMark) == 0) {
    m_byteOrderMark = true;
    pos = 3;
  }
  // Lines end in LF, CR LF or, as some editors write, CR alone; a rewrite
  // keeps the ending the first line break has.
  const std::size_t firstBreak = text.find_first_of("\r\n", pos);
  if (firstBreak != std::string::npos && text[firstBreak] == '\r')
    m_eol = text.compare(firstBreak, 2, "\r\n") == 0 ? "\r\n" : "\r";
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(pos, end - pos);
    Line line;
    static_cast<IniLine&>(line) = ReadIniLine(raw, kEngineRules);
    line.raw = std::move(raw);
    m_lines.push_back(std::move(line));
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

// Index of the first header of the name, or -1; unlike the profile reads,
// later sections of that name are not joined to it.
int IniDocument::FindSection(const std::string& section) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind == Line::kSection && SameIniName(m_lines[i].name, section))
      return static_cast<int>(i);
  }
  return -1;
}

bool IniDocument::Find(const std::string& section, const std::string& key,
                       std::string* value) const {
  const int s = FindSection(section);
  if (s < 0) return false;
  for (std::size_t i = s + 1; i < m_lines.size() && m_lines[i].kind != Line::kSection; ++i) {
    if (m_lines[i].kind == Line::kEntry && SameIniName(m_lines[i].name, key)) {
      *value = m_lines[i].value;
      return true;
    }
  }
  return false;
}

bool IniDocument::Set(const std::string& section, const std::string& key,
                      const std::string& value, std::string* refusal) {
  const char* refused = SectionRefusal(section);
  if (!refused) refused = KeyRefusal(key);
  if (!refused && HasLineBreak(value)) refused = "a line break in the value";
  if (refused) {
    if (refusal) *refusal = refused;
    return false;
  }
  const auto make = [](const std::string& raw) {
    Line line;
    static_cast<IniLine&>(line) = ReadIniLine(raw, kEngineRules);
    line.raw = raw;
    return line;
  };
  const int s = FindSection(section);
  if (s < 0) {
    if (!m_lines.empty() && !Trim(m_lines.back().raw).empty()) m_lines.push_back(Line{});
    m_lines.push_back(make("[" + section + "]"));
    m_lines.push_back(make(key + "=" + value));
    return true;
  }
  std::size_t insertAt = s + 1;
  for (std::size_t i = s + 1; i < m_lines.size() && m_lines[i].kind != Line::kSection; ++i) {
    if (m_lines[i].kind == Line::kEntry && SameIniName(m_lines[i].name, key)) {
      m_lines[i] = make(m_lines[i].name + "=" + value);
      return true;
    }
    if (!Trim(m_lines[i].raw).empty()) insertAt = i + 1;
  }
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), make(key + "=" + value));
  return true;
}

template <class Visit>
void IniDocument::ForEachKey(Visit visit) const {
  const Line* section = nullptr;
  std::string key;
  for (const Line& line : m_lines) {
    if (line.kind == Line::kSection) section = &line;
    if (line.kind != Line::kEntry || !section) continue;
    // Names hold no line break: the pair cannot be taken for another.
    key.clear();
    AppendFolded(&key, section->name);
    key += '\n';
    AppendFolded(&key, line.name);
    visit(key);
  }
}

bool IniDocument::HasNoneOfTheKeysOf(const IniDocument& other) const {
  std::unordered_set<std::string> theirs;
  other.ForEachKey([&](const std::string& key) { theirs.insert(key); });
  if (theirs.empty()) return false;
  bool shared = false;
  ForEachKey([&](const std::string& key) { shared = shared || theirs.count(key) != 0; });
  return !shared;
}

std::string IniDocument::Text() const {
  std::string out;
  if (m_byteOrderMark) out = kByteOrderMark;
  for (const Line& line : m_lines) {
    out += line.raw;
    out += m_eol;
  }
  return out;
}

bool FindIniValue(const std::string& text, const std::string& section, const std::string& key,
                  std::string* value) {
  return IniDocument(text).Find(section, key, value);
}

std::string SetIniValue(const std::string& text, const std::string& section,
                        const std::string& key, const std::string& value,
                        std::string* refusal) {
  IniDocument document(text);
  if (!document.Set(section, key, value, refusal)) return text;
  return document.Text();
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
