/*
 * Builds the hall-of-fame record as one XML line and scrambles it byte by byte. BuildXml gives the
 * text that CryptData then rewrites in place through the substitution table.
 */
#include "trophy_body.h"

std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string BuildXml(const HallOfFameData& data) {
  std::string xml = "<DATA><GAME id=\"" + data.GetGameId() + "\"/><USER login=\"" +
                    XmlEscape(data.GetLogin()) + "\" pass=\"" + XmlEscape(data.GetPass()) +
                    "\" />";
  for (const HallOfFameData::Trophy& trophy : data.GetTrophies()) {
    xml += "<TROPHY";
    for (std::size_t i = 0; i < trophy.size(); ++i) {
      // Empty parameters are left out, but the index keeps counting: a trophy {"a", "", "b"} gives
      // param0 and param2.
      if (trophy[i].empty()) continue;
      xml += " param" + std::to_string(i) + "=\"" + trophy[i] + "\"";
    }
    xml += "/>";
  }
  xml += "</DATA>";
  return xml;
}

bool CryptData(std::string& text, const SubstitutionTable& table) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Line feed and tab are tested before the range check, because both lie below 32 and would
    // otherwise fail.
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte >= 32 && byte <= 127) {
      // Example: a space (32) becomes table[0], and byte 127 becomes table[95].
      out += static_cast<char>(table[byte - 32]);
    } else {
      text.clear();
      return false;
    }
  }
  text = std::move(out);
  return true;
}
