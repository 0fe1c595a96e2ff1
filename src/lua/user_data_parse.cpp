/*
 * Parses save text as data, never running it, into a ParsedSave made of flat arrays. A lexer turns
 * bytes into tokens with line numbers. A recursive descent over Chunk, Value, Table, Key and
 * Number consumes those tokens, with one token of lookahead from Peek. SaveParser reads the whole
 * text twice. The first pass only counts each table's entries and notes whether they are all list
 * items. Parse then gives each table its own range of entries, and the second pass writes strings
 * and entries into place. Any failure sets the problem text and returns false up the chain.
 */
#include "lua/user_data_parse.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "lua/user_data_check.h"

namespace {

// The items of a list that Lua's constructor keeps before it stores them.
constexpr std::uint32_t kListFlush = 50;
// The bytes of a token a message shows.
constexpr std::size_t kShownTokenBytes = 40;

// Tab through carriage return covers the tab, newline, vertical tab, form feed and carriage return
// characters, with no dependence on the locale.
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(int c) { return IsAlpha(c) || IsDigit(c) || c == '_'; }
bool IsNewline(int c) { return c == '\n' || c == '\r'; }

// These are Lua 5.1's keywords; a name equal to one of them cannot start a statement or be a bare
// key. The token text has no terminating null, so lengths are compared before bytes.
bool IsReserved(const char* begin, const char* end) {
  static const char* const kReserved[] = {
      "and",  "break", "do",  "else", "elseif", "end",    "false", "for",   "function", "if",
      "in",   "local", "nil", "not",  "or",     "repeat", "return", "then", "true",    "until",
      "while"};
  const std::size_t size = static_cast<std::size_t>(end - begin);
  return std::any_of(std::begin(kReserved), std::end(kReserved), [&](const char* word) {
    return std::strlen(word) == size && std::memcmp(word, begin, size) == 0;
  });
}

// Lua's luaO_str2d, in the C locale whatever the program's: strtod (which
// reads hexadecimal too), then strtoul for a hexadecimal it left.
bool LuaNumeral(const std::string& text, double* number) {
  // Created on the first call and kept afterwards; with it, strtod_l takes '.' as the decimal
  // point whatever the process locale is.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const char* begin = text.c_str();
  char* end = nullptr;
  *number = strtod_l(begin, &end, cLocale);
  if (end == begin) return false;
  // When strtod stops at an x or X, strtoul in base 16 reads again from the start.
  if (*end == 'x' || *end == 'X') *number = static_cast<double>(strtoul(begin, &end, 16));
  // Trailing bytes make the text no number, as with "12ab", whose letters Numeral takes into the
  // token.
  return *end == '\0';
}

// One lexed token. begin and end point into the parsed text, so a token is valid only while that
// text exists. During the counting pass every string token gets index 0, because AddString stores
// nothing then.
struct Token {
  enum Type { kEnd, kName, kString, kNumber, kSymbol } type = kEnd;
  const char* begin = nullptr;  // the token's text
  const char* end = nullptr;
  int line = 1;
  double number = 0;
  std::uint32_t string = 0;  // a string's index in ParsedSave::strings

  bool Is(const char* symbol) const {
    // Compares length and bytes, so "=" does not match "==".
    return type == kSymbol && static_cast<std::size_t>(end - begin) == std::strlen(symbol) &&
           std::memcmp(begin, symbol, std::strlen(symbol)) == 0;
  }
  bool IsWord(const char* word) const {
    return type == kName && static_cast<std::size_t>(end - begin) == std::strlen(word) &&
           std::memcmp(begin, word, std::strlen(word)) == 0;
  }
};

// Reads the text twice: first to count each table's entries, then to put
// them in place, so that a table's entries lie together with no copy of them
// made on the way (the tables nest in the text).
class SaveParser {
 public:
  SaveParser(const char* text, std::size_t size, int maxDepth, ParsedSave& save,
             std::string& problem)
      : m_text(text), m_size(size), m_at(text), m_end(text + size), m_maxDepth(maxDepth),
        m_save(save), m_problem(problem) {}

