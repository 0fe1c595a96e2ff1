/*
 * Drives TrophySender against a local HTTP server. Each Start builds the XML body from
 * HallOfFameData, scrambles it with the test table and posts it from a worker thread. The test
 * then polls GetSnapshot until the state is kDone and reads the result code and url. The cases
 * cover how the reply status and body map to codes, how much of an endless reply is read, failures
 * with no reply, bodies that cannot be scrambled, a second Start while busy, a thread that cannot
 * start, destruction mid-send, and a log that hides the pass digest. Several tests reuse one
 * sender, so each result must come only from its own send.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "curl_library.h"
#include "http_post.h"
#include "password_digest.h"
#include "server_reply.h"
#include "support/local_http_server.h"
#include "support/recording_logger.h"
#include "support/substitution_test_table.h"
#include "trophy_sender.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls every 5 ms for up to 5 s. It returns the last snapshot even when the send is not done, so
// callers still check the state.
TrophySender::Snapshot WaitDone(const TrophySender& sender) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  TrophySender::Snapshot snapshot = sender.GetSnapshot();
  while (snapshot.state != TrophySender::kDone && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    snapshot = sender.GetSnapshot();
  }
  return snapshot;
}

// Waits until the server has seen n connections.
bool WaitConnections(const LocalHttpServer& server, int n) {
  // Same polling as WaitDone, with the same 5 s limit.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (server.Connections() < n && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return server.Connections() >= n;
}

class TrophySenderTest : public ::testing::Test {
 protected:
  // The login carries the digest of "secret", never the password itself, so tests can check that
  // neither shows in the body or the log. The extra field gets text that must never be sent.
  TrophySenderTest() {
    std::string digest;
    DigestPassword("secret", digest);
    m_data.SetLogin("a&b", digest, "g", "kept here");
  }

  // Every send through this helper posts to /hall/post with a 1 s time-out, unless the test passes
  // its own time-out.
  void Start(TrophySender& sender, const std::string& host, float timeout = 1.0f) {
    sender.Start(m_data, host, "/hall/post", &m_logger, timeout, TestTableHex());
  }

  HallOfFameData m_data;
  RecordingLogger m_logger;
  LocalHttpServer m_server;
};

// Status 200 with code 0, 1, 2 or 4 gives the matching result. Any other status, even 205, or any
// other code gives kSystemError, but the url read from the body is still reported.
TEST_F(TrophySenderTest, ReplyStatusAndBodyGiveTheResult) {
  const struct {
    int status;
    std::string body;
    int code;
    std::string url;
  } cases[] = {
      {200, "x\nCODE=2&URL=http://h/p", TrophySender::kWrongPassword, "http://h/p"},
      {200, "CODE=4&URL=u", TrophySender::kNotAccepted, "u"},
      {200, "x\nCODE=1&URL=" + std::string(300, 'a'), TrophySender::kNeedAuthentication,
       std::string(248, 'a')},
      {200, "x\nCODE=0&URL=u", TrophySender::kSuccess, "u"},
      // A reply that names no code did not see the score posted: a captive
      // portal's page, a packed body, a first line longer than is waited for.
      {200, "no code here", TrophySender::kSystemError, ""},
      {200, "<!DOCTYPE html>\n<html><body>Sign in to the network</body></html>",
       TrophySender::kSystemError, ""},
      {200, std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xf3\xa8\x72\xf7", 14),
       TrophySender::kSystemError, ""},
      {200, std::string(kReplyFirstLineLimit + 10, 'a') + "\nCODE=0&URL=u",
       TrophySender::kSystemError, ""},
      {404, "x\nCODE=0&URL=u", TrophySender::kSystemError, "u"},
      {504, "x\nCODE=0&URL=u", TrophySender::kSystemError, "u"},
      {205, "x\nCODE=0&URL=u", TrophySender::kSystemError, "u"},
      {200, "x\nCODE=42&URL=u", TrophySender::kSystemError, "u"},
      {200, "x\nCODE=-1&URL=u", TrophySender::kSystemError, "u"},
      // A code that does not fit its type names nothing, nor its url.
      {200, "x\nCODE=99999999999&URL=u", TrophySender::kSystemError, ""},
      {200, "x\nCODE=99999999999999999999&URL=u", TrophySender::kSystemError, ""},
  };
  // One sender serves every case, so each Start comes after the previous send is done.
  TrophySender sender;
  for (const auto& c : cases) {
    m_server.Reply(c.status, c.body);
    Start(sender, m_server.Host());
    const TrophySender::Snapshot result = WaitDone(sender);
    EXPECT_EQ(result.state, TrophySender::kDone) << c.status << " " << c.body.substr(0, 80);
    EXPECT_EQ(result.code, c.code) << c.status << " " << c.body.substr(0, 80);
    EXPECT_EQ(result.url, c.url) << c.status << " " << c.body.substr(0, 80);
  }
  // A reply whose status is not 200 is logged with its status and body.
  EXPECT_NE(m_logger.All().find("server return(status): 404\nserver message(body): x\nCODE=0&URL=u\n"),
            std::string::npos);
  // No trophies: the head and the end only.
  std::string digest;
  DigestPassword("secret", digest);
  const std::vector<LocalHttpServer::Request> requests = m_server.Requests();
  ASSERT_FALSE(requests.empty());
  // Unscrambled, the request body is only the DATA, GAME and USER elements when no trophy was
  // added.
  EXPECT_EQ(Unscramble(requests[0].body),
            "<DATA><GAME id=\"g\"/><USER login=\"a&amp;b\" pass=\"" + digest + "\" /></DATA>");
}

// A server that sends without end: the send ends with the code as soon as the
// first line and 261 bytes after it are in, and keeps no more than that.
TEST_F(TrophySenderTest, EndlessReplyIsReadOnlyAsFarAsItCounts) {
  // The first case keeps 5 bytes of first line plus 261. In the second, the url is "u" and 247
  // 'z', and with the 11 bytes of "CODE=4&URL=" that makes 259.
  const struct {
    std::string head;
    int code;
    std::string url;
    std::size_t kept;  // bytes of the body kept and logged
  } cases[] = {
      {"hall\nCODE=2&URL=http://h/p ", TrophySender::kWrongPassword, "http://h/p", 5 + 261},
      // The url runs into the filler: cut with the rest at 259 bytes.
      {"x\nCODE=4&URL=u", TrophySender::kNotAccepted, "u" + std::string(259 - 12, 'z'), 2 + 261},
      // No line feed in a first line of the whole limit: read whole, and no
      // code at its start.
      {"", TrophySender::kSystemError, "", kReplyFirstLineLimit},
  };
  TrophySender sender;
  for (const auto& c : cases) {
    m_server.Flood(200, c.head);
    // The 600 s time-out makes sure the send ends because of the bytes counted, not the clock.
    Start(sender, m_server.Host(), 600.0f);
    const TrophySender::Snapshot result = WaitDone(sender);
    EXPECT_EQ(result.state, TrophySender::kDone) << c.head;
    EXPECT_EQ(result.code, c.code) << c.head;
    EXPECT_EQ(result.url, c.url) << c.head;
    // The body logged for this send is the last log text.
    const std::string log = m_logger.Texts().back();
    const std::string mark = "server message(body): ";
    const std::size_t body = log.find(mark);
    ASSERT_NE(body, std::string::npos) << log.substr(0, 100);
    // The extra 1 is the line feed the log puts after the body.
    EXPECT_EQ(log.size() - (body + mark.size()), c.kept + 1) << c.head;
    // The client hung up long before the server ran out of filler.
    for (int i = 0; i < 500 && !m_server.FloodCutShort(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(m_server.FloodCutShort()) << c.head;
  }
}

// The first send leaves "old" as the url, so the next one shows that a failed send clears it.
TEST_F(TrophySenderTest, FailuresWithoutAReply) {
  TrophySender sender;
  m_server.Reply(200, "x\nCODE=2&URL=old");
  Start(sender, m_server.Host());
  EXPECT_EQ(WaitDone(sender).url, "old");

  // Refused: no connection, and the last url is not kept.
  Start(sender, "127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()));
  TrophySender::Snapshot result = WaitDone(sender);
  EXPECT_EQ(result.code, TrophySender::kNoConnection);
  EXPECT_EQ(result.url, "");
  EXPECT_NE(m_logger.All().find("server return(status): 1001\n"), std::string::npos);

  // A connection closed with no reply at all counts as a system error, not as no connection.
  m_server.CloseWithoutReply();
  Start(sender, m_server.Host());
  EXPECT_EQ(WaitDone(sender).code, TrophySender::kSystemError);

  // A server that never answers ends the send at the time-out.
  m_server.Hang();
  // The server hangs, so only the 1 s time-out can end the send. The bounds below allow for
  // scheduling delay.
  const auto started = Clock::now();
  Start(sender, "http://" + m_server.Host() + "/");
  result = WaitDone(sender);
  const auto took = Clock::now() - started;
  m_server.Release();
  EXPECT_EQ(result.state, TrophySender::kDone);
  EXPECT_EQ(result.code, TrophySender::kTimeout);
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::milliseconds(3000));
}

// A refused connection is no problem of the program's: nothing to tell.
TEST_F(TrophySenderTest, ARefusedConnectionHasNoProblemToTell) {
  // A refused connection ends as kNoConnection, and TakeProblem stays empty because no problem was
  // recorded.
  TrophySender sender;
  Start(sender, "127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()));
  EXPECT_EQ(WaitDone(sender).code, TrophySender::kNoConnection);
  EXPECT_EQ(sender.TakeProblem(), "");
}

// Without libcurl a send ends as a connection that failed, and why is given
// once, however many sends meet it.
TEST_F(TrophySenderTest, AMissingLibraryIsGivenOnceAndTheSendsEndAsNoConnection) {
  // Replaces HttpPost with a function that returns only a problem and never a reply. The counter
  // shows it is still called on every send.
  int posts = 0;
  TrophySender sender([&posts](const std::string&, const std::string&, const std::string&, float,
                               const std::atomic<bool>&, const HttpBodyReader&) {
    ++posts;
    HttpPostResult result;
    result.problem = "no libcurl (gone)";
    return result;
  });
  // TakeProblem gives the problem after the first send only and is empty for the two sends that
  // follow.
  for (const char* given : {"no libcurl (gone)", "", ""}) {
    Start(sender, "127.0.0.1:1");
    const TrophySender::Snapshot result = WaitDone(sender);
    EXPECT_EQ(result.code, TrophySender::kNoConnection);
    EXPECT_EQ(result.url, "");
    EXPECT_EQ(sender.TakeProblem(), given);
  }
  EXPECT_EQ(sender.TakeProblem(), "");
  EXPECT_EQ(posts, 3);
}

// When no name opens, the problem lists each loader error, joined by "; " inside parentheses. When
// a library opens but lacks curl_global_init, the problem names that library alone.
TEST(CurlLoading, WhatIsMissingIsNamed) {
  const std::string noFile = ": cannot open shared object file: No such file or directory";
  const struct {
    std::vector<const char*> names;
    std::string problem;
  } cases[] = {
      {{"libharrowmere-none.so.4", "libharrowmere-none-either.so.4"},
       "no libcurl (libharrowmere-none.so.4" + noFile + "; libharrowmere-none-either.so.4" +
           noFile + ")"},
      // Found, but no libcurl: the first function looked for is missing.
      {{"libharrowmere-none.so.4", "libc.so.6", "libcurl.so.4"},
       "libc.so.6 lacks curl_global_init"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    // Zero-initialised so a failed load leaves no function pointers set.
    CurlLibrary curl{};
    std::string problem;
    EXPECT_FALSE(LoadCurl(c.names, curl, &problem));
    EXPECT_EQ(problem, c.problem);
  }
}

// The path is given without its leading slash, yet the request line starts it with one.
TEST_F(TrophySenderTest, RequestShapeAndBody) {
  m_data.AddTrophy("first", "", "", "", "", "");
  m_data.AddTrophy("x", "", "", "", "10", "");
  m_server.Reply(200, "ok\nCODE=0&URL=");
  TrophySender sender;
  sender.Start(m_data, m_server.Host(), "hall/post", &m_logger, 1.0f, TestTableHex());
  EXPECT_EQ(WaitDone(sender).code, TrophySender::kSuccess);

  const std::vector<LocalHttpServer::Request> requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const LocalHttpServer::Request& request = requests[0];
  EXPECT_EQ(request.requestLine, "POST /hall/post HTTP/1.1");
  EXPECT_EQ(request.headers.at("accept"), "*/*");
  EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.headers.at("content-length"), std::to_string(request.body.size()));
  EXPECT_EQ(request.headers.at("host"), m_server.Host());
  // No Expect header, so libcurl sends the body without waiting for a 100-continue reply.
  EXPECT_EQ(request.headers.count("expect"), 0u);

  std::string digest;
  DigestPassword("secret", digest);
  const std::string xml = "<DATA><GAME id=\"g\"/><USER login=\"a&amp;b\" pass=\"" + digest +
                          "\" /><TROPHY param0=\"first\"/><TROPHY param0=\"x\" param4=\"10\"/></DATA>";
  EXPECT_EQ(Unscramble(request.body), xml);
  // The plain password and the extra field never appear in the bytes sent.
  EXPECT_EQ(request.body.find("secret"), std::string::npos);
  EXPECT_EQ(request.body.find("kept here"), std::string::npos);
}

