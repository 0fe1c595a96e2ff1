#include "server_reply.h"

#include "ascii_chars.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::size_t kUrlLimit = 259;
// The rest is cut to 259 bytes only when longer than 260: one byte more tells.
constexpr std::size_t kRestKept = 261;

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
  while (i < rest.size() && IsAsciiSpace(rest[i])) ++i;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) negative = rest[i++] == '-';
  if (i >= rest.size() || !IsAsciiDigit(rest[i])) return reply;
  // INT_MIN is a number too: a negative value may be one larger.
  const long long largest = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long value = 0;
  bool overflow = false;
  for (; i < rest.size() && IsAsciiDigit(rest[i]); ++i) {
    value = value * 10 + (rest[i] - '0');
    if (value > largest) {
      overflow = true;
      value = largest;
    }
  }
  // A code past int's range is no code: scanf's %d gives no fixed value there.
  if (overflow) return reply;
  reply.code = static_cast<int>(negative ? -value : value);

  if (rest.compare(i, 5, "&URL=") != 0) return reply;
  i += 5;
  while (i < rest.size() && IsAsciiSpace(rest[i])) ++i;
  const std::size_t start = i;
  while (i < rest.size() && !IsAsciiSpace(rest[i]) && i - start < kUrlLimit) ++i;
  reply.url = rest.substr(start, i - start);
  return reply;
}

ServerReplyReader::ServerReplyReader(std::size_t firstLineLimit)
    : m_firstLineLimit(std::max(firstLineLimit, kRestKept)) {}

bool ServerReplyReader::Add(const char* data, std::size_t size) {
  while (size > 0 && !m_full) {
    std::size_t take = 0;
    if (m_lineEnd == std::string::npos) {
      take = std::min(size, m_firstLineLimit - m_body.size());
      if (const void* feed = std::memchr(data, '\n', take)) {
        take = static_cast<std::size_t>(static_cast<const char*>(feed) - data) + 1;
        m_lineEnd = m_body.size() + take;
      } else if (m_body.size() + take == m_firstLineLimit) {
        m_full = true;
      }
    } else {
      take = std::min(size, m_lineEnd + kRestKept - m_body.size());
      m_full = m_body.size() + take == m_lineEnd + kRestKept;
    }
    m_body.append(data, take);
    data += take;
    size -= take;
  }
  return !m_full;
}
