// Posts the hall-of-fame record to the service on a worker thread; the
// script polls the state. Lua start-up creates the one instance and Lua
// shutdown deletes it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "hall_of_fame_data.h"
#include "http_post.h"
#include "net_logger.h"

class TrophySender {
 public:
  enum State { kStarted = 0, kSending = 1, kDone = 2 };
  enum ResultCode {
    kSuccess = 0,
    kNeedAuthentication = 1,
    kWrongPassword = 2,
    kNoConnection = 3,
    kNotAccepted = 4,
    kInvalidData = 5,
    kSocketNotCreated = 6,
    kSystemError = 7,
    kTimeout = 8,
  };

  // State, result code and url read together, so they always belong to one send.
  struct Snapshot {
    int state = kStarted;
    int code = kSuccess;
    std::string url;
  };

  // How a body is posted: HttpPost's arguments and result (tests put a
  // post of their own in its place).
  using Post = std::function<HttpPostResult(
      const std::string& host, const std::string& uri, const std::string& body, float timeout,
      const std::atomic<bool>& cancel, const HttpBodyReader& readBody)>;

  // Starts the worker; throws std::system_error when no thread can be
  // started, as std::thread does (tests put one in its place that fails).
  using ThreadStarter = std::function<std::thread(std::function<void()> run)>;
  static std::thread StartThread(std::function<void()> run);

  explicit TrophySender(Post post = HttpPost, ThreadStarter start = StartThread);
  TrophySender(const TrophySender&) = delete;
  TrophySender& operator=(const TrophySender&) = delete;
  // Cancels a running send and waits for the worker (at most about 100 ms).
  virtual ~TrophySender();

  // Starts a send of a copy of data to host/uri; the time-out in seconds
  // covers connecting, sending and receiving. substitutionTable is the
  // scrambling key as 192 hexadecimal digits; an invalid one fails the send
  // with kInvalidData. While a send runs, only logs a warning. logger may be
  // null; it is called from the worker thread. A send whose worker cannot
  // start is done at once with kSystemError: Start then returns why (naming
  // the thread), else "".
  std::string Start(const HallOfFameData& data, const std::string& host, const std::string& uri,
                    net::ILogger* logger, float timeout, const std::string& substitutionTable);

  // Why no send can be made at all (no libcurl, HttpPostResult::problem),
  // once: the first call after a send that met it gives it, and every later
  // call "" (the sends still end as kNoConnection).
  std::string TakeProblem();

  int GetState() const;
  int GetResultCode() const;
  Snapshot GetSnapshot() const;

  // "SUCCESS" to "TIMEOUT"; nullptr for a code outside 0 to 8.
  static const char* ResultCodeName(int code);

 private:
  void Run();
  bool GenerateData(std::string& body);
  void Finish(int code, const std::string& url, const std::string& problem = std::string());

  mutable std::mutex m_mutex;
  int m_state = kStarted;
  int m_resultCode = kSuccess;
  std::string m_resultUrl;
  std::string m_problem;  // not yet taken
  bool m_problemTaken = false;

  // Written by Start only while no worker runs; read by the worker.
  HallOfFameData m_data;
  std::string m_host;
  std::string m_uri;
  net::ILogger* m_logger = nullptr;
  float m_timeout = 0.0f;
  std::string m_substitutionTable;

  const Post m_post;
  const ThreadStarter m_start;
  std::atomic<bool> m_cancel{false};
  std::thread m_thread;
};