TEST_F(TrophySenderTest, LogShowsTheDataWithoutThePassDigest) {
  m_server.Reply(200, "x\nCODE=0&URL=");
  TrophySender sender;
  Start(sender, m_server.Host());
  WaitDone(sender);
  std::string digest;
  DigestPassword("secret", digest);
  const std::string log = m_logger.All();
  // The log shows the unscrambled XML between the DATA-BEGIN and DATA-END rules, with the pass
  // attribute written as ***.
  EXPECT_NE(log.find("\n----DATA-BEGIN---------------------------------------------\n"
                     "<DATA><GAME id=\"g\"/><USER login=\"a&amp;b\" pass=\"***\" /></DATA>"
                     "\n----DATA-END-----------------------------------------------\n"),
            std::string::npos);
  EXPECT_EQ(log.find(digest), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos);
}

// A login with bytes above 0x7F cannot be scrambled, so the send ends as kInvalidData with no url
// and logs why.
TEST_F(TrophySenderTest, BodyThatCannotBeScrambledIsNotSent) {
  TrophySender sender;
  m_data.SetLogin("caf\xC3\xA9", "1f", "g", "");
  Start(sender, m_server.Host());
  TrophySender::Snapshot result = WaitDone(sender);
  EXPECT_EQ(result.code, TrophySender::kInvalidData);
  EXPECT_EQ(result.url, "");
  EXPECT_NE(m_logger.All().find("Can't generate or crypt data.\n"), std::string::npos);

  m_data.SetLogin("plain", "1f", "g", "");
  // A table that is not 192 hex digits, two for each of the 96 printable bytes, also ends the send
  // as kInvalidData before any connection.
  sender.Start(m_data, m_server.Host(), "/p", &m_logger, 1.0f, "not a table");
  result = WaitDone(sender);
  EXPECT_EQ(result.code, TrophySender::kInvalidData);
  EXPECT_NE(m_logger.All().find("Hall of fame: the substitution table needs 192 hexadecimal digits.\n"),
            std::string::npos);

  // Give a late connection time to show up before counting.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(m_server.Connections(), 0);
}