  bool Parse() {
    // From the counts, each table's range starts where the previous one ends: counts 2, 3, 1 give
    // firsts 0, 2, 5 and 6 entries in all. m_filled then tracks how much of each range the second
    // pass has written.
    if (!Chunk()) return false;
    std::uint32_t first = 0;
    m_save.tables.resize(m_counts.size());
    for (std::size_t i = 0; i < m_counts.size(); ++i) {
      m_save.tables[i].first = first;
      m_save.tables[i].count = m_counts[i];
      m_save.tables[i].listOnly = m_listOnly[i] != 0;
      first += m_counts[i];
    }
    m_save.entries.resize(first);
    m_save.bytes.reserve(m_size);
    m_filled.assign(m_counts.size(), 0);
    m_storing = true;
    // The second pass must meet the same tables in the same order, because both passes number
    // tables from m_tables.
    return Chunk();
  }

  // A string token's bytes, as the text gives them.
  static std::string Decoded(const char* begin, const char* end) {
    // Lexes a single token's text in a throwaway parser set to storing, so that a string token's
    // decoded bytes end up in save.bytes. A non-string token, such as a name key, comes back as
    // its raw text.
    ParsedSave save;
    std::string problem;
    SaveParser token(begin, static_cast<std::size_t>(end - begin), 0, save, problem);
    token.m_storing = true;
    if (!token.Next() || token.m_token.type != Token::kString) return std::string(begin, end);
    return save.bytes;
  }

 private:
  bool Chunk() {
    // Resets the cursor, line and lookahead so the method can run once per pass. Only the counting
    // pass resets the counts, with the globals as table 0, because the storing pass needs them.
    m_at = m_text;
    m_end = m_text + m_size;
    m_line = 1;
    m_peeked = false;
    m_tables = 1;
    if (!m_storing) {
      m_counts.assign(1, 0);
      m_listOnly.assign(1, 0);
    }
    if (!Next()) return false;
    while (m_token.type != Token::kEnd) {
      if (m_token.type != Token::kName || IsReserved(m_token.begin, m_token.end))
        return Unexpected(m_token);
      SaveEntry entry;
      // The name becomes a string key of table 0.
      entry.key = {0, NameString(m_token), SaveValue::kString};
      // m_path holds the keys leading to the value being read, for Table's depth message.
      m_path.push_back({entry.key, m_token.begin, m_token.end});
      if (!Next()) return false;
      if (!m_token.Is("=")) return Unexpected(m_token);
      if (!Next()) return false;
      if (!Value(1, &entry.value)) return false;
      m_path.pop_back();
      Put(0, entry);
      // A ';' between statements is optional.
      if (m_token.Is(";") && !Next()) return false;
    }
    return true;
  }

  void Put(std::uint32_t table, const SaveEntry& entry) {
    // The counting pass only counts. The storing pass writes at the table's next slot, first plus
    // filled. Both passes must Put into each table the same number of times, or the slots run past
    // the table's range.
    if (m_storing)
      m_save.entries[m_save.tables[table].first + m_filled[table]++] = entry;
    else
      ++m_counts[table];
  }

 private:
  // Lexing.

  int Current() const { return m_at < m_end ? static_cast<unsigned char>(*m_at) : -1; }

  // Past a newline: "\n", "\r", "\r\n" or "\n\r" is one.
  void NewLine() {
    const char first = *m_at++;
    // "\r\n" counts as one line, but "\n\n" counts as two, because the second byte must differ
    // from the first.
    if (m_at < m_end && IsNewline(*m_at) && *m_at != first) ++m_at;
    ++m_line;
  }

  bool Refuse(const std::string& what, int line) {
    // Always returns false, so callers can return its result directly.
    m_problem = "not save data: " + what + " at line " + std::to_string(line);
    return false;
  }

  static std::string Shown(const char* begin, const char* end) {
    // Quotes at most 40 bytes. When the token is cut, the cut moves back over UTF-8 continuation
    // bytes (10xxxxxx) so a multibyte character is not split. A control byte shows as a backslash
    // and its decimal value; a tab shows as \9.
    std::size_t size = static_cast<std::size_t>(end - begin);
    const bool cut = size > kShownTokenBytes;
    if (cut) {
      size = kShownTokenBytes;
      while (size > 0 && (static_cast<unsigned char>(begin[size]) & 0xC0) == 0x80) --size;
    }
    std::string shown = "`";
    for (std::size_t i = 0; i < size; ++i) {
      const unsigned char byte = static_cast<unsigned char>(begin[i]);
      if (byte < 32 || byte == 127)
        shown += "\\" + std::to_string(byte);
      else
        shown += static_cast<char>(byte);
    }
    return shown + (cut ? "...`" : "`");
  }

