// The hall-of-fame family driven from Lua, sending to a local server.
#include "core/program_services.h"
#include "script/script_fixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "hall_of_fame_data.h"
#include "http_post.h"
#include "password_digest.h"
#include "support/local_http_server.h"
#include "support/substitution_test_table.h"
#include "trophy_sender.h"

using ::testing::HasSubstr;

namespace {

// DigestPassword writes into its out parameter; this returns the digest as a value for
// comparisons.
std::string Digest(const char* password) {
  std::string digest;
  DigestPassword(password, digest);
  return digest;
}

class HallOfFameFunctions : public ScriptTest {
 protected:
  // Every test starts with the substitution table set in the ini, so sends can scramble their
  // data.
  void SetUp() override {
    ScriptTest::SetUp();
    engine.SetIni("hall_of_fame", "substitution_table", TestTableHex());
  }

  const HallOfFameData& Record() { return ScriptInterfaceState::Get().GetHallOfFameData(); }
  int TimeOut() { return ScriptInterfaceState::Get().GetServerTimeOut(); }

  // Polls as a script would, once a frame, until the send is done.
  std::string PollUntilDone() {
    // Polls every 5 ms for up to 5 seconds. It returns "" if the send is not done by then, and
    // "code url" once it is.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string result;
    while (std::chrono::steady_clock::now() < deadline) {
      // is_server_respond returns done, code and url. The wrapper gives "" until done is true, so
      // the loop keeps polling.
      result = eval("(function() local d, c, u = hge.is_server_respond() "
                    "return d and (c .. ' ' .. u) or '' end)()");
      if (!result.empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return result;
  }
};

TEST_F(HallOfFameFunctions, NothingSentYet) {
  EXPECT_EQ(run("done, code, url = hge.is_server_respond()"), "");
  // Before any send: not done, code SUCCESS and an empty url.
  EXPECT_EQ(eval("tostring(done) .. ' ' .. code .. ' [' .. url .. ']'"), "false SUCCESS []");
}

// Values below 1 (0, -3) and nil leave the timeout unchanged, first the default of 5 and later 7.
// 2.6 is rounded to 3, not cut to 2, and 1 is accepted.
TEST_F(HallOfFameFunctions, TimeOutKeepsItsValueBelowOneSecond) {
  EXPECT_EQ(TimeOut(), 5);
  const struct {
    const char* argument;
    int expected;
  } cases[] = {{"0", 5}, {"7", 7}, {"0", 7}, {"-3", 7}, {"nil", 7}, {"2.6", 3}, {"1", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(run(std::string("hge.set_time_out_for_server(") + c.argument + ")"), "");
    EXPECT_EQ(TimeOut(), c.expected) << c.argument;
  }
}

TEST_F(HallOfFameFunctions, LoginKeepsOnlyThePasswordDigest) {
  // Login and password may be equal; only the digest of the password is kept.
  EXPECT_EQ(run("hge.hall_of_fame_data_init_login('same', 'same', 'game', 'extra')"), "");
  EXPECT_EQ(Record().GetLogin(), "same");
  EXPECT_EQ(Record().GetPass(), Digest("same"));
  EXPECT_EQ(Record().GetGameId(), "game");
  EXPECT_EQ(Record().GetExtra(), "extra");

  // A numeric login is stored as the text "1". The password is cut at the zero byte, so its digest
  // is that of "ab".
  EXPECT_EQ(run("hge.hall_of_fame_data_init_login(1, 'ab\\0cd', 'g', '')"), "");
  EXPECT_EQ(Record().GetLogin(), "1");
  EXPECT_EQ(Record().GetPass(), Digest("ab"));

  // A nil argument or a missing fourth argument returns an error instead of changing the record.
  EXPECT_THAT(run("hge.hall_of_fame_data_init_login('a', 'b', nil, 'd')"),
              HasSubstr("hall_of_fame_data_init_login("));
  EXPECT_THAT(run("hge.hall_of_fame_data_init_login('a', 'b', 'c')"), HasSubstr("Nil value occure"));
  EXPECT_EQ(run("hge.hall_of_fame_data_clear()"), "");
  EXPECT_EQ(Record().GetLogin(), "");
  EXPECT_EQ(Record().GetPass(), "");
}

TEST_F(HallOfFameFunctions, TrophyCostIsChecked) {
  // The cost may be empty or a number. Text that is not a number returns the bare message, without
  // a location. A call with a missing argument adds nothing, so two trophies remain. The number 12
  // is stored as "12" in the fifth field.
  EXPECT_EQ(run("hge.hall_of_fame_data_add_trophy('a', 'b', 'c', 'd', '', 'f')"), "");
  EXPECT_EQ(run("hge.hall_of_fame_data_add_trophy('a', 'b', 'c', 'd', 12, 'f')"), "");
  EXPECT_EQ(run("hge.hall_of_fame_data_add_trophy('a', 'b', 'c', 'd', 'abc', 'f')"),
            "The \"cost\" parameter must have a numeric format.");
  EXPECT_THAT(run("hge.hall_of_fame_data_add_trophy('a', 'b', 'c', 'd', '1')"),
              HasSubstr("hall_of_fame_data_add_trophy("));
  ASSERT_EQ(Record().GetTrophies().size(), 2u);
  EXPECT_EQ(Record().GetTrophies()[1][4], "12");
}

TEST_F(HallOfFameFunctions, ScriptSendsAndPollsUntilDone) {
  LocalHttpServer server;
  // The code 2 in the answer line becomes WRONGPASSWORD, returned together with the URL.
  server.Reply(200, "hall\nCODE=2&URL=http://hall/retry");
  EXPECT_EQ(run("hge.hall_of_fame_data_init_login('me', 'secret', 'g1', 'x')"), "");
  EXPECT_EQ(run("hge.hall_of_fame_data_add_trophy('gold', '', '', '', '5', '')"), "");
  EXPECT_EQ(run("hge.set_time_out_for_server(2)"), "");
  EXPECT_EQ(run("hge.async_send_data_to_server('" + server.Host() + "', 'post')"), "");
  // Changes after the start reach only the next send.
  EXPECT_EQ(run("hge.hall_of_fame_data_clear()"), "");
  EXPECT_EQ(PollUntilDone(), "WRONGPASSWORD http://hall/retry");

  const std::vector<LocalHttpServer::Request> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "POST /post HTTP/1.1");
  // The body decodes with the test table. Empty trophy fields are left out, so only param0 and
  // param4 appear. The cleared data did not reach this send.
  EXPECT_EQ(Unscramble(requests[0].body),
            "<DATA><GAME id=\"g1\"/><USER login=\"me\" pass=\"" + Digest("secret") +
                "\" /><TROPHY param0=\"gold\" param4=\"5\"/></DATA>");
}

// A service that keeps sending: the script gets its answer from the first
// line and what follows it, and the send stops reading there.
TEST_F(HallOfFameFunctions, EndlessReplyEndsTheSendWithItsCode) {
  LocalHttpServer server;
  // The timeout of 600 s makes sure the send ends on the code line read and not on a timeout.
  server.Flood(200, "hall\nCODE=1&URL=http://hall/login\n");
  EXPECT_EQ(run("hge.hall_of_fame_data_init_login('me', 'secret', 'g1', 'x')"), "");
  EXPECT_EQ(run("hge.set_time_out_for_server(600)"), "");
  EXPECT_EQ(run("hge.async_send_data_to_server('" + server.Host() + "', 'post')"), "");
  EXPECT_EQ(PollUntilDone(), "NEEDAUTHENTICATION http://hall/login");
  // Waits up to 5 s (500 × 10 ms) for the server to see its stream cut off.
  for (int i = 0; i < 500 && !server.FloodCutShort(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(server.FloodCutShort());
}

TEST_F(HallOfFameFunctions, MissingTableFailsTheSendAsInvalidData) {
  LocalHttpServer server;
  // With an empty table the send ends as INVALIDDATA with no URL and never connects.
  engine.SetIni("hall_of_fame", "substitution_table", "");
  EXPECT_EQ(run("hge.async_send_data_to_server('" + server.Host() + "', '/post')"), "");
  EXPECT_EQ(PollUntilDone(), "INVALIDDATA ");
  EXPECT_EQ(server.Connections(), 0);
}

// Without libcurl every send ends as a connection that failed, and the log
// says once what is missing.
TEST_F(HallOfFameFunctions, AMissingLibcurlIsLoggedOnceAndTheSendsEndAsNoConnection) {
  // The post function always reports the same problem, so no connection is attempted.
  TrophySender sender([](const std::string&, const std::string&, const std::string&, float,
                         const std::atomic<bool>&, const HttpBodyReader&) {
    HttpPostResult result;
    result.problem = "no libcurl (libcurl.so.4: cannot open shared object file)";
    return result;
  });
  const ScopedProgramServices installed;
  GetProgramServices().trophies = &sender;
  engine.log.clear();
  // Two sends, each polled twice: the finished answer stays the same when asked again, and the log
  // gets a single line over both sends.
  for (int send = 0; send < 2; ++send) {
    EXPECT_EQ(run("hge.async_send_data_to_server('127.0.0.1:1', 'post')"), "");
    EXPECT_EQ(PollUntilDone(), "NOCONNECTION ");
    EXPECT_EQ(PollUntilDone(), "NOCONNECTION ");
  }
  EXPECT_EQ(engine.log,
            std::vector<std::string>{"hall of fame: nothing can be sent: no libcurl "
                                     "(libcurl.so.4: cannot open shared object file)"});
}

// A send whose thread cannot start is done at once as a system error, the
// log naming the thread, and the script goes on; when a thread can start
// again, the next send goes out.
TEST_F(HallOfFameFunctions, ASendWhoseThreadCannotStartEndsAsASystemError) {
  LocalHttpServer server;
  server.Reply(200, "hall\nCODE=0&URL=http://hall/ok");
  bool failing = true;
  // While failing is set, starting the thread throws. Otherwise the thread runs normally.
  TrophySender sender(HttpPost, [&failing](std::function<void()> run) {
    if (failing)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(run));
  });
  const ScopedProgramServices installed;
  GetProgramServices().trophies = &sender;
  engine.log.clear();
  const std::string send = "hge.async_send_data_to_server('" + server.Host() + "', 'post')";
  // `sent = true` after the call shows the script went on running.
  EXPECT_EQ(run(send + " sent = true"), "");
  EXPECT_EQ(eval("tostring(sent)"), "true");
  // The send is done at once, without waiting for a poll, as SYSTEMERROR with no URL.
  EXPECT_EQ(eval("(function() local d, c, u = hge.is_server_respond() "
                 "return tostring(d) .. ' ' .. c .. ' [' .. u .. ']' end)()"),
            "true SYSTEMERROR []");
  EXPECT_EQ(engine.log, std::vector<std::string>{"hall of fame: the sending thread could not "
                                                 "start (Resource temporarily unavailable)"});
  EXPECT_EQ(server.Connections(), 0);

  failing = false;
  // Once threads can start, the same call sends normally and the server gets exactly one request.
  EXPECT_EQ(run(send), "");
  EXPECT_EQ(PollUntilDone(), "SUCCESS http://hall/ok");
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HallOfFameFunctions, WithoutTheSenderScriptsGetAnError) {
  const ScopedProgramServices installed;
  // With no sender, both calls return an error: the poll one carries the usual location prefix,
  // and the send one names the trophy sender.
  GetProgramServices().trophies = nullptr;
  EXPECT_THAT(run("hge.is_server_respond()"), HasSubstr("src\\lua_support("));
  EXPECT_THAT(run("hge.async_send_data_to_server('h', 'p')"), HasSubstr("trophy sender"));
}

}  // namespace
