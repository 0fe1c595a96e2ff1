#include <gtest/gtest.h>

#include <string>

#include "password_digest.h"

namespace {

std::string Digest(const std::string& password) {
  std::string out = "stale";
  DigestPassword(password.c_str(), out);
  return out;
}

// Pinned once against a separate transcription of the algorithm.
TEST(PasswordDigest, KnownVectors) {
  const struct {
    std::string password;
    const char* digest;
  } cases[] = {
      {"", "78e3f3948ad08b31bc99a35377df"},
      {"secret", "8742d31115666d7bc75152cc0a20"},
      {"password", "f9870671c9e79af707bcc5119fb8"},
      {"\xC3\xA9", "53c368152c52ace73b97f837b413"},  // bytes above 0x7F widen with their sign
      {std::string(64, 'a'), "c008e18767d31f56a455765a50eb"},
      {std::string(64, 'a') + "zzz", "c008e18767d31f56a455765a50eb"},  // only 64 bytes count
      {"ab", "6763d795d265ff94f80ff20fe17d"},
      {std::string("ab\0cd", 5), "6763d795d265ff94f80ff20fe17d"},  // a zero byte ends it
  };
  for (const auto& c : cases) EXPECT_EQ(Digest(c.password), c.digest) << c.password;
}

TEST(PasswordDigest, IsShortLowercaseHexAndRepeatable) {
  for (const char* password : {"x", "correct horse", "\x80\xFF", "0123456789abcdef"}) {
    const std::string digest = Digest(password);
    EXPECT_GE(digest.size(), 4u);
    EXPECT_LE(digest.size(), 28u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    EXPECT_EQ(Digest(password), digest);
  }
  EXPECT_NE(Digest("secret"), Digest("secres"));
  // The round constant covers bits 4 to 7, so below 0x80 only a byte's low
  // four bits count: the service stores digests of this form.
  EXPECT_EQ(Digest("secret"), Digest("Secret"));
}

}  // namespace
