// Reading the hall-of-fame service's reply.
#pragma once

#include <string>

struct ServerReply {
  int code = 0;     // 0 when the reply names none; kInvalidCode when it overflows
  std::string url;  // "" when the reply names none; at most 259 bytes
};

constexpr int kInvalidReplyCode = -1;

// The reply body's code and url: everything up to and including the first
// line feed is a free first line; the rest, cut to 259 bytes when longer than
// 260, reads as "CODE=<int>&URL=<text>" like sscanf("CODE=%d&URL=%s").
ServerReply ParseServerReply(const std::string& body);
