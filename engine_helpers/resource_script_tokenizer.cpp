/*
 * Turns script text into tokens one at a time. get_token skips whitespace and ';' comments,
 * counting lines, then tries four readings in order: a run of number characters, a quoted string,
 * a table keyword matched as a prefix, and finally an unquoted word up to a delimiter. Before each
 * read it saves the position and line, so put_back can undo exactly one token. The tkn_* readers
 * convert the current token text on demand and never move the position.
 */
#include "resource_script_tokenizer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

struct Keyword {
  const char* text;
  int type;
};

// Matching order matters: the first keyword the text begins with wins.
const Keyword kKeywords[] = {
    {"=", TTEQUALS},
    {":", TTBASED},
    {",", TTSEPARATOR},
    {"{", TTOPENBLOCK},
    {"}", TTCLOSEBLOCK},
    {"true", TTBOOL},
    {"false", TTBOOL},

    {"Include", TTRES_INCLUDE},
    {"Resource", TTRES_RESOURCE},
    {"Texture", TTRES_TEXTURE},
    {"Sound", TTRES_SOUND},
    {"Music", TTRES_MUSIC},
    {"Stream", TTRES_STREAM},
    {"Target", TTRES_TARGET},
    {"Sprite", TTRES_SPRITE},
    {"Animation", TTRES_ANIMATION},
    {"Font", TTRES_FONT},
    {"Particle", TTRES_PARTICLE},
    {"Distortion", TTRES_DISTORTION},
    {"StringTable", TTRES_STRTABLE},

    {"filename", TTPAR_FILENAME},
    {"resgroup", TTPAR_RESGROUP},
    {"mipmap", TTPAR_MIPMAP},
    {"amplify", TTPAR_AMPLIFY},
    {"size", TTPAR_SIZE},
    {"zbuffer", TTPAR_ZBUFFER},
    {"texture", TTPAR_TEXTURE},
    {"rect", TTPAR_RECT},
    {"hotspot", TTPAR_HOTSPOT},
    {"blendmode", TTPAR_BLENDMODE},
    {"color", TTPAR_COLOR},
    {"zorder", TTPAR_ZORDER},
    {"flip", TTPAR_FLIP},
    {"scale", TTPAR_SCALE},
    {"proportion", TTPAR_PROPORTION},
    {"rotation", TTPAR_ROTATION},
    {"frames", TTPAR_FRAMES},
    {"fps", TTPAR_FPS},
    {"mode", TTPAR_MODE},
    {"tracking", TTPAR_TRACKING},
    {"spacing", TTPAR_SPACING},
    {"sprite", TTPAR_SPRITE},
    {"mesh", TTPAR_MESH},

    {"COLORMUL", TTCON_COLORMUL},
    {"COLORADD", TTCON_COLORADD},
    {"ALPHABLEND", TTCON_ALPHABLND},
    {"ALPHAADD", TTCON_ALPHAADD},
    {"ZWRITE", TTCON_ZWRITE},
    {"NOZWRITE", TTCON_NOZWRITE},
    {"FORWARD", TTCON_FORWARD},
    {"REVERSE", TTCON_REVERSE},
    {"PINGPONG", TTCON_PINGPONG},
    {"NOPINGPONG", TTCON_NOPINGPONG},
    {"LOOP", TTCON_LOOP},
    {"NOLOOP", TTCON_NOLOOP},
    {"CIRCLE", TTCON_CIRCLE},
    {"RECT", TTCON_RECT},
    {"ALPHA", TTCON_ALPHA},
};

// The keywords by first character, each list in matching order.
struct KeywordIndex {
  // The length is stored so matching needs no strlen on each call.
  struct Entry {
    const char* text;
    std::size_t length;
    int type;
  };
  // There is one list per byte value, indexed through unsigned char so that bytes above 127 never
  // give a negative index.
  std::vector<Entry> byFirst[256];

  // Pushing in table order keeps each list in matching order: ALPHABLEND and ALPHAADD are tried
  // before ALPHA. No word boundary is checked, so "LOOPS" reads as LOOP followed by "S".
  KeywordIndex() {
    for (const Keyword& k : kKeywords)
      byFirst[static_cast<unsigned char>(k.text[0])].push_back({k.text, std::strlen(k.text), k.type});
  }
};

// Built once, on first use, as a function-local static.
const KeywordIndex& Keywords() {
  static const KeywordIndex index;
  return index;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// ';' and '"' are not delimiters, so "a;b" stays one word.
bool EndsUnquoted(char c) {
  return IsWhiteSpace(c) || c == ',' || c == '=' || c == '{' || c == '}' || c == ':';
}

}  // namespace

RScriptParser::RScriptParser(std::string scriptname, std::string text)
    : m_scriptname(std::move(scriptname)), m_text(std::move(text)) {
  // Everything from the first zero byte on is dropped.
  const std::size_t zero = m_text.find('\0');
  if (zero != std::string::npos) m_text.resize(zero);
}