  bool Unexpected(const Token& token) {
    if (token.type == Token::kEnd) return Refuse("the end of the text", token.line);
    return Refuse(Shown(token.begin, token.end), token.line);
  }

  // Counts '='s after a bracket: their number when the same bracket follows,
  // else -1 less their number (Lua's skip_sep).
  int Separator() {
    // At "[==[" this consumes "[==" and returns 2, leaving the second '[' current. "[=x" gives -2
    // and "[x" gives -1, and Lex treats -1 as a lone bracket.
    const int bracket = *m_at++;
    int count = 0;
    while (Current() == '=') {
      ++m_at;
      ++count;
    }
    return Current() == bracket ? count : -count - 1;
  }

  // A long string or comment after its opening; into `out` when given.
  bool LongBracket(int level, std::string* out, int line) {
    ++m_at;  // the second '['
    // As in Lua, a newline right after the opening bracket is dropped.
    if (m_at < m_end && IsNewline(*m_at)) NewLine();
    for (;;) {
      const int c = Current();
      if (c < 0)
        return Refuse(out ? "an unfinished long string" : "an unfinished long comment", line);
      if (c == '[') {
        const char* start = m_at;
        // When the level matches, the ++ passes the second bracket. Otherwise the consumed "[" and
        // '='s are kept as ordinary content.
        if (Separator() == level) {
          ++m_at;
          // Lua 5.1 refuses [[ inside [[...]].
          if (level == 0) return Refuse("`[[`", m_line);
        }
        if (out) out->append(start, m_at);
      } else if (c == ']') {
        const char* start = m_at;
        // Only a closing bracket with the same count of '=' ends the string, so "]=]" inside
        // "[==[" is kept as content.
        if (Separator() == level) {
          ++m_at;
          return true;
        }
        if (out) out->append(start, m_at);
      } else if (IsNewline(c)) {
        // Each newline form becomes a single '\n'.
        NewLine();
        if (out) *out += '\n';
      } else {
        if (out) *out += static_cast<char>(c);
        ++m_at;
      }
    }
  }

  // A quoted string, from its opening quote (Lua's read_string).
  bool Quoted(std::string* out) {
    const int quote = *m_at++;
    // The opening line is kept for the "unfinished" message.
    const int line = m_line;
    for (;;) {
      const int c = Current();
      // A raw newline inside quotes makes the string unfinished, as in Lua.
      if (c < 0 || IsNewline(c)) return Refuse("an unfinished string", line);
      if (c == quote) {
        ++m_at;
        return true;
      }
      if (c != '\\') {
        *out += static_cast<char>(c);
        ++m_at;
        continue;
      }
      ++m_at;
      const int e = Current();
      switch (e) {
        case 'a': *out += '\a'; break;
        case 'b': *out += '\b'; break;
        case 'f': *out += '\f'; break;
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case 'v': *out += '\v'; break;
        case '\n':
        case '\r':
          *out += '\n';
          // A backslash before a newline puts '\n' in the string. NewLine has already advanced
          // past the newline, hence the continue.
          NewLine();
          continue;
        case -1:
          // At the end of the text the escape adds nothing. The next round sees c < 0 and refuses
          // the string as unfinished.
          continue;  // unfinished, next time round
        default:
          if (!IsDigit(e)) {
            *out += static_cast<char>(e);
            break;
          }
          {
            // Up to three decimal digits form one byte: "\65" gives 65, "\0012" gives byte 1 and
            // then '2', and "\256" is refused because it is above 255.
            const char* start = m_at - 1;
            int value = 0;
            for (int digits = 0; digits < 3 && IsDigit(Current()); ++digits)
              value = value * 10 + (*m_at++ - '0');
            if (value > UCHAR_MAX) return Refuse(Shown(start, m_at), m_line);
            *out += static_cast<char>(value);
          }
          continue;
      }
      ++m_at;
    }
  }

