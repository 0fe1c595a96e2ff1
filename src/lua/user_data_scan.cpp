#include "lua/user_data_scan.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Chain steps allowed: a plain chunk takes about one a literal.
constexpr std::size_t kStepsPerLiteral = 64;
constexpr std::size_t kStepsBeyond = 65536;

bool StepsExceeded(std::size_t steps, std::size_t literals) {
  return steps > kStepsPerLiteral * literals + kStepsBeyond;
}

constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

// Chains of entries as Lua keeps them: a head for each chain, a link in each
// entry, a new entry at the head of its chain; the heads double when there
// are as many entries as heads. Entry has `hash` and `next`; Same(entry, key)
// tells a match; Node(hash, heads) the chain.
template <class Entry, class Key, class Rules>
class Chains {
 public:
  explicit Chains(std::size_t heads) : m_heads(heads, kNoEntry) {}

  // Finds the key or adds `made` for it (*added), counting the steps Lua
  // takes; false once they exceed the allowance.
  bool Meet(const Key& key, std::uint32_t hash, Entry made, bool* added) {
    ++m_met;
    *added = false;
    std::uint32_t& head = m_heads[Rules::Node(hash, m_heads.size())];
    for (std::uint32_t at = head; at != kNoEntry; at = m_entries[at].next) {
      ++m_steps;
      if (m_rules.Same(m_entries[at], key)) return !StepsExceeded(m_steps, m_met);
    }
    if (StepsExceeded(m_steps, m_met) || m_entries.size() >= kNoEntry) return false;
    *added = true;
    made.hash = hash;
    made.next = head;
    head = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back(made);
    if (m_entries.size() >= m_heads.size()) Grow();
    return true;
  }

  Rules& rules() { return m_rules; }

 private:
  void Grow() {
    m_heads.assign(m_heads.size() * 2, kNoEntry);
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
      std::uint32_t& head = m_heads[Rules::Node(m_entries[i].hash, m_heads.size())];
      m_entries[i].next = head;
      head = i;
    }
  }

  std::vector<std::uint32_t> m_heads;
  std::vector<Entry> m_entries;
  Rules m_rules;
  std::size_t m_met = 0;
  std::size_t m_steps = 0;
};

struct StringEntry {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  std::uint32_t hash = 0;
  std::uint32_t next = kNoEntry;
};

// Lua's string table: by the low bits of the hash, from 32 chains on. The
// bytes of the strings met are kept once each.
struct StringRules {
  std::string bytes;
  static std::size_t Node(std::uint32_t hash, std::size_t heads) { return hash & (heads - 1); }
  bool Same(const StringEntry& entry, std::string_view text) const {
    return entry.size == text.size() &&
           std::memcmp(bytes.data() + entry.offset, text.data(), text.size()) == 0;
  }
};

class StringChains {
 public:
  StringChains() : m_chains(32) {}

  bool Meet(std::string_view text) {
    std::string& bytes = m_chains.rules().bytes;
    StringEntry made;
    made.offset = static_cast<std::uint32_t>(bytes.size());
    made.size = static_cast<std::uint32_t>(text.size());
    bool added = false;
    if (!m_chains.Meet(text, Hash(text), made, &added)) return false;
    if (added) bytes.append(text.data(), text.size());
    return true;
  }

 private:
  // luaS_newlstr's hash: a string of 32 bytes or more from every
  // (size / 32 + 1)-th byte, from the end.
  static std::uint32_t Hash(std::string_view text) {
    std::uint32_t hash = static_cast<std::uint32_t>(text.size());
    const std::size_t step = (text.size() >> 5) + 1;
    for (std::size_t left = text.size(); left >= step; left -= step)
      hash ^= (hash << 5) + (hash >> 2) + static_cast<unsigned char>(text[left - 1]);
    return hash;
  }

  Chains<StringEntry, std::string_view, StringRules> m_chains;
};

struct NumberEntry {
  double number = 0;
  std::uint32_t hash = 0;
  std::uint32_t next = kNoEntry;
};

// A chunk's constant table as it holds numbers: a Lua table, whose node for
// a number is the sum of its two 32-bit halves modulo (size - 1) | 1 (a zero
// always the first); it grows to the next power of two when full.
struct NumberRules {
  static std::size_t Node(std::uint32_t hash, std::size_t heads) {
    return hash % ((static_cast<std::uint32_t>(heads) - 1) | 1);
  }
  bool Same(const NumberEntry& entry, double number) const { return entry.number == number; }
};

class NumberChains {
 public:
  NumberChains() : m_chains(1) {}

  bool Meet(double number) {
    std::uint32_t hash = 0;
    if (number != 0) {
      std::uint32_t halves[2];
      std::memcpy(halves, &number, sizeof halves);
      hash = halves[0] + halves[1];
    }
    NumberEntry made;
    made.number = number;
    bool added = false;
    return m_chains.Meet(number, hash, made, &added);
  }

 private:
  Chains<NumberEntry, double, NumberRules> m_chains;
};

// Walks the chunk's tokens as Lua 5.1's lexer reads them, handing each name
// and string (as the lexer makes it) and each numeral (and its negation, for
// a '-' before it folds into it) to the chains. A lexical error ends Lua's
// parse where it stands; the walk goes on, which only meets more literals.
class LiteralWalk {
 public:
  LiteralWalk(const char* text, std::size_t size) : m_text(text), m_size(size) {}