// Returns true while a character remains. A comment is skipped up to its newline but not past it,
// so the next pass counts that line.
bool RScriptParser::skip_blanks_and_comments() {
  for (;;) {
    while (m_pos < m_text.size() && IsWhiteSpace(m_text[m_pos])) {
      if (m_text[m_pos] == '\n') ++m_line;
      ++m_pos;
    }
    if (m_pos < m_text.size() && m_text[m_pos] == ';') {
      while (m_pos < m_text.size() && m_text[m_pos] != '\n') ++m_pos;
      continue;
    }
    return m_pos < m_text.size();
  }
}

int RScriptParser::get_token() {
  // The position is saved before blanks are skipped, so put_back also restores the skipped blanks
  // and the line count.
  m_prevPos = m_pos;
  m_prevLine = m_line;
  m_token.clear();

  if (!skip_blanks_and_comments()) return m_tokentype = TTEND;

  const std::size_t start = m_pos;
  const char first = m_text[m_pos];

  // Any run of digits, '.' and '-' counts as a number here: "1.2.3" or a lone "-" is not checked.
  if (IsDigit(first) || first == '.' || first == '-') {
    while (m_pos < m_text.size() &&
           (IsDigit(m_text[m_pos]) || m_text[m_pos] == '.' || m_text[m_pos] == '-'))
      ++m_pos;
    // Hexadecimal colours that start with a digit: the letters directly after
    // the digits belong to the token, which is then a string.
    m_tokentype = TTNUMBER;
    // "80FF" becomes the string "80FF". In "12px", 'p' is not a hex letter, so "12" stays a number
    // and "px" is read next.
    while (m_pos < m_text.size() && IsHexLetter(m_text[m_pos])) {
      ++m_pos;
      m_tokentype = TTSTRING;
    }
    m_token.assign(m_text, start, m_pos - start);
    return m_tokentype;
  }

  // There are no escapes, and the quotes are not kept. An unclosed string ends before the line
  // break without an error.
  if (first == '"') {
    ++m_pos;
    const std::size_t body = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != '"' && m_text[m_pos] != '\n' &&
           m_text[m_pos] != '\r')
      ++m_pos;
    m_token.assign(m_text, body, m_pos - body);
    if (m_pos < m_text.size() && m_text[m_pos] == '"') ++m_pos;
    return m_tokentype = TTSTRING;
  }

  const char* here = m_text.c_str() + m_pos;
  const std::size_t left = m_text.size() - m_pos;
  for (const auto& k : Keywords().byFirst[static_cast<unsigned char>(first)]) {
    // The comparison is bounded by the remaining length, so a keyword longer than the rest of the
    // text never matches.
    if (k.length <= left && std::memcmp(here, k.text, k.length) == 0) {
      m_pos += k.length;
      m_token.assign(k.text, k.length);
      return m_tokentype = k.type;
    }
  }

  while (m_pos < m_text.size() && !EndsUnquoted(m_text[m_pos])) ++m_pos;
  // For example, "my_tex.png" up to the next blank.
  m_token.assign(m_text, start, m_pos - start);
  return m_tokentype = TTSTRING;
}

// Only one step back: two calls in a row restore the same position.
void RScriptParser::put_back() {
  m_pos = m_prevPos;
  m_line = m_prevLine;
}

// Leading digits are read as strtol reads them: "12abc" gives 12 and "abc" gives 0.
int RScriptParser::tkn_int() const {
  // Decimal text as atoi reads it, clamped to the int range.
  const long value = std::strtol(m_token.c_str(), nullptr, 10);
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

float RScriptParser::tkn_float() const {
  // The leading decimal number of the text, independent of the C locale.
  const char* begin = m_token.c_str();
  const char* end = begin + m_token.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  // from_chars does not accept a leading '+', so it is skipped here.
  if (begin < end && *begin == '+') ++begin;
  float value = 0.0f;
  const auto result = std::from_chars(begin, end, value, std::chars_format::general);
  // Out of range, unreadable, infinite or not a number: no usable value.
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0f;
  return value;
}

bool RScriptParser::tkn_bool() const {
  // "True" and "t" read true; "1" and "yes" read false.
  return !m_token.empty() && (m_token[0] == 't' || m_token[0] == 'T');
}

std::uint32_t RScriptParser::tkn_hex() const {
  std::uint32_t value = 0;
  for (const char c : m_token) {
    std::uint32_t digit;
    if (IsDigit(c))
      digit = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (static_cast<unsigned char>(c) > '0')
      digit = 15;
    else
      digit = 0;
    // Each character shifts in four bits, so only the last eight count. Other characters above '0'
    // count as 15: "0xFF" gives 0, then 0xF, 0xFF, 0xFFF.
    value = (value << 4) | digit;
  }
  return value;
}