// With the server hanging, the first send stays busy while the second Start is made.
TEST_F(TrophySenderTest, SecondStartWhileSendingIsRefused) {
  TrophySender sender;
  m_server.Hang();
  Start(sender, m_server.Host(), 5.0f);
  // Start sets kSending itself, so a second Start made at once is already seen as busy.
  EXPECT_EQ(sender.GetState(), TrophySender::kSending);  // at once, not when the worker runs
  Start(sender, m_server.Host(), 5.0f);
  EXPECT_NE(m_logger.All().find("\nWarning: already sending data!\n"), std::string::npos);
  // Lets the one connection arrive before the server is told how to answer and let go.
  ASSERT_TRUE(WaitConnections(m_server, 1));
  m_server.Reply(200, "x\nCODE=4&URL=");
  m_server.Release();
  EXPECT_EQ(WaitDone(sender).code, TrophySender::kSystemError);  // closed without a reply
  // The refused second Start posted nothing.
  EXPECT_EQ(m_server.Requests().size(), 1u);

  // Once done, a new send is accepted.
  Start(sender, m_server.Host());
  EXPECT_EQ(WaitDone(sender).code, TrophySender::kNotAccepted);
}

// A send whose thread cannot start is done at once as a system error with no
// url (the last reply's goes), Start saying which thread; nothing is sent,
// and the next send, with a thread, goes out.
TEST_F(TrophySenderTest, ASendWhoseThreadCannotStartIsDoneAsASystemError) {
  int starts = 0;
  TrophySender sender(HttpPost, [&starts](std::function<void()> run) {
    if (++starts == 2)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                              "no thread");
    return std::thread(std::move(run));
  });
  m_server.Reply(200, "x\nCODE=2&URL=old");
  // Start returns an empty string when its thread starts.
  EXPECT_EQ(sender.Start(m_data, m_server.Host(), "/p", &m_logger, 1.0f, TestTableHex()), "");
  EXPECT_EQ(WaitDone(sender).url, "old");

  EXPECT_EQ(sender.Start(m_data, m_server.Host(), "/p", &m_logger, 1.0f, TestTableHex()),
            "the sending thread could not start (no thread: Resource temporarily unavailable)");
  const TrophySender::Snapshot failed = sender.GetSnapshot();
  EXPECT_EQ(failed.state, TrophySender::kDone);
  EXPECT_EQ(failed.code, TrophySender::kSystemError);
  EXPECT_EQ(failed.url, "");
  // The failed Start sent nothing: only the first request reached the server.
  EXPECT_EQ(m_server.Requests().size(), 1u);

  m_server.Reply(200, "x\nCODE=0&URL=new");
  EXPECT_EQ(sender.Start(m_data, m_server.Host(), "/p", &m_logger, 1.0f, TestTableHex()), "");
  const TrophySender::Snapshot sent = WaitDone(sender);
  EXPECT_EQ(sent.code, TrophySender::kSuccess);
  EXPECT_EQ(sent.url, "new");
  EXPECT_EQ(m_server.Requests().size(), 2u);
}