  // "" when the chains stay short, else what collides.
  std::string Walk() {
    while (m_at < m_size) {
      const char c = m_text[m_at];
      if (c == '-' && Peek(1) == '-') {
        m_at += 2;
        Comment();
      } else if (c == '[' && LongBracketLevel() >= 0) {
        std::string text;
        if (!LongString(&text)) break;
        if (!m_strings.Meet(text)) return kStrings;
      } else if (c == '"' || c == '\'') {
        if (!m_strings.Meet(ShortString(c))) return kStrings;
      } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '.' && std::isdigit(static_cast<unsigned char>(Peek(1))))) {
        double value = 0;
        if (Numeral(&value) && (!m_numbers.Meet(value) || !m_numbers.Meet(-value)))
          return kNumbers;
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        const std::size_t start = m_at;
        while (m_at < m_size &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
          ++m_at;
        if (!m_strings.Meet(std::string_view(m_text + start, m_at - start))) return kStrings;
      } else {
        ++m_at;
      }
    }
    return "";
  }

 private:
  static constexpr const char* kStrings = "its strings fall together in Lua's hash table";
  static constexpr const char* kNumbers = "its numbers fall together in Lua's hash table";

  char Peek(std::size_t ahead) const {
    return m_at + ahead < m_size ? m_text[m_at + ahead] : '\0';
  }

  bool IsNewline(std::size_t at) const {
    return at < m_size && (m_text[at] == '\n' || m_text[at] == '\r');
  }

  // A newline of any kind ("\n", "\r", "\r\n", "\n\r") as one.
  void SkipNewline() {
    const char first = m_text[m_at++];
    if (IsNewline(m_at) && m_text[m_at] != first) ++m_at;
  }

  // At '[': the level of a long bracket that opens here ("[==[" is 2), else -1.
  int LongBracketLevel() const {
    std::size_t at = m_at + 1;
    int level = 0;
    while (at < m_size && m_text[at] == '=') {
      ++at;
      ++level;
    }
    return at < m_size && m_text[at] == '[' ? level : -1;
  }

  // At a long bracket: its text, newlines as '\n', the first one dropped;
  // false when it never closes (the lexer stops there).
  bool LongString(std::string* text) {
    const int level = LongBracketLevel();
    m_at += static_cast<std::size_t>(level) + 2;
    if (IsNewline(m_at)) SkipNewline();
    while (m_at < m_size) {
      const char c = m_text[m_at];
      if (c == ']') {
        std::size_t at = m_at + 1;
        int closing = 0;
        while (at < m_size && m_text[at] == '=') {
          ++at;
          ++closing;
        }
        if (closing == level && at < m_size && m_text[at] == ']') {
          m_at = at + 1;
          return true;
        }
        text->push_back(c);
        ++m_at;
      } else if (c == '\n' || c == '\r') {
        text->push_back('\n');
        SkipNewline();
      } else {
        text->push_back(c);
        ++m_at;
      }
    }
    return false;
  }

  void Comment() {
    if (m_at < m_size && m_text[m_at] == '[' && LongBracketLevel() >= 0) {
      std::string ignored;
      LongString(&ignored);
      return;
    }
    while (m_at < m_size && !IsNewline(m_at)) ++m_at;
  }

  // At the quote: the string as the lexer makes it of its escapes.
  std::string ShortString(char quote) {
    std::string text;
    ++m_at;
    while (m_at < m_size) {
      const char c = m_text[m_at];
      if (c == quote) {
        ++m_at;
        break;
      }
      if (c == '\n' || c == '\r') break;  // unfinished: the lexer stops
      if (c != '\\') {
        text.push_back(c);
        ++m_at;
        continue;
      }
      ++m_at;
      if (m_at >= m_size) break;
      const char e = m_text[m_at];
      static const char kFrom[] = "abfnrtv";
      static const char kTo[] = "\a\b\f\n\r\t\v";
      if (const char* known = e ? std::strchr(kFrom, e) : nullptr) {
        text.push_back(kTo[known - kFrom]);
        ++m_at;
      } else if (e == '\n' || e == '\r') {
        text.push_back('\n');
        SkipNewline();
      } else if (std::isdigit(static_cast<unsigned char>(e))) {
        int value = 0;
        for (int digits = 0; digits < 3 && m_at < m_size &&
                             std::isdigit(static_cast<unsigned char>(m_text[m_at]));
             ++digits)
          value = value * 10 + (m_text[m_at++] - '0');
        text.push_back(static_cast<char>(value));
      } else {
        text.push_back(e);
        ++m_at;
      }
    }
    return text;
  }

  // The numeral's characters as the lexer takes them, read as Lua reads
  // them; false for a malformed one (the lexer stops there).
  bool Numeral(double* value) {
    const std::size_t start = m_at;
    while (m_at < m_size &&
           (std::isdigit(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '.'))
      ++m_at;
    if (m_at < m_size && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
      ++m_at;
      if (m_at < m_size && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
    }
    while (m_at < m_size &&
           (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
      ++m_at;
    const std::string numeral(m_text + start, m_at - start);
    char* end = nullptr;
    *value = std::strtod(numeral.c_str(), &end);
    if (end == numeral.c_str()) return false;
    if (*end == 'x' || *end == 'X') *value = static_cast<double>(std::strtoul(numeral.c_str(), &end, 16));
    return *end == '\0';
  }

  const char* m_text;
  std::size_t m_size;
  std::size_t m_at = 0;
  StringChains m_strings;
  NumberChains m_numbers;
};

}  // namespace

bool ScanSaveLiterals(const char* text, std::size_t size, std::string* problem) {
  LiteralWalk walk(text, size);
  const std::string found = walk.Walk();
  if (found.empty()) return true;
  *problem = found;
  return false;
}
