// One HTTP/1.1 POST with a deadline over the whole exchange that the caller
// can cancel.
#pragma once

#include <atomic>
#include <string>

struct HttpPostResult {
  enum class Outcome {
    kReply,            // a complete reply: status and body are set
    kNoConnection,     // the host did not resolve, refused, or the deadline passed first
    kInvalidResponse,  // connected, but no well-formed reply (closed, garbled)
    kTimedOut,         // connected, but the reply was not complete by the deadline
    kCancelled,
  };
  Outcome outcome = Outcome::kNoConnection;
  long status = 0;
  std::string body;
};

// Posts body to http://host/uri with the headers "Accept: */*" and
// "Content-Type: application/x-www-form-urlencoded" (plus Host,
// Content-Length and "Connection: close"). host is [http://]name[:port][/];
// a uri without a leading '/' gets one. Checks `cancel` at least every 100 ms.
HttpPostResult HttpPost(const std::string& host, const std::string& uri, const std::string& body,
                        float timeoutSeconds, const std::atomic<bool>& cancel);
