// libFuzzer target: the hall-of-fame service's reply body, read for its code
// and url, checked against the plain reading (everything after the first line
// feed, cut to 259 bytes when longer than 260, scanned with
// "CODE=%d&URL=%s"; no code, and then no url, when none is read or it does
// not fit an int), and the same body read in pieces through the bounded
// reader must give the same.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "server_reply.h"

namespace {

struct PlainReading {
  std::optional<int> code;  // none when not read, or past int's range
  std::string url;          // only with a code
};

PlainReading ReadPlainly(const std::string& body) {
  const std::size_t lineEnd = body.find('\n');
  std::string rest = lineEnd == std::string::npos ? body : body.substr(lineEnd + 1);
  if (rest.size() > 260) rest.resize(259);
  PlainReading reading;
  int code = 0;
  char url[260] = "";
  if (std::sscanf(rest.c_str(), "CODE=%d&URL=%259s", &code, url) < 1) return reading;
  // The %d conversion of a number past int's range gives no fixed value.
  long long wide = 0;
  errno = 0;
  if (std::sscanf(rest.c_str(), "CODE=%lld", &wide) == 1 &&
      (errno == ERANGE || wide < INT_MIN || wide > INT_MAX))
    return reading;
  reading.code = code;
  reading.url = url;
  return reading;
}

void ExpectSame(const ServerReply& reply, const PlainReading& plain) {
  if (reply.url != plain.url) std::abort();
  if (reply.code != plain.code) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the first-line limit and the piece size.
  const std::size_t firstLineLimit = 200 + bytes[0] * 8;
  const std::size_t piece = 1 + bytes[1];
  const std::string body(reinterpret_cast<const char*>(bytes) + 2, size - 2);

  const ServerReply reply = ParseServerReply(body);
  if (reply.url.size() > 259) std::abort();
  ExpectSame(reply, ReadPlainly(body));

  ServerReplyReader reader(firstLineLimit);
  bool more = true;
  for (std::size_t at = 0; at < body.size() && more; at += piece)
    more = reader.Add(body.data() + at, std::min(piece, body.size() - at));
  if (more == reader.Full()) std::abort();
  const std::size_t limit = std::max<std::size_t>(firstLineLimit, 261);
  const std::size_t lineEnd = body.find('\n');
  if (lineEnd == std::string::npos || lineEnd < limit) {
    // The first line within the limit (or no line feed at all): the same as
    // the whole body gives, from at most the first line and 261 bytes more.
    const std::size_t kept = lineEnd == std::string::npos ? limit : lineEnd + 1 + 261;
    if (reader.Body() != body.substr(0, std::min(body.size(), kept))) std::abort();
    ExpectSame(ParseServerReply(reader.Body()), ReadPlainly(body));
  } else {
    // A longer first line is not waited for: the body reads as its first
    // `limit` bytes, which have no line feed.
    if (reader.Body() != body.substr(0, limit)) std::abort();
  }
  return 0;
}