  // A numeral as Lua's read_numeral takes it: digits and dots, an exponent's
  // sign, then letters and digits.
  bool Numeral(Token& token) {
    while (IsDigit(Current()) || Current() == '.') ++m_at;
    // A sign is taken only after an exponent letter, so "1e-5" is one numeral while "1-5" stops at
    // the minus.
    if (Current() == 'e' || Current() == 'E') {
      ++m_at;
      if (Current() == '+' || Current() == '-') ++m_at;
    }
    while (IsNameChar(Current())) ++m_at;
    // The letters and digits taken just above keep "0x1F" as one token and make "3x" a single
    // numeral that LuaNumeral refuses.
    token.end = m_at;
    token.type = Token::kNumber;
    if (!LuaNumeral(std::string(token.begin, token.end), &token.number))
      return Refuse(Shown(token.begin, token.end), token.line);
    return true;
  }

  std::uint32_t AddString(const char* begin, std::size_t size) {
    // Strings are appended in the order they are met, which is text order, and each gets the next
    // index.
    if (!m_storing) return 0;
    m_save.strings.push_back({m_save.bytes.size(), size});
    m_save.bytes.append(begin, size);
    return static_cast<std::uint32_t>(m_save.strings.size() - 1);
  }

  // A name used as a key becomes one of the save's strings.
  std::uint32_t NameString(const Token& name) {
    return AddString(name.begin, static_cast<std::size_t>(name.end - name.begin));
  }

  bool Lex(Token& token) {
    for (;;) {
      // The loop passes blanks, newlines and comments. It returns false only through Refuse, so
      // m_problem is then set.
      token = Token();
      token.begin = m_at;
      token.line = m_line;
      const int c = Current();
      if (c < 0) {
        token.end = m_at;
        return true;
      }
      if (IsNewline(c)) {
        NewLine();
        continue;
      }
      if (IsSpace(c)) {
        ++m_at;
        continue;
      }
      // "--" opens a long comment when a valid long bracket follows; otherwise the comment runs to
      // the end of the line, as with "--[=x".
      if (c == '-' && m_at + 1 < m_end && m_at[1] == '-') {
        m_at += 2;
        if (Current() == '[') {
          const int level = Separator();
          if (level >= 0) {
            if (!LongBracket(level, nullptr, token.line)) return false;
            continue;
          }
        }
        while (m_at < m_end && !IsNewline(*m_at)) ++m_at;
        continue;
      }
      if (c == '[') {
        const int level = Separator();
        if (level >= 0) {
          // AddString copies the bytes out before the next string clears this shared buffer.
          std::string& text = m_scratch;
          text.clear();
          if (!LongBracket(level, &text, token.line)) return false;
          token.type = Token::kString;
          token.end = m_at;
          token.string = AddString(text.data(), text.size());
          return true;
        }
        token.type = Token::kSymbol;
        token.end = m_at;
        // A level of -1 means only the '[' was taken. "[=" with no second bracket has consumed
        // '='s and is refused.
        if (level != -1) return Refuse(Shown(token.begin, token.end), token.line);
        return true;
      }
      if (c == '"' || c == '\'') {
        std::string& text = m_scratch;
        text.clear();
        if (!Quoted(&text)) return false;
        token.type = Token::kString;
        token.end = m_at;
        token.string = AddString(text.data(), text.size());
        return true;
      }
      // ".5" starts a numeral; a lone '.' does not.
      if (IsDigit(c) || (c == '.' && m_at + 1 < m_end && IsDigit(m_at[1]))) return Numeral(token);
      if (IsAlpha(c) || c == '_') {
        while (IsNameChar(Current())) ++m_at;
        token.type = Token::kName;
        token.end = m_at;
        return true;
      }
      // A symbol: the ones of two or three characters whole, for the message.
      ++m_at;
      // Operators of two or three characters are taken whole, so a message shows "==" or "..."
      // rather than only their first character.
      if (c == '.' && Current() == '.') {
        ++m_at;
        if (Current() == '.') ++m_at;
      } else if ((c == '=' || c == '<' || c == '>' || c == '~') && Current() == '=') {
        ++m_at;
      }
      token.type = Token::kSymbol;
      token.end = m_at;
      return true;
    }
  }

