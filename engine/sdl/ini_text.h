// Windows profile-file rules over the text of an ini file: section and key
// names ignore letter case, values are trimmed and lose one pair of
// surrounding double quotes, lines starting with ';' are comments.
#pragma once

#include <string>
#include <vector>

#include "ini_line.h"

namespace engine {

// An ini file's text, parsed once: lookups read the parsed lines, a set
// changes its own line and the text is put together again from the lines as
// they were, so that a rewrite changes only what was set.
class IniDocument {
 public:
  IniDocument() = default;
  explicit IniDocument(const std::string& text);

  // True and the value when the key is present (an empty value counts).
  bool Find(const std::string& section, const std::string& key, std::string* value) const;

  // Sets the key; other lines are kept as they are. A missing section is
  // appended, a missing key goes after the section's last entry. A section or
  // key the reader could never find again, or a value holding a line break,
  // would add lines on every set (a value "a\nb=c" adds the key b, a key " a"
  // a new "a" line each time): it is refused, nothing changes, and false
  // comes back with *refusal (when given) saying what was refused.
  bool Set(const std::string& section, const std::string& key, const std::string& value,
           std::string* refusal = nullptr);

  std::string Text() const;

  // True when `other` has keys in its sections and this document has none
  // of them (the same section and key names): it is no form of that file,
  // whatever it is. A file with one of them is taken as an edit of it.
  bool HasNoneOfTheKeysOf(const IniDocument& other) const;

 private:
  // The text of the line is kept, so that a rewrite changes only its own line.
  struct Line : IniLine {
    std::string raw;  // without the line break
  };

  int FindSection(const std::string& section) const;
  // Each key under a section, as "section\nkey" with letter case folded.
  template <class Visit>
  void ForEachKey(Visit visit) const;

  std::vector<Line> m_lines;
  bool m_byteOrderMark = false;
  const char* m_eol = "\n";
};

// One-off forms of the document's lookup and set over a text.
bool FindIniValue(const std::string& text, const std::string& section, const std::string& key,
                  std::string* value);
// The text with the key set, or the text unchanged when the set is refused.
std::string SetIniValue(const std::string& text, const std::string& section,
                        const std::string& key, const std::string& value,
                        std::string* refusal = nullptr);

// The leading number of a value, as the profile API reads it: bad text is 0.
int ParseIniInt(const std::string& value);
float ParseIniFloat(const std::string& value);

}  // namespace engine
