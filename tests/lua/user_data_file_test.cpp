// Save data read from disk runs with nothing around it and within limits;
// whatever a save holds, the read ends with the save's globals or a reason
// that names the file, and the state is as it was before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lua/user_data_file.h"
#include "lua_fixture.h"
#include "support/scratch_folder.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class UserDataFileTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    m_alloc = lua_getallocf(L, &m_allocData);
  }

  // Reads the save with the given text; "" when it was read, else the reason.
  std::string Read(const std::string& text, const UserDataFileLimits& limits) {
    const std::string path = m_folder.Write("save.tbl", text);
    // Garbage of an earlier case, freed during the read, would make room.
    lua_gc(L, LUA_GCCOLLECT, 0);
    std::string reason;
    const int top = lua_gettop(L);
    const bool read = ReadUserDataFile(L, path, &reason, limits);
    EXPECT_EQ(lua_gettop(L), top + (read ? 1 : 0));
    if (read) {
      EXPECT_TRUE(lua_istable(L, -1));
      lua_pop(L, 1);
      return "";
    }
    return reason;
  }

  // What a read leaves behind: nothing of its limits.
  void ExpectStateAsBefore() {
    void* data = nullptr;
    EXPECT_EQ(lua_getallocf(L, &data), m_alloc);
    EXPECT_EQ(data, m_allocData);
    EXPECT_EQ(lua_gethook(L), nullptr);
    EXPECT_EQ(lua_gethookmask(L), 0);
    Push("('ab'):rep(2) .. ('x'):upper()");
    EXPECT_STREQ(lua_tostring(L, -1), "ababX");
    lua_pop(L, 1);
    // More than the read's ceiling can be had again.
    Push("#string.rep('x', 2 * 1024 * 1024)");
    EXPECT_EQ(lua_tointeger(L, -1), 2 * 1024 * 1024);
    lua_pop(L, 1);
  }

  ScratchFolder m_folder;
  lua_Alloc m_alloc = nullptr;
  void* m_allocData = nullptr;
};

// Small limits, so that every case ends at once.
UserDataFileLimits SmallLimits() {
  UserDataFileLimits limits;
  limits.maxBytes = 4096;
  limits.maxMemory = 1 << 20;
  limits.maxSteps = 100000;
  limits.maxDepth = 3;
  return limits;
}

TEST_F(UserDataFileTest, EachSaveThatIsNoDataEndsWithItsReason) {
  const std::string path = m_folder.Path("save.tbl");
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"a loop", "while true do end", path + ": still running after 100000 steps"},
      {"a loop in a function",
       "local function f() return f() end g_user_data = { f() }",
       path + ": still running after 100000 steps"},
      {"a string repeated", "g_user_data = { s = ('x'):rep(2^30) }",
       path + ":1: attempt to call method 'rep' (a nil value)"},
      {"a pattern that backtracks", "x = ('a'):rep(30):find(('a*'):rep(30) .. 'b')",
       path + ":1: attempt to call method 'rep' (a nil value)"},
      {"a string doubled", "local s = 'x' for i = 1, 40 do s = s .. s end g_user_data = { s }",
       path + ": needs more than 1048576 bytes of memory"},
      {"many tables", "local t = {} for i = 1, 1e4 do t[i] = { 1, 2, 3, 4, 5, 6, 7, 8 } end",
       path + ": needs more than 1048576 bytes of memory"},
      {"a library", "g_user_data = { os.getenv('HOME') }",
       path + ":1: attempt to index global 'os' (a nil value)"},
      {"a syntax error", "g_user_data = { intro_seen = tr",
       path + ":1: '}' expected near '<eof>'"},
      {"too many bytes", "g_user_data = { s = \"" + std::string(5000, 'x') + "\" }",
       path + ": larger than 4096 bytes"},
      {"a function", "g_user_data = { intro_seen = true, f = function() end }",
       path + ": g_user_data.f is a function, no save data"},
      {"a table inside itself", "g_user_data = { a = { 1 } } g_user_data.a[2] = g_user_data",
       path + ": g_user_data.a[2] is g_user_data again, no save data"},
      {"a table in two places", "local t = { 1 } g_user_data = { t, t }",
       path + ": g_user_data[2] is g_user_data[1] again, no save data"},
      {"a table in two places, twice over", "local t = {} for i = 1, 2 do t = { t, t } end g_user_data = t",
       path + ": g_user_data[1][2] is g_user_data[1][1] again, no save data"},
      {"a table as a key", "g_user_data = { [{}] = 1 }",
       path + ": g_user_data has a table as a key, no save data"},
      {"tables too deep", "g_user_data = { { { { 1 } } } }",
       path + ": g_user_data[1][1][1] lies deeper than 3 tables, no save data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.text, SmallLimits()), c.reason);
    ExpectStateAsBefore();
  }
}

// Sixty levels of a table in two places would be 2^60 tables to walk: the
// walk meets each table once and stops at the first met again.
TEST_F(UserDataFileTest, ATableInTwoPlacesIsFoundAtOnceHoweverDeep) {
  std::string first = "g_user_data", again = "g_user_data";
  for (int i = 0; i < 59; ++i) first += "[1]", again += "[1]";
  first += "[1]";
  again += "[2]";
  EXPECT_EQ(Read("local t = {} for i = 1, 60 do t = { t, t } end g_user_data = t",
                 UserDataFileLimits()),
            m_folder.Path("save.tbl") + ": " + again + " is " + first + " again, no save data");
  ExpectStateAsBefore();
}

