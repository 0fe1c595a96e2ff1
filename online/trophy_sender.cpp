#include "trophy_sender.h"

#include <system_error>
#include <utility>

#include "server_reply.h"
#include "substitution_table.h"
#include "trophy_body.h"

namespace {

const char* const kCodeNames[] = {
    "SUCCESS",          "NEEDAUTHENTICATION", "WRONGPASSWORD", "NOCONNECTION", "NOTACCEPTED",
    "INVALIDDATA",      "SOCKETNOTCREATED",   "SYSTEMERROR",   "TIMEOUT",
};

// The HTTP library's own status numbers for failures without a reply.
constexpr long kStatusInvalidResponse = 1000;
constexpr long kStatusConnectionFailed = 1001;

}  // namespace

std::thread TrophySender::StartThread(std::function<void()> run) {
  return std::thread(std::move(run));
}

TrophySender::TrophySender(Post post, ThreadStarter start)
    : m_post(std::move(post)), m_start(std::move(start)) {}

TrophySender::~TrophySender() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == kSending && m_logger)
      m_logger->Log("error: trophy sender is deleted, but thread still sending data to server.");
  }
  m_cancel = true;
  if (m_thread.joinable()) m_thread.join();
}

std::string TrophySender::Start(const HallOfFameData& data, const std::string& host,
                                const std::string& uri, net::ILogger* logger, float timeout,
                                const std::string& substitutionTable) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_state == kSending) {
    if (logger) logger->Log("\nWarning: already sending data!\n");
    return "";
  }
  // The last worker has set kDone and touches nothing after that.
  if (m_thread.joinable()) m_thread.join();
  // Sending from here on, so a second start before the worker runs is refused too.
  m_state = kSending;
  m_data = data;
  m_host = host;
  m_uri = uri;
  m_logger = logger;
  m_timeout = timeout;
  m_substitutionTable = substitutionTable;
  m_cancel = false;
  try {
    m_thread = m_start([this] { Run(); });
  } catch (const std::system_error& e) {
    // Nothing was sent: the send is done, failed, and the game goes on.
    m_resultCode = kSystemError;
    m_resultUrl.clear();
    m_state = kDone;
    return std::string("the sending thread could not start (") + e.what() + ")";
  }
  return "";
}

int TrophySender::GetState() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_state;
}

int TrophySender::GetResultCode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_resultCode;
}

TrophySender::Snapshot TrophySender::GetSnapshot() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return Snapshot{m_state, m_resultCode, m_resultUrl};
}

const char* TrophySender::ResultCodeName(int code) {
  if (code < kSuccess || code > kTimeout) return nullptr;
  return kCodeNames[code];
}

std::string TrophySender::TakeProblem() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::string problem;
  problem.swap(m_problem);
  if (!problem.empty()) m_problemTaken = true;
  return problem;
}

void TrophySender::Finish(int code, const std::string& url, const std::string& problem) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_problemTaken && !problem.empty()) m_problem = problem;
  m_resultCode = code;
  m_resultUrl = url;
  m_state = kDone;
}

bool TrophySender::GenerateData(std::string& body) {
  body = BuildXml(m_data);
  if (m_logger) {
    // The digest alone lets anyone log in, so the logged copy leaves it out.
    HallOfFameData shown = m_data;
    shown.SetLogin(m_data.GetLogin(), "***", m_data.GetGameId(), m_data.GetExtra());
    m_logger->Log("\n----DATA-BEGIN---------------------------------------------\n");
    m_logger->Log(BuildXml(shown));
    m_logger->Log("\n----DATA-END-----------------------------------------------\n");
  }
  SubstitutionTable table;
  std::string why;
  if (!ParseSubstitutionTable(m_substitutionTable, table, why)) {
    if (m_logger) m_logger->Log("Hall of fame: " + why + ".\n");
    body.clear();
    return false;
  }
  return CryptData(body, table);
}

void TrophySender::Run() {
  std::string body;
  if (!GenerateData(body)) {
    if (m_logger) m_logger->Log("Can't generate or crypt data.\n");
    Finish(kInvalidData, "");
    return;
  }

  // Only the first line and 261 bytes after it are kept: a server that sends
  // without end neither holds the send for the whole time-out nor fills memory.
  ServerReplyReader replyBody;
  const HttpPostResult reply =
      m_post(m_host, m_uri, body, m_timeout, m_cancel,
             [&replyBody](const char* data, std::size_t size) { return replyBody.Add(data, size); });
  long status = kStatusInvalidResponse;
  int code = kSystemError;
  std::string url;
  switch (reply.outcome) {
    case HttpPostResult::Outcome::kCancelled:
      Finish(kSystemError, "");
      return;
    case HttpPostResult::Outcome::kNoConnection:
      status = kStatusConnectionFailed;
      code = kNoConnection;
      break;
    case HttpPostResult::Outcome::kInvalidResponse:
      code = kSystemError;
      break;
    case HttpPostResult::Outcome::kTimedOut:
      code = kTimeout;
      break;
    case HttpPostResult::Outcome::kReply: {
      status = reply.status;
      const ServerReply parsed = ParseServerReply(replyBody.Body());
      url = parsed.url;
      // Only a 200 reply's own code counts; a code with no name would make
      // every later poll of the script fail. A reply that names no code is
      // not the service's (a portal's page, a packed or endless body): the
      // score was not seen to be posted.
      code = status == 200 && parsed.code && ResultCodeName(*parsed.code) ? *parsed.code
                                                                           : kSystemError;
      break;
    }
  }
  if (m_logger) {
    const std::string shown =
        reply.outcome == HttpPostResult::Outcome::kReply ? replyBody.Body() : std::string();
    m_logger->Log("server return(status): " + std::to_string(status) + "\n" +
                  "server message(body): " + shown + "\n");
  }
  Finish(code, url, reply.problem);
}
