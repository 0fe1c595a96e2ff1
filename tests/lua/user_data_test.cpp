/*
 * Tests the static accessors of UserDataLuaTableWrapper against the g_user_data Lua table. Reads
 * coerce numbers and strings, while text reads of missing or boolean values crush. Writes go
 * through Lua, so a __newindex on the table applies and its errors surface. Each test gets a
 * Player whose listeners feed a Recorder, so a test can check which events a write raises and in
 * what order. The last test builds its own engine and script runtime with no player, to show that
 * writes still work there.
 */
#include <gmock/gmock.h>

#include <memory>

#include "lua_fixture.h"
#include "core/player.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "script/script_runtime.h"

namespace {

// Keeps each event as "name:sender" in arrival order, so a test can compare the whole sequence at
// once; the expected strings show a money event carrying the added amount as its sender.
struct Recorder : IEventListener {
  std::vector<std::string> seen;
  void OnEvent(const Event& e) override { seen.push_back(e.GetName() + ":" + e.GetSender()); }
};

class UserDataTest : public LuaTest {
 protected:
  // The player is made after the base setup, and only the two event names the tests look at are
  // subscribed, so other events the player raises never reach the recorder.
  void SetUp() override {
    LuaTest::SetUp();
    m_player = std::make_unique<Player>(&m_engine, 0, "Davor", "", 0);
    m_player->AddListener("CHANGE_USER_PROPERTY", &m_recorder);
    m_player->AddListener("USER_ADD_MONEY", &m_recorder);
  }
  // Checks that the stack is balanced before the player goes, so a value a call left pushed fails
  // the test that leaked it.
  void TearDown() override {
    EXPECT_EQ(lua_gettop(L), 0);
    m_player.reset();
    LuaTest::TearDown();
  }
  std::unique_ptr<Player> m_player;
  Recorder m_recorder;
};

using U = UserDataLuaTableWrapper;

}  // namespace

// A float read as int truncates (2.75 gives 2), a numeric string reads as a number, a missing key
// reads as 0 and a boolean as 0.0; GetString on a missing or boolean value crushes instead of
// returning an empty string.
TEST_F(UserDataTest, Reads) {
  Run("g_user_data.ratio = 2.75 g_user_data.count = '12' g_user_data.flag = true");
  EXPECT_FLOAT_EQ(U::GetFloat("ratio"), 2.75f);
  EXPECT_EQ(U::GetInt("ratio"), 2);
  EXPECT_EQ(U::GetInt("count"), 12);
  EXPECT_EQ(U::GetInt("missing"), 0);
  EXPECT_FLOAT_EQ(U::GetFloat("flag"), 0.0f);
  EXPECT_EQ(U::GetString("name"), "Davor");
  EXPECT_EQ(U::GetString("money"), "100");
  EXPECT_EQ(CrushText([] { U::GetString("missing"); }), "Nil value occure");
  EXPECT_EQ(CrushText([] { U::GetString("flag"); }), "Nil value occure");
}

// Setting money to 150 with 50 added grows money_total by those 50, from 1000 to 1050, and the
// events come in the order money, money_total, then USER_ADD_MONEY with 50.
TEST_F(UserDataTest, AddingMoneyRaisesThreeEventsInOrder) {
  U::Set("money", 150, 50);
  EXPECT_EQ(U::GetInt("money"), 150);
  EXPECT_EQ(U::GetInt("money_total"), 1050);
  EXPECT_EQ(m_recorder.seen, (std::vector<std::string>{"CHANGE_USER_PROPERTY:money",
                                                       "CHANGE_USER_PROPERTY:money_total",
                                                       "USER_ADD_MONEY:50"}));
}

// A zero or negative amount leaves money_total at 1000 and raises only the property event;
// coins_founded with an amount raises one event too, and an empty string is stored as it is.
TEST_F(UserDataTest, OtherWritesRaiseOneEvent) {
  U::Set("money", 90, 0);
  U::Set("money", 80, -10);
  U::Set("coins_founded", 3, 5);
  U::Set("game_mode", std::string(""));
  EXPECT_EQ(U::GetInt("money_total"), 1000);
  EXPECT_EQ(U::GetInt("coins_founded"), 3);
  EXPECT_EQ(U::GetString("game_mode"), "");
  EXPECT_EQ(m_recorder.seen, (std::vector<std::string>{
                                 "CHANGE_USER_PROPERTY:money", "CHANGE_USER_PROPERTY:money",
                                 "CHANGE_USER_PROPERTY:coins_founded",
                                 "CHANGE_USER_PROPERTY:game_mode"}));
}

// The text mixes quotes, long-bracket marks, a backslash, a newline and Lua code; getting the same
// bytes back shows it is stored as a value, not spliced into code that runs.
TEST_F(UserDataTest, TextIsStoredVerbatimNeverRun) {
  const std::string text = "a \"quoted\" ]] [[ 'b' \\ \n\" os.exit(1) --";
  U::Set("mouse_selection_id", text);
  EXPECT_EQ(U::GetString("mouse_selection_id"), text);
}

// The metatable appends '!' to stored values and throws for 'locked'; the thrown text comes back
// through CrushText, and the refused write raises no event.
TEST_F(UserDataTest, WritesHonourNewindexAndReportLuaErrors) {
  Run("setmetatable(g_user_data, { __newindex = function(t, k, v) "
      "if k == 'locked' then error('locked key', 0) end rawset(t, k, v .. '!') end })");
  U::Set("fresh", std::string("v"));
  EXPECT_EQ(U::GetString("fresh"), "v!");
  EXPECT_EQ(CrushText([] { U::Set("locked", std::string("v")); }), "locked key");
  EXPECT_EQ(m_recorder.seen, (std::vector<std::string>{"CHANGE_USER_PROPERTY:fresh"}));
}

// With g_user_data not a table, both reads crush with their own message, Set fails inside Lua when
// it indexes, and no event is raised.
TEST_F(UserDataTest, WithoutTheTable) {
  Run("g_user_data = 5");
  EXPECT_EQ(CrushText([] { U::GetInt("money"); }), "No USER_DATA_LUA_TABLE_NAME");
  EXPECT_EQ(CrushText([] { U::GetString("money"); }), "No USER_DATA_LUA_TABLE_NAME");
  EXPECT_THAT(CrushText([] { U::Set("money", 1, 0); }), ::testing::HasSubstr("attempt to index"));
  EXPECT_TRUE(m_recorder.seen.empty());
}

// With no Player, a write of 120 with 20 added still brings money_total to 1020; the engine is
// uninstalled at the end so later tests do not see it.
TEST(UserDataWithoutPlayer, WritesStillWork) {
  IniEngine engine;
  hgeInstall(&engine);
  engine.ini["lua/path_to_first_lua_file"] = TestScript("first.lua");
  ScriptRuntime script;
  script.Open();
  lua_settop(script.L(), 0);
  U::Set("money", 120, 20);
  EXPECT_EQ(U::GetInt("money_total"), 1020);
  script.Close();
  hgeInstall(nullptr);
}
