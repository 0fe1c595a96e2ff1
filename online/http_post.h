// One HTTP/1.1 POST with a deadline over the whole exchange that the caller
// can cancel.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

struct HttpPostResult {
  enum class Outcome {
    kReply,            // a complete reply, or as much of it as the body reader wanted
    kNoConnection,     // the host did not resolve, refused, or the deadline passed first
    kInvalidResponse,  // connected, but no well-formed reply (closed, garbled)
    kTimedOut,         // connected, but the reply was not complete by the deadline
    kCancelled,
  };
  Outcome outcome = Outcome::kNoConnection;
  long status = 0;
  // Why nothing could be tried at all (no libcurl: Curl's problem); a
  // connection that failed leaves it empty.
  std::string problem;
};

// Takes the reply body piece by piece; false once it wants no more, which ends
// the exchange there with the reply counted as complete.
using HttpBodyReader = std::function<bool(const char* data, std::size_t size)>;

// Posts body to http://host/uri with the headers "Accept: */*" and
// "Content-Type: application/x-www-form-urlencoded" (plus Host,
// Content-Length and "Connection: close"). host is [http://]name[:port][/];
// a uri without a leading '/' gets one. Checks `cancel` at least every 100 ms.
// The body goes to readBody as it arrives, also when the exchange then fails.
HttpPostResult HttpPost(const std::string& host, const std::string& uri, const std::string& body,
                        float timeoutSeconds, const std::atomic<bool>& cancel,
                        const HttpBodyReader& readBody);
