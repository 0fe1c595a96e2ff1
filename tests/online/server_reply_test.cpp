#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server_reply.h"

namespace {

// A reply names its code only when "CODE=" and a number that fits an int
// begin the line after the first; otherwise it has no code and no url.
TEST(ServerReply, ReadsTheLineAfterTheFirstLineFeedLikeScanf) {
  const std::optional<int> none;
  const struct {
    std::string body;
    std::optional<int> code;
    std::string url;
  } cases[] = {
      {"x\nCODE=2&URL=http://h/p", 2, "http://h/p"},
      {"x\nCODE=2&URL=http://h/p\r\n", 2, "http://h/p"},
      {"x\nCODE=0&URL=u", 0, "u"},
      {"CODE=4&URL=u", 4, "u"},  // no line feed: the whole body
      {"CODE=2&URL=x\n", none, ""},  // the first line is always skipped
      {"x\nCODE= -3&URL=  u v", -3, "u"},
      {"x\nCODE=+5", 5, ""},
      {"x\nCODE=5&url=u", 5, ""},
      {"x\ncode=5&URL=u", none, ""},
      {"x\n CODE=5&URL=u", none, ""},
      {"x\nCODE=&URL=u", none, ""},
      {"<!DOCTYPE html>\n<html><body>Sign in to the network</body></html>", none, ""},
      {"x\nCODE=2147483647&URL=u", 2147483647, "u"},
      {"x\nCODE=-2147483648&URL=u", -2147483647 - 1, "u"},
      // A code that does not fit an int names nothing, nor its url.
      {"x\nCODE=2147483648&URL=u", none, ""},
      {"x\nCODE=99999999999&URL=u", none, ""},
      {"x\nCODE=99999999999999999999&URL=u", none, ""},
      {std::string("x\nCODE=1&URL=a\0b", 16), 1, "a"},
      {std::string("x\n\0CODE=1&URL=a", 16), none, ""},
      {"", none, ""},
      {"x\nCODE=1&URL=" + std::string(300, 'a'), 1, std::string(248, 'a')},
      // 260 bytes are not cut; the url stops at 259.
      {"x\nCODE=1&URL=" + std::string(249, 'a'), 1, std::string(249, 'a')},
      {"x\nCODE=1&URL=" + std::string(250, 'a'), 1, std::string(248, 'a')},
  };
  for (const auto& c : cases) {
    const ServerReply reply = ParseServerReply(c.body);
    EXPECT_EQ(reply.code, c.code) << c.body;
    EXPECT_EQ(reply.url, c.url) << c.body;
  }
}

}  // namespace
