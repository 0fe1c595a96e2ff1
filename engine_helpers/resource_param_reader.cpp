/*
 * Reads the values of one resource parameter from an RScriptParser's token stream and formats
 * script errors. Each typed reader calls NextValue, which consumes a separator and then a value
 * token, and converts the current token only when both were read. A '}' or the end of the text
 * stops the read early; that token is put back so the caller's block loop still sees it. ReadFlags
 * instead loops over separator and value pairs, applying a rule from the caller's table to a bit
 * set. Unknown flag values are logged through ScriptPostError, which names the script, the line
 * and the current token.
 */
#include "resource_param_reader.h"

#include <hge.h>

void ScriptPostError(HGE* hge, const RScriptParser& parser, const std::string& first,
                     const std::string& second) {
  // The current token text; it is empty once the parser has reached TTEND, so "<EOF>" is printed
  // in its place.
  const std::string& token = parser.tkn_string();
  hge->System_Log("%s, line %d: %s'%s'%s", parser.scriptname().c_str(), parser.line(),
                  first.c_str(), token.empty() ? "<EOF>" : token.c_str(), second.c_str());
}

bool ResourceParamReader::NextValue() {
  // Step 0 takes the separator, whatever its type, and step 1 takes the value.
  for (int step = 0; step < 2; ++step) {
    const int type = m_parser.get_token();
    if (type == TTEND || type == TTCLOSEBLOCK) {
      m_parser.put_back();
      return false;
    }
  }
  return true;
}

void ResourceParamReader::ReadInt(int& out) {
  if (NextValue()) out = m_parser.tkn_int();
}

void ResourceParamReader::ReadFloat(float& out) {
  if (NextValue()) out = m_parser.tkn_float();
}

void ResourceParamReader::ReadBool(bool& out) {
  if (NextValue()) out = m_parser.tkn_bool();
}

void ResourceParamReader::ReadHex(std::uint32_t& out) {
  if (NextValue()) out = m_parser.tkn_hex();
}

void ResourceParamReader::ReadString(std::string& out) {
  if (NextValue()) out = m_parser.tkn_string();
}

void ResourceParamReader::ReadFlags(int& bits, const ResourceFlagRule* rules,
                                    std::size_t count) {
  for (;;) {
    const int separator = m_parser.get_token();
    // Only "=" or "," continues the list, so "blendmode = COLORADD, ZWRITE texture" stops before
    // "texture".
    if (separator != TTEQUALS && separator != TTSEPARATOR) {
      m_parser.put_back();
      return;
    }
    const int value = m_parser.get_token();
    if (value == TTEND || value == TTCLOSEBLOCK) {
      m_parser.put_back();
      return;
    }
    // The scan does not break, so if two rules share a token, the later one wins.
    const ResourceFlagRule* rule = nullptr;
    for (std::size_t i = 0; i < count; ++i)
      if (rules[i].token == value) rule = &rules[i];
    // The rule clears its mask, then sets its bits. For example, bits 5 with NOLOOP {4, 0} gives
    // (5 & ~4) | 0 = 1. An unknown value is logged, and the loop goes on to the next pair.
    if (rule)
      bits = (bits & ~rule->mask) | rule->set;
    else
      ScriptPostError(m_hge, m_parser, "Unsupported value ", ".");
  }
}
