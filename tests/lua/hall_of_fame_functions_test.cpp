/*
 * Tests for the Lua bindings of the hall of fame: the server time-out, login data, trophies, the
 * asynchronous send with its polled result, and failures. SetUp puts the test substitution table
 * into the engine's ini, clears the shared hall-of-fame data and sets a 5 s time-out, so each test
 * starts the same. Sending tests use a LocalHttpServer and poll hge.is_server_respond every 5 ms
 * until a 5 s deadline. The global g_trophy_sender does the sending; one test swaps it out and
 * restores it.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "hall_of_fame_data.h"
#include "lua_fixture.h"
#include "password_digest.h"
#include "script/lua_functions_hall_of_fame.h"
#include "support/local_http_server.h"
#include "support/substitution_test_table.h"
#include "trophy_sender.h"

using ::testing::HasSubstr;

namespace {

// Hashes a password the same way the login call does, so tests can compare the stored value
// without knowing its form.
std::string Digest(const char* password) {
  std::string digest;
  DigestPassword(password, digest);
  return digest;
}

class HallOfFameFunctionsTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    m_engine.ini["hall_of_fame/substitution_table"] = TestTableHex();
    GetHallOfFameData().Clear();
    Run("hge.set_time_out_for_server(5)");
  }

  // The error text of calling Lua code, "" when it succeeds.
  std::string ErrorOf(const std::string& code) {
    // luaL_dostring leaves the error message on the stack, so it is copied and then popped to keep
    // the stack balanced.
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

TEST_F(HallOfFameFunctionsTest, NothingSentYet) {
  // Before any send the result reads as not done, code SUCCESS and an empty url.
  Run("done, code, url = hge.is_server_respond()");
  Push("tostring(done) .. ' ' .. code .. ' [' .. url .. ']'");
  EXPECT_STREQ(lua_tostring(L, -1), "false SUCCESS []");
}

TEST_F(HallOfFameFunctionsTest, TimeOutKeepsItsValueBelowOneSecond) {
  const struct {
    const char* argument;
    int expected;
  } cases[] = {{"7", 7}, {"0", 7}, {"-3", 7}, {"nil", 7}, {"2.6", 3}, {"1", 1}};
  for (const auto& c : cases) {
    Run(std::string("hge.set_time_out_for_server(") + c.argument + ")");
    EXPECT_EQ(GetServerTimeOut(), c.expected) << c.argument;
  }
}

TEST_F(HallOfFameFunctionsTest, LoginKeepsOnlyThePasswordDigest) {
  // Login and password may be equal. Only the password is replaced by its digest.
  Run("hge.hall_of_fame_data_init_login('same', 'same', 'game', 'extra')");
  const HallOfFameData& data = GetHallOfFameData();
  EXPECT_EQ(data.GetLogin(), "same");
  EXPECT_EQ(data.GetPass(), Digest("same"));
  EXPECT_EQ(data.GetGameId(), "game");
  EXPECT_EQ(data.GetExtra(), "extra");

  // A numeric login is stored as the text "1". The password is digested only up to its zero byte,
  // so 'ab\0cd' matches "ab".
  Run("hge.hall_of_fame_data_init_login(1, 'ab\\0cd', 'g', '')");
  EXPECT_EQ(data.GetLogin(), "1");
  EXPECT_EQ(data.GetPass(), Digest("ab"));

  // A nil game id gives an error naming the function, and a missing fourth argument gives the "Nil
  // value occure" text.
  EXPECT_THAT(ErrorOf("hge.hall_of_fame_data_init_login('a', 'b', nil, 'd')"),
              HasSubstr("hall_of_fame_data_init_login("));
  EXPECT_THAT(ErrorOf("hge.hall_of_fame_data_init_login('a', 'b', 'c')"), HasSubstr("Nil value occure"));
  Run("hge.hall_of_fame_data_clear()");
  EXPECT_EQ(data.GetLogin(), "");
  EXPECT_EQ(data.GetPass(), "");
}

TEST_F(HallOfFameFunctionsTest, TrophyCostIsChecked) {
  // An empty cost and the number 12 are accepted. Only the text 'abc' is refused as non-numeric.
  Run("hge.hall_of_fame_data_add_trophy('a', 'b', 'c', 'd', '', 'f')");
  Run("hge.hall_of_fame_data_add_trophy('a', 'b', 'c', 'd', 12, 'f')");
  EXPECT_EQ(ErrorOf("hge.hall_of_fame_data_add_trophy('a', 'b', 'c', 'd', 'abc', 'f')"),
            "The \"cost\" parameter must have a numeric format.");
  EXPECT_THAT(ErrorOf("hge.hall_of_fame_data_add_trophy('a', 'b', 'c', 'd', '1')"),
              HasSubstr("hall_of_fame_data_add_trophy("));
  ASSERT_EQ(GetHallOfFameData().GetTrophies().size(), 2u);
  // The sixth argument is missing, so only two trophies are stored. The fifth field holds the
  // cost, the number 12 stored as the text "12".
  EXPECT_EQ(GetHallOfFameData().GetTrophies()[1][4], "12");
}

TEST_F(HallOfFameFunctionsTest, ScriptSendsAndPollsUntilDone) {
  LocalHttpServer server;
  // The expected result pairs the reply's CODE=2 with WRONGPASSWORD and passes its URL through.
  server.Reply(200, "hall\nCODE=2&URL=http://hall/retry");
  Run("hge.hall_of_fame_data_init_login('me', 'secret', 'g1', 'x')");
  Run("hge.hall_of_fame_data_add_trophy('gold', '', '', '', '5', '')");
  Run("hge.set_time_out_for_server(2)");
  Run("hge.async_send_data_to_server('" + server.Host() + "', 'post')");
  // Changes after the start reach only the next send.
  Run("hge.hall_of_fame_data_clear()");

  std::string result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    Run("done, code, url = hge.is_server_respond()");
    // Yields "" until done, then the code and url, which ends the loop.
    Push("done and (code .. ' ' .. url) or ''");
    result = lua_tostring(L, -1);
    lua_pop(L, 1);
    if (!result.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(result, "WRONGPASSWORD http://hall/retry");

  const std::vector<LocalHttpServer::Request> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "POST /post HTTP/1.1");
  // Only non-empty trophy fields appear, as param0 and param4, and the path 'post' is sent as
  // /post.
  EXPECT_EQ(Unscramble(requests[0].body),
            "<DATA><GAME id=\"g1\"/><USER login=\"me\" pass=\"" + Digest("secret") +
                "\" /><TROPHY param0=\"gold\" param4=\"5\"/></DATA>");
}

TEST_F(HallOfFameFunctionsTest, MissingTableFailsTheSendAsInvalidData) {
  LocalHttpServer server;
  // Without the table the send ends as INVALIDDATA and never connects to the server.
  m_engine.ini.erase("hall_of_fame/substitution_table");
  Run("hge.async_send_data_to_server('" + server.Host() + "', '/post')");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits on the sender's own state rather than the Lua poll, giving up after 5 s.
  while (g_trophy_sender->GetState() != TrophySender::kDone &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Run("done, code, url = hge.is_server_respond()");
  Push("tostring(done) .. ' ' .. code");
  EXPECT_STREQ(lua_tostring(L, -1), "true INVALIDDATA");
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HallOfFameFunctionsTest, WithoutTheSenderScriptsGetAnError) {
  TrophySender* sender = g_trophy_sender;
  g_trophy_sender = nullptr;
  EXPECT_THAT(ErrorOf("hge.is_server_respond()"), HasSubstr("src\\lua_support("));
  EXPECT_THAT(ErrorOf("hge.async_send_data_to_server('h', 'p')"), HasSubstr("trophy sender"));
  // EXPECT failures do not stop the test, so the sender is always put back for later tests.
  g_trophy_sender = sender;
}

}  // namespace