TEST_F(UserDataFileTest, PrecompiledAndMissingFilesAreNotRead) {
  Push("string.dump(function() g_user_data = {} end)");
  std::size_t size = 0;
  const char* code = lua_tolstring(L, -1, &size);
  const std::string bytes(code, size);
  lua_pop(L, 1);
  const std::string path = m_folder.Path("save.tbl");
  EXPECT_EQ(Read(bytes, SmallLimits()), path + ": precompiled code, no save data");

  std::string reason;
  const std::string missing = m_folder.Path("none.tbl");
  EXPECT_FALSE(ReadUserDataFile(L, missing, &reason));
  EXPECT_EQ(reason, missing + ": No such file or directory");
  ExpectStateAsBefore();
}

// The globals a save sets come back as they were written; a hook the
// scripts set stays theirs.
TEST_F(UserDataFileTest, ASaveComesBackAsItsGlobals) {
  Run("debug.sethook(function() end, '', 1000000)");
  const lua_Hook hook = lua_gethook(L);
  const std::string path = m_folder.Write(
      "save.tbl", "g_user_data = { intro_seen = true, [\"money\"] = 150, [2] = \"two\",\n"
                  "  loc_demo = { founded_coins = { coin_1 = \"\" } } }\nother = 'x'\n");
  std::string reason;
  ASSERT_TRUE(ReadUserDataFile(L, path, &reason, SmallLimits())) << reason;
  lua_setglobal(L, "saved");
  EXPECT_EQ(lua_gethook(L), hook);
  EXPECT_EQ(lua_gethookcount(L), 1000000);
  Push("saved.g_user_data.intro_seen == true and saved.g_user_data.money == 150 and "
       "saved.g_user_data[2] == 'two' and saved.g_user_data.loc_demo.founded_coins.coin_1 == '' "
       "and saved.other == 'x'");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  Run("debug.sethook()");
  ExpectStateAsBefore();
}

// The default limits take a save near the size limit, written as the demo
// writes its saves: a table per location, a record per line.
TEST_F(UserDataFileTest, TheDefaultLimitsTakeASaveNearItsSizeLimit) {
  std::string text = "g_user_data = {\n";
  const UserDataFileLimits limits;
  for (int screen = 0; text.size() < limits.maxBytes - 16384; ++screen) {
    text += "  [\"loc_" + std::to_string(screen) + "\"] = {\n    [\"founded_pieces\"] = {\n";
    for (int i = 0; i < 200; ++i)
      text += "      [\"piece_" + std::to_string(i) + "\"] = \"\",\n";
    text += "    },\n  },\n";
  }
  text += "}\n";
  ASSERT_LT(text.size(), limits.maxBytes);
  EXPECT_EQ(Read(text, limits), "");
  ExpectStateAsBefore();
}

// The scripts' side: require gives read, keep_damaged and report.
TEST_F(UserDataFileTest, TheModuleAnswersTheScripts) {
  const std::string good = m_folder.Write("good.tbl", "g_user_data = { n = 3 }\n");
  const std::string bad = m_folder.Write("bad.tbl", "g_user_data = {");
  Run("local file = require('user_data_file')\n"
      "local saved = file.read('" + good + "')\n"
      "n = saved.g_user_data.n\n"
      "none, reason = file.read('" + bad + "')\n"
      "kept = file.keep_damaged('" + bad + "')\n");
  Push("n == 3 and none == nil");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  Push("reason");
  EXPECT_EQ(std::string(lua_tostring(L, -1)), bad + ":1: unexpected symbol near '<eof>'");
  lua_pop(L, 1);
  Push("kept");
  EXPECT_EQ(std::string(lua_tostring(L, -1)), bad + ".damaged");
  lua_pop(L, 1);
  EXPECT_EQ(ReadFile(bad + ".damaged"), "g_user_data = {");
}

// The newest three damaged saves are kept; the same bytes are kept once.
TEST(UserDataFileKeep, TheNewestThreeDamagedSavesAreKept) {
  ScratchFolder folder;
  const std::string path = folder.Path("save.tbl");
  std::string reason;
  for (const char* text : {"one", "one", "two", "three", "three", "four"}) {
    folder.Write("save.tbl", text);
    EXPECT_EQ(KeepDamagedUserDataFile(path, &reason), path + ".damaged") << reason;
  }
  EXPECT_EQ(ReadFile(path + ".damaged"), "four");
  EXPECT_EQ(ReadFile(path + ".damaged.1"), "three");
  EXPECT_EQ(ReadFile(path + ".damaged.2"), "two");
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged.3"));
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged.tmp"));
  EXPECT_EQ(ReadFile(path), "four");

  const std::string missing = folder.Path("none.tbl");
  EXPECT_EQ(KeepDamagedUserDataFile(missing, &reason), "");
  EXPECT_EQ(reason, missing + ".damaged: No such file or directory");
}

class LogEngine : public IniEngine {
 public:
  std::vector<std::string> log;
  void System_LogText(const std::string& line) override { log.push_back(line); }
};

// A failed save during play goes to the log and the error box (stderr here)
// and the caller goes on.
TEST_F(UserDataFileTest, ASaveThatFailsDuringPlayIsReportedAndTheGameGoesOn) {
  LogEngine engine;
  hgeInstall(&engine);
  setenv("HARROWMERE_NO_ERROR_BOX", "1", 1);
  Run("function SaveUserData() error('can\\'t save user data: /x/save.tbl.tmp: Is a directory', 0) end");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveUserDataDuringPlay());
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string text =
      "error running function SaveUserData: can't save user data: /x/save.tbl.tmp: Is a directory";
  EXPECT_EQ(err, "Error: " + text + "\n");
  EXPECT_EQ(engine.log, std::vector<std::string>{text});
  EXPECT_EQ(lua_gettop(L), 0);

  Run("saves = 0 function SaveUserData() saves = saves + 1 end");
  EXPECT_TRUE(SaveUserDataDuringPlay());
  Push("saves");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);
  hgeInstall(&m_engine);
}

}  // namespace
