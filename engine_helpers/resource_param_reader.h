// Reads the values of one resource parameter ("keyword = value, value") from a
// resource script, and posts script errors in the log format of the parser.
#pragma once

#include <cstdint>
#include <string>

#include "resource_script_tokenizer.h"

class HGE;

// Logs "script, line N: first'token'second" (the token "<EOF>" when empty).
void ScriptPostError(HGE* hge, const RScriptParser& parser, const std::string& first,
                     const std::string& second);

// How a flag keyword changes a bit set: clears `mask`, then sets `set`.
struct ResourceFlagRule {
  int token;
  int mask;
  int set;
};

class ResourceParamReader {
 public:
  ResourceParamReader(HGE* hge, RScriptParser& parser) : m_hge(hge), m_parser(parser) {}

  // Each reader skips the separator before its value ("=" or ","), then reads
  // the value token. A value cut short by '}' or the end of the text leaves
  // that token for the block and the target unchanged.
  void ReadInt(int& out);
  void ReadFloat(float& out);
  void ReadBool(bool& out);
  void ReadHex(std::uint32_t& out);
  void ReadString(std::string& out);

  // A list of flag keywords separated by "=" and ","; it ends at the first
  // token that is neither (that token is not consumed).
  void ReadFlags(int& bits, const ResourceFlagRule* rules, std::size_t count);

  RScriptParser& parser() { return m_parser; }
  HGE* hge() { return m_hge; }

 private:
  bool NextValue();

  HGE* m_hge;
  RScriptParser& m_parser;
};
