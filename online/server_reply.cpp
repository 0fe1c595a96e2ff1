#include "server_reply.h"

#include <climits>

namespace {

constexpr std::size_t kUrlLimit = 259;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ServerReply ParseServerReply(const std::string& body) {
  ServerReply reply;
  const std::size_t lineEnd = body.find('\n');
  std::string rest = lineEnd == std::string::npos ? body : body.substr(lineEnd + 1);
  if (rest.size() > 260) rest.resize(kUrlLimit);
  // The reply was read as C text: a zero byte ends it.
  const std::size_t zero = rest.find('\0');
  if (zero != std::string::npos) rest.resize(zero);

  if (rest.compare(0, 5, "CODE=") != 0) return reply;
  std::size_t i = 5;
  while (i < rest.size() && IsSpace(rest[i])) ++i;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) negative = rest[i++] == '-';
  if (i >= rest.size() || !IsDigit(rest[i])) return reply;
  long long value = 0;
  bool overflow = false;
  for (; i < rest.size() && IsDigit(rest[i]); ++i) {
    value = value * 10 + (rest[i] - '0');
    if (value > INT_MAX) {
      overflow = true;
      value = INT_MAX;
    }
  }
  reply.code = overflow ? kInvalidReplyCode : static_cast<int>(negative ? -value : value);

  if (rest.compare(i, 5, "&URL=") != 0) return reply;
  i += 5;
  while (i < rest.size() && IsSpace(rest[i])) ++i;
  const std::size_t start = i;
  while (i < rest.size() && !IsSpace(rest[i]) && i - start < kUrlLimit) ++i;
  reply.url = rest.substr(start, i - start);
  return reply;
}
