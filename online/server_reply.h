// Reading the hall-of-fame service's reply.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct ServerReply {
  // None when the reply names no code, or one that does not fit an int: a
  // page that is not the service's (a portal's, an error page) says nothing.
  std::optional<int> code;
  std::string url;  // "" unless a code was read; at most 259 bytes
};

// The reply body's code and url: everything up to and including the first
// line feed is a free first line; the rest, cut to 259 bytes when longer than
// 260, reads as "CODE=<int>&URL=<text>" like sscanf("CODE=%d&URL=%s").
ServerReply ParseServerReply(const std::string& body);

// How long a free first line is waited for. A reply with no line feed in its
// first kReplyFirstLineLimit bytes is read as one without a line feed (whole).
constexpr std::size_t kReplyFirstLineLimit = 64 * 1024;

// Keeps, of a reply body that arrives in pieces, only what ParseServerReply
// reads: the free first line and 261 bytes after it (enough to tell a rest
// longer than 260 bytes). A server that sends more is not read further, so
// memory stays bounded however much it sends.
class ServerReplyReader {
 public:
  // firstLineLimit is at least 261, so a body without a line feed keeps
  // enough to be cut as a whole one would be.
  explicit ServerReplyReader(std::size_t firstLineLimit = kReplyFirstLineLimit);

  // Takes what counts of the next piece; false once nothing more counts.
  bool Add(const char* data, std::size_t size);
  bool Full() const { return m_full; }
  const std::string& Body() const { return m_body; }

 private:
  std::size_t m_firstLineLimit;
  std::size_t m_lineEnd = std::string::npos;  // just past the first line feed
  bool m_full = false;
  std::string m_body;
};