  bool Next() {
    // A token that Peek has already lexed is used instead of lexing again.
    if (m_peeked) {
      m_token = m_peek;
      m_peeked = false;
      return true;
    }
    return Lex(m_token);
  }

  bool Peek() {
    // Table uses this to tell `name = value` from a list item that starts with a name.
    if (!m_peeked && !Lex(m_peek)) return false;
    m_peeked = true;
    return true;
  }

  // Parsing. Each takes the current token as its first and leaves the one
  // after it current.

  // A number with its minus, or one over 0 (1/0, -1/0, 0/0).
  bool Number(SaveValue* value) {
    // '-' is a symbol token of its own and negates the numeral that follows it.
    const bool minus = m_token.Is("-");
    if (minus && !Next()) return false;
    if (m_token.type != Token::kNumber) return Unexpected(m_token);
    double number = minus ? -m_token.number : m_token.number;
    if (!Next()) return false;
    if (m_token.Is("/")) {
      if (!Next()) return false;
      // Only a zero divisor is accepted: "7/0" gives infinity, "-1/0" negative infinity and "0/0"
      // NaN.
      if (m_token.type != Token::kNumber || m_token.number != 0) return Unexpected(m_token);
      number = number / 0.0;
      if (!Next()) return false;
    }
    // A -0 reads as 0: what every earlier build's read of it gave.
    *value = {number == 0 ? 0.0 : number, 0, SaveValue::kNumber};
    return true;
  }

  bool Value(int depth, SaveValue* value) {
    // depth counts tables: values of globals are at depth 1, and Table refuses anything beyond
    // m_maxDepth.
    if (m_token.Is("{")) return Table(depth, value);
    if (m_token.Is("-") || m_token.type == Token::kNumber) return Number(value);
    if (m_token.type == Token::kString) {
      *value = {0, m_token.string, SaveValue::kString};
      return Next();
    }
    if (m_token.IsWord("true") || m_token.IsWord("false")) {
      *value = {m_token.IsWord("true") ? 1.0 : 0.0, 0, SaveValue::kBoolean};
      return Next();
    }
    if (m_token.IsWord("inf") || m_token.IsWord("nan")) {
      *value = SaveValue();
      return Next();
    }
    return Unexpected(m_token);
  }

  bool Key(SaveValue* key) {
    // Unlike a value, a key cannot be a table or nil.
    const Token first = m_token;
    if (m_token.type == Token::kString) {
      *key = {0, m_token.string, SaveValue::kString};
      return Next();
    }
    if (m_token.IsWord("true") || m_token.IsWord("false")) {
      *key = {m_token.IsWord("true") ? 1.0 : 0.0, 0, SaveValue::kBoolean};
      return Next();
    }
    if (!m_token.Is("-") && m_token.type != Token::kNumber) return Unexpected(m_token);
    const int line = m_token.line;
    if (!Number(key)) return false;
    // x != x holds only for NaN, so a key such as [0/0] is refused.
    if (key->number != key->number)
      return Refuse(Shown(first.begin, m_token.begin) + " as a key", line);
    return true;
  }

  std::string PathText() const {
    // m_path is never empty here, because Chunk pushes a key before every Value, so substr(1)
    // always has a first character to drop.
    std::string labels;
    for (const PathKey& step : m_path) {
      const SaveValue& key = step.key;
      if (key.kind == SaveValue::kString) {
        // A string key is decoded again from its token, because no string bytes are stored during
        // the counting pass.
        const std::string text = Decoded(step.begin, step.end);
        labels += UserDataStringKeyLabel(text.data(), text.size());
      } else if (key.kind == SaveValue::kNumber) {
        labels += UserDataNumberKeyLabel(key.number);
      } else {
        labels += key.number != 0 ? "[true]" : "[false]";
      }
    }
    return labels.substr(1);
  }

