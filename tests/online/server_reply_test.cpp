#include <gtest/gtest.h>

#include "server_reply.h"

namespace {

TEST(ServerReply, ReadsTheLineAfterTheFirstLineFeedLikeScanf) {
  const struct {
    std::string body;
    int code;
    std::string url;
  } cases[] = {
      {"x\nCODE=2&URL=http://h/p", 2, "http://h/p"},
      {"x\nCODE=2&URL=http://h/p\r\n", 2, "http://h/p"},
      {"CODE=4&URL=u", 4, "u"},  // no line feed: the whole body
      {"CODE=2&URL=x\n", 0, ""},  // the first line is always skipped
      {"x\nCODE= -3&URL=  u v", -3, "u"},
      {"x\nCODE=+5", 5, ""},
      {"x\nCODE=5&url=u", 5, ""},
      {"x\ncode=5&URL=u", 0, ""},
      {"x\n CODE=5&URL=u", 0, ""},
      {"x\nCODE=&URL=u", 0, ""},
      {"x\nCODE=99999999999&URL=u", kInvalidReplyCode, "u"},
      {std::string("x\nCODE=1&URL=a\0b", 16), 1, "a"},
      {"", 0, ""},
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
