#include "http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

void InitCurlOnce() {
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  static_cast<void>(init);
}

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

struct Handles {
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  curl_slist* headers = nullptr;
  bool added = false;
  ~Handles() {
    if (added) curl_multi_remove_handle(multi, easy);
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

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
  InitCurlOnce();
  HttpPostResult result;
  Handles h;
  if (!h.easy || !h.multi) return result;

  const std::string url =
      "http://" + HostPart(host) + (uri.empty() || uri[0] != '/' ? "/" : "") + uri;
  bool connected = false;
  BodyTarget target{&readBody};

  for (const char* header : {"Accept: */*", "Content-Type: application/x-www-form-urlencoded",
                             "Connection: close", "Expect:"})
    h.headers = curl_slist_append(h.headers, header);

  curl_easy_setopt(h.easy, CURLOPT_URL, url.c_str());
  // Only plain HTTP, never a redirect, never a proxy: the service is reached directly.
  curl_easy_setopt(h.easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(h.easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h.easy, CURLOPT_PROXY, "");
  curl_easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
  // A cancelled send must not wait for a slow name lookup to finish.
  curl_easy_setopt(h.easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(h.easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(h.easy, CURLOPT_POST, 1L);
  curl_easy_setopt(h.easy, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(h.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h.easy, CURLOPT_HTTPHEADER, h.headers);
  curl_easy_setopt(h.easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(timeoutSeconds));
  curl_easy_setopt(h.easy, CURLOPT_WRITEFUNCTION, PassBody);
  curl_easy_setopt(h.easy, CURLOPT_WRITEDATA, &target);
  curl_easy_setopt(h.easy, CURLOPT_PREREQFUNCTION, MarkConnected);
  curl_easy_setopt(h.easy, CURLOPT_PREREQDATA, &connected);

  if (curl_multi_add_handle(h.multi, h.easy) != CURLM_OK) return result;
  h.added = true;

  int running = 1;
  while (running) {
    if (cancel.load()) {
      result.outcome = HttpPostResult::Outcome::kCancelled;
      return result;
    }
    if (curl_multi_perform(h.multi, &running) != CURLM_OK) break;
    if (running) curl_multi_poll(h.multi, nullptr, 0, 100, nullptr);
  }

  CURLcode code = CURLE_RECV_ERROR;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(h.multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == h.easy)
      code = message->data.result;
  }
  if (target.enough && code == CURLE_WRITE_ERROR) code = CURLE_OK;
  result.outcome = OutcomeOf(code, connected);
  if (result.outcome == HttpPostResult::Outcome::kReply)
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}