  bool Table(int depth, SaveValue* value) {
    if (depth > m_maxDepth) {
      m_problem = PathText() + " lies deeper than " + std::to_string(m_maxDepth) +
                  " tables, no save data";
      return false;
    }
    // The number is taken before the entries are read, so tables are numbered in the order their
    // '{' appears, with each parent before the tables it contains.
    const std::uint32_t table = m_tables++;
    if (!m_storing) {
      m_counts.push_back(0);
      m_listOnly.push_back(1);
    }
    // The items of a list wait until fifty of them are read, or the table ends.
    std::vector<SaveEntry> pending;
    std::uint32_t listed = 0;
    if (!Next()) return false;
    while (!m_token.Is("}")) {
      // Flushing before the 51st item follows Lua's batches of 50. In {1, x = 2, 3}, x is Put
      // first and the items 1 and 3 go in at the closing brace.
      if (pending.size() == kListFlush) {
        for (const SaveEntry& item : pending) Put(table, item);
        pending.clear();
      }
      SaveEntry entry;
      bool keyed = true;
      const char* keyBegin = nullptr;
      const char* keyEnd = nullptr;
      if (m_token.Is("[")) {
        if (!Next()) return false;
        keyBegin = m_token.begin;
        keyEnd = m_token.end;
        if (!Key(&entry.key)) return false;
        if (!m_token.Is("]")) return Unexpected(m_token);
        if (!Next()) return false;
        if (!m_token.Is("=")) return Unexpected(m_token);
        if (!Next()) return false;
      } else if (m_token.type == Token::kName && !IsReserved(m_token.begin, m_token.end)) {
        if (!Peek()) return false;
        // A name followed by '=' is a key. Any other name goes to Value as a list item, which
        // refuses it unless it is true, false, inf or nan.
        keyed = m_peek.Is("=");
        if (keyed) {
          entry.key = {0, NameString(m_token), SaveValue::kString};
          keyBegin = m_token.begin;
          keyEnd = m_token.end;
          if (!Next() || !Next()) return false;
        }
      } else {
        keyed = false;
      }
      // List items are numbered 1, 2, 3 by their position among the unkeyed items only.
      if (!keyed) entry.key = {static_cast<double>(++listed), 0, SaveValue::kNumber};
      // Any keyed entry clears listOnly, even [1] = x, because it could repeat a list key.
      if (keyed && !m_storing) m_listOnly[table] = 0;
      m_path.push_back({entry.key, keyBegin, keyEnd});
      if (!Value(depth + 1, &entry.value)) return false;
      m_path.pop_back();
      if (keyed)
        Put(table, entry);
      else
        pending.push_back(entry);
      // With no separator the list ends, and the closing brace is then required.
      if (!m_token.Is(",") && !m_token.Is(";")) break;
      if (!Next()) return false;
    }
    if (!m_token.Is("}")) return Unexpected(m_token);
    // Items still pending go in after every keyed entry of the last batch.
    for (const SaveEntry& item : pending) Put(table, item);
    *value = {0, table, SaveValue::kTable};
    return Next();
  }

  // A key on the way to the value being read, with its text for a message.
  struct PathKey {
    SaveValue key;
    // begin and end are null for a list item, whose number label needs no text.
    const char* begin;
    const char* end;
  };

  const char* m_text;
  std::size_t m_size;
  const char* m_at;
  const char* m_end;
  int m_line = 1;
  int m_maxDepth;
  ParsedSave& m_save;
  std::string& m_problem;
  Token m_token, m_peek;
  bool m_peeked = false;
  std::string m_scratch;  // a string's bytes as they are read
  bool m_storing = false;  // the second reading
  std::uint32_t m_tables = 1;  // met so far, the globals first
  // Counted at the first reading: each table's entries, and whether they
  // are all items of a list.
  std::vector<std::uint32_t> m_counts;
  std::vector<std::uint8_t> m_listOnly;
  std::vector<std::uint32_t> m_filled;  // put in place so far
  std::vector<PathKey> m_path;
};

}  // namespace

// The output is cleared first and may hold partial data after a failure; *problem is written only
// when parsing fails.
bool ParseSaveText(const char* text, std::size_t size, int maxDepth, ParsedSave* save,
                   std::string* problem) {
  *save = ParsedSave();
  SaveParser parser(text, size, maxDepth, *save, *problem);
  return parser.Parse();
}
