// Windows profile-file rules over the text of an ini file: section and key
// names ignore letter case, values are trimmed and lose one pair of
// surrounding double quotes, lines starting with ';' are comments.
#pragma once

#include <string>

namespace engine {

// True and the value when the key is present (an empty value counts).
bool FindIniValue(const std::string& text, const std::string& section, const std::string& key,
                  std::string* value);

// The text with the key set; other lines are kept as they are. A missing
// section is appended, a missing key goes after the section's last entry.
// A section, key or value holding a line break (CR or LF) would write lines of
// its own (a value "a\nb=c" adds the key b): it is refused, the text comes
// back unchanged and *refusal, when given, says what was refused.
std::string SetIniValue(const std::string& text, const std::string& section,
                        const std::string& key, const std::string& value,
                        std::string* refusal = nullptr);

// The leading number of a value, as the profile API reads it: bad text is 0.
int ParseIniInt(const std::string& value);
float ParseIniFloat(const std::string& value);

}  // namespace engine
