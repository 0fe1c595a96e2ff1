/*
 * Sends one POST through libcurl's multi interface, so the wait splits into short polls with the
 * cancel flag read between them. HttpPost builds the URL and headers, sets up the easy handle,
 * adds it to a multi handle and pumps multi_perform until nothing runs. Handles releases
 * everything on every return path. PassBody feeds the body to the caller's reader and
 * MarkConnected records that a connection stood. Those two flags and the final curl code decide
 * which outcome is reported.
 */
#include "http_post.h"

#include "curl_library.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

std::string HostPart(std::string host) {
  static const std::string kScheme = "http://";
  if (host.size() >= kScheme.size() &&
      std::equal(kScheme.begin(), kScheme.end(), host.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
      }))
    host.erase(0, kScheme.size());
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

long TimeoutMilliseconds(float seconds) {
  // Zero, negative or NaN seconds give 1 ms. Otherwise the milliseconds are rounded up and capped
  // at one day, so 0.0004 s gives 1 and 2.5 s gives 2500.
  if (!(seconds > 0.0f)) return 1;
  const double ms = std::ceil(static_cast<double>(seconds) * 1000.0);
  return ms > 86400000.0 ? 86400000L : static_cast<long>(ms);
}

struct BodyTarget {
  const HttpBodyReader* read;
  bool enough = false;  // the reader wants no more: the exchange ends as a reply
};

size_t PassBody(char* data, size_t size, size_t count, void* user) {
  BodyTarget& target = *static_cast<BodyTarget*>(user);
  // Once the reader has refused, every later call also returns 0.
  if (target.enough) return 0;
  if (!(*target.read)(data, size * count)) {
    target.enough = true;
    // Anything but the full count stops the transfer.
    return 0;
  }
  return size * count;
}

// Runs once the connection stands, just before the request goes out.
int MarkConnected(void* user, char*, char*, int, int) {
  *static_cast<bool*>(user) = true;
  return CURL_PREREQFUNC_OK;
}

// Handles owns the easy handle, the multi handle and the header list. Either handle may be null
// when its init failed, and each is cleaned up only when set.
struct Handles {
  explicit Handles(const CurlLibrary& library)
      : curl(library), easy(curl.easy_init()), multi(curl.multi_init()) {}
  ~Handles() {
    // The easy handle leaves the multi handle before either is cleaned up, and only when it was
    // added.
    if (added) curl.multi_remove_handle(multi, easy);
    if (headers) curl.slist_free_all(headers);
    if (easy) curl.easy_cleanup(easy);
    if (multi) curl.multi_cleanup(multi);
  }
  const CurlLibrary& curl;
  CURL* easy;
  CURLM* multi;
  curl_slist* headers = nullptr;
  bool added = false;
};

// CURLE_OK is a reply. Any failure before MarkConnected ran, a timeout included, counts as no
// connection. After it, a timeout is kTimedOut and anything else is an invalid response.
HttpPostResult::Outcome OutcomeOf(CURLcode code, bool connected) {
  if (code == CURLE_OK) return HttpPostResult::Outcome::kReply;
  if (!connected) return HttpPostResult::Outcome::kNoConnection;
  return code == CURLE_OPERATION_TIMEDOUT ? HttpPostResult::Outcome::kTimedOut
                                          : HttpPostResult::Outcome::kInvalidResponse;
}

}  // namespace

HttpPostResult HttpPost(const std::string& host, const std::string& uri, const std::string& body,
                        float timeoutSeconds, const std::atomic<bool>& cancel,
                        const HttpBodyReader& readBody) {
  HttpPostResult result;
  // Without the library the outcome stays kNoConnection and problem holds Curl's reason.
  const CurlLibrary* curl = Curl(&result.problem);
  if (!curl) return result;
  Handles h(*curl);
  // A failed handle init also returns kNoConnection, but with problem left empty.
  if (!h.easy || !h.multi) return result;

  const std::string url =
      "http://" + HostPart(host) + (uri.empty() || uri[0] != '/' ? "/" : "") + uri;
  bool connected = false;
  BodyTarget target{&readBody};

  // "Expect:" with no value stops curl from adding that header for the POST body.
  for (const char* header : {"Accept: */*", "Content-Type: application/x-www-form-urlencoded",
                             "Connection: close", "Expect:"})
    h.headers = curl->slist_append(h.headers, header);

  curl->easy_setopt(h.easy, CURLOPT_URL, url.c_str());
  // Only plain HTTP, never a redirect, never a proxy: the service is reached directly.
  curl->easy_setopt(h.easy, CURLOPT_PROTOCOLS_STR, "http");
  curl->easy_setopt(h.easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl->easy_setopt(h.easy, CURLOPT_PROXY, "");
  curl->easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
  // A cancelled send must not wait for a slow name lookup to finish.
  curl->easy_setopt(h.easy, CURLOPT_QUICK_EXIT, 1L);
  curl->easy_setopt(h.easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl->easy_setopt(h.easy, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying the data. body is a reference parameter, and the
  // transfer is released before HttpPost returns.
  curl->easy_setopt(h.easy, CURLOPT_POSTFIELDS, body.data());
  curl->easy_setopt(h.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl->easy_setopt(h.easy, CURLOPT_HTTPHEADER, h.headers);
  curl->easy_setopt(h.easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(timeoutSeconds));
  curl->easy_setopt(h.easy, CURLOPT_WRITEFUNCTION, PassBody);
  curl->easy_setopt(h.easy, CURLOPT_WRITEDATA, &target);
  curl->easy_setopt(h.easy, CURLOPT_PREREQFUNCTION, MarkConnected);
  curl->easy_setopt(h.easy, CURLOPT_PREREQDATA, &connected);

  if (curl->multi_add_handle(h.multi, h.easy) != CURLM_OK) return result;
  h.added = true;

  // running starts at 1, so multi_perform runs at least once.
  int running = 1;
  while (running) {
    // Cancel is checked before each perform step. Returning here lets Handles remove and free the
    // transfer part way through.
    if (cancel.load()) {
      result.outcome = HttpPostResult::Outcome::kCancelled;
      return result;
    }
    if (curl->multi_perform(h.multi, &running) != CURLM_OK) break;
    // Each poll waits at most 100 ms, which bounds the time between cancel checks.
    if (running) curl->multi_poll(h.multi, nullptr, 0, 100, nullptr);
  }

  // If no done message for this handle is read, the code stays CURLE_RECV_ERROR. It is then
  // reported as an invalid response when connected, or as no connection otherwise.
  CURLcode code = CURLE_RECV_ERROR;
  int left = 0;
  while (CURLMsg* message = curl->multi_info_read(h.multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == h.easy)
      code = message->data.result;
  }
  // PassBody returning 0 makes curl fail with a write error. That error becomes success when the
  // reader itself asked to stop.
  if (target.enough && code == CURLE_WRITE_ERROR) code = CURLE_OK;
  result.outcome = OutcomeOf(code, connected);
  // The status is read only for a reply; every other outcome leaves it at 0.
  if (result.outcome == HttpPostResult::Outcome::kReply)
    curl->easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}