// The time-out is 30 s, yet destroying the sender must return within 1 s and log that the thread
// was still sending.
TEST_F(TrophySenderTest, DestroyingWhileSendingCancelsPromptly) {
  m_server.Hang();
  auto sender = std::make_unique<TrophySender>();
  Start(*sender, m_server.Host(), 30.0f);
  ASSERT_TRUE(WaitConnections(m_server, 1));
  const auto started = Clock::now();
  sender.reset();
  EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_NE(m_logger.All().find("error: trophy sender is deleted, but thread still sending data to server."),
            std::string::npos);
  m_server.Release();
}

// Codes 0 to 8 have names, in the order listed, and codes outside that range give nullptr. A new
// sender reports kStarted, kSuccess and an empty url before any send.
TEST(TrophySenderNames, NineCodesHaveNames) {
  const char* names[] = {"SUCCESS",     "NEEDAUTHENTICATION", "WRONGPASSWORD",
                         "NOCONNECTION", "NOTACCEPTED",       "INVALIDDATA",
                         "SOCKETNOTCREATED", "SYSTEMERROR",   "TIMEOUT"};
  for (int code = 0; code < 9; ++code) EXPECT_STREQ(TrophySender::ResultCodeName(code), names[code]);
  EXPECT_EQ(TrophySender::ResultCodeName(-1), nullptr);
  EXPECT_EQ(TrophySender::ResultCodeName(9), nullptr);
  TrophySender sender;
  const TrophySender::Snapshot initial = sender.GetSnapshot();
  EXPECT_EQ(initial.state, TrophySender::kStarted);
  EXPECT_EQ(initial.code, TrophySender::kSuccess);
  EXPECT_EQ(initial.url, "");
}

}  // namespace
