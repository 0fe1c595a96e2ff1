// libFuzzer target: the hall-of-fame service's reply body, read for its code
// and url. The url never grows past the reader's bound.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(bytes), size);
  const ServerReply reply = ParseServerReply(body);
  if (reply.url.size() > 259) std::abort();
  return 0;
}
