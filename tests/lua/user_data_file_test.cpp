// Save data read from disk is read as data, never run, within limits;
// whatever a save holds, the read ends with the save's globals or a reason
// that names the file, and the state is as it was before.
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lua/user_data_check.h"
#include "lua/user_data_file.h"
#include "lua_fixture.h"
#include "support/sanitizer_build.h"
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

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Small limits, so that every case ends at once.
UserDataFileLimits SmallLimits() {
  UserDataFileLimits limits;
  limits.maxBytes = 4096;
  limits.maxMemory = 1 << 20;
  limits.maxDepth = 3;
  return limits;
}

// What ran as Lua before is no data now: each form of code is refused where
// it stands, with its line; so is a save cut short, a table too deep, or one
// too large.
TEST_F(UserDataFileTest, EachSaveThatIsNoDataEndsWithItsReason) {
  const std::string path = m_folder.Path("save.tbl");
  const std::string notData = path + ": not save data: ";
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"a loop", "g_user_data = { intro_seen = true }\nwhile true do end",
       notData + "`while` at line 2"},
      {"a local function", "local function f() return f() end g_user_data = { f() }",
       notData + "`local` at line 1"},
      {"a method call", "g_user_data = {\n  s = ('x'):rep(2^30) }", notData + "`(` at line 2"},
      {"a loop that builds strings",
       "g_user_data = {}\n\nfor i = 1, 40 do g_user_data[i] = 'x' .. i end",
       notData + "`for` at line 3"},
      {"a library", "g_user_data = { os.getenv('HOME') }", notData + "`os` at line 1"},
      {"a global read", "g_user_data = { intro_seen = tr", notData + "`tr` at line 1"},
      {"cut short", "g_user_data = { intro_seen = true,\n", notData + "the end of the text at line 2"},
      {"a function", "g_user_data = { intro_seen = true, f = function() end }",
       notData + "`function` at line 1"},
      {"a folded sum as a key", "g_user_data = {\n  [1 + 2] = true }", notData + "`+` at line 2"},
      {"a concatenation", "g_user_data = { s = \"a\" .. \"b\" }", notData + "`..` at line 1"},
      {"a field set after", "g_user_data = { a = { 1 } } g_user_data.a[2] = g_user_data",
       notData + "`.` at line 1"},
      {"two names set at once", "a, b = 1, 2", notData + "`,` at line 1"},
      {"a return", "return { 1 }", notData + "`return` at line 1"},
      {"nil as a value", "g_user_data = { a = nil }", notData + "`nil` at line 1"},
      {"a table as a key", "g_user_data = { [{}] = 1 }", notData + "`{` at line 1"},
      {"NaN as a key", "g_user_data = {\n\n [0/0] = 1 }", notData + "`0/0` as a key at line 3"},
      {"inf as a key", "g_user_data = { [inf] = 1 }", notData + "`inf` at line 1"},
      {"a minus on a name", "g_user_data = { a = -inf }", notData + "`inf` at line 1"},
      {"two minuses", "g_user_data = { a = - -1 }", notData + "`-` at line 1"},
      {"a division by a number", "g_user_data = { a = 1/2 }", notData + "`2` at line 1"},
      {"a malformed number", "g_user_data = { a = 3x }", notData + "`3x` at line 1"},
      {"a number with two points", "g_user_data = { a = 1.2.3 }", notData + "`1.2.3` at line 1"},
      {"an unfinished string", "g_user_data = { a = \"abc\n\" }",
       notData + "an unfinished string at line 1"},
      {"an escape too large", "g_user_data = { a = \"\\256\" }", notData + "`\\256` at line 1"},
      {"an unfinished long string", "g_user_data = {\n a = [==[ abc ]=] }",
       notData + "an unfinished long string at line 2"},
      {"an unfinished long comment", "--[[ g_user_data = {}", notData + "an unfinished long comment at line 1"},
      {"[[ inside [[...]]", "g_user_data = { a = [[ [[ ]] }", notData + "`[[` at line 1"},
      {"a bad long bracket", "g_user_data = { a = [=x }", notData + "`[=` at line 1"},
      {"a shebang line", "#!/bin/lua\ng_user_data = {}", notData + "`#` at line 1"},
      {"an empty statement", "g_user_data = {};;", notData + "`;` at line 1"},
      {"a control byte", "g_user_data = { \x01 }", notData + "`\\1` at line 1"},
      {"a long name", "g_user_data = { " + std::string(60, 'n') + " }",
       notData + "`" + std::string(40, 'n') + "...` at line 1"},
      {"lines that end in CR LF and CR", "a = 1\r\nb = 2\rc = 3\n\rd = + 4",
       notData + "`+` at line 4"},
      {"too many bytes", "g_user_data = { s = \"" + std::string(5000, 'x') + "\" }",
       path + ": larger than 4096 bytes"},
      {"tables too deep", "g_user_data = { { { { 1 } } } }",
       path + ": g_user_data[1][1][1] lies deeper than 3 tables, no save data"},
      // A message shows the start of a long key, however often it stands.
      {"a long key on every level",
       "g_user_data = { [\"" + std::string(1000, 'K') + "\"] = { [\"" + std::string(1000, 'K') +
           "\"] = { [\"" + std::string(1000, 'K') + "\"] = {} } } }",
       path + ": g_user_data" + Repeated("." + std::string(40, 'K') + "...", 3) +
           " lies deeper than 3 tables, no save data"},
      {"an escaped key on the way down", "g_user_data = { [\"a\\tb\"] = { [true] = { [2.5] = {} } } }",
       path + ": g_user_data.a\tb[true][2.5] lies deeper than 3 tables, no save data"},
      {"many tables", "g_user_data = {" + Repeated("{},", 1300) + "}",
       path + ": needs more than 100000 bytes of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataFileLimits limits = SmallLimits();
    if (std::string(c.name) == "many tables") limits.maxMemory = 100000;
    EXPECT_EQ(Read(c.text, limits), c.reason);
    ExpectStateAsBefore();
  }
}

// Sixty levels of a table in two places would be 2^60 tables to walk: the
// walk of the writer's check meets each table once and stops at the first
// met again.
TEST_F(UserDataFileTest, ATableInTwoPlacesIsFoundAtOnceHoweverDeep) {
  std::string first = "g_user_data", again = "g_user_data";
  for (int i = 0; i < 59; ++i) first += "[1]", again += "[1]";
  first += "[1]";
  again += "[2]";
  Run("local t = {} for i = 1, 60 do t = { t, t } end check_globals = { g_user_data = t }");
  lua_getglobal(L, "check_globals");
  std::string problem;
  EXPECT_FALSE(CheckUserData(L, -1, 100, &problem));
  EXPECT_EQ(problem, again + " is " + first + " again");
  lua_pop(L, 1);
  Run("check_globals = nil");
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
  // Within what the reader takes of a save's text: the limit less the room
  // the scripts keep to add to it.
  for (int screen = 0; text.size() < UserDataReadTextLimit(limits) - 16384; ++screen) {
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

// The process's peak resident memory in KiB since the count was last set
// back to what it holds (false when the kernel would not).
bool SetBackPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A save of the intro seen and one long key over many entries.
std::string LongKeySave(std::size_t keyBytes, std::size_t entries, const std::string& item) {
  std::string text =
      "g_user_data = { intro_seen = true, [\"" + std::string(keyBytes, 'K') + "\"] = {";
  for (std::size_t i = 0; i < entries; ++i) text += item;
  return text + "} }\n";
}

// A key as long as a save may hold, over as many entries as fit: the check
// meets each entry once and makes no path but the one it reports, and the
// text written back copies the key once, so such a save is read, or refused
// as the writer would refuse it, within the read's memory limit and a few
// copies of the file (a path made for every entry took gigabytes, and
// minutes to hours).
TEST_F(UserDataFileTest, ASaveWithAVeryLongKeyIsReadOrRefusedWithinTheReadsMemory) {
  const std::string path = m_folder.Path("save.tbl");
  const UserDataFileLimits limits;
  const struct {
    const char* name;
    std::string text;
    int entries;         // under the long key, when read
    std::string reason;  // "" when read
  } cases[] = {
      {"a key of 100 KB over 20,000 tables", LongKeySave(100000, 20000, "{},"), 20000, ""},
      {"a key of 1 MB over 5,000 tables", LongKeySave(1000000, 5000, "{},"), 5000, ""},
      {"a key of 2 MiB over a million numbers",
       LongKeySave(2 << 20, ((4 << 20) - (2 << 20) - 200) / 2, "1,"), 0,
       path + ": can't be written back with room to add to it: larger than 4128768 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.text.size(), limits.maxBytes);
    m_folder.Write("save.tbl", c.text);
    lua_gc(L, LUA_GCCOLLECT, 0);
    [[maybe_unused]] const bool setBack = SetBackPeakMemory();
    const long before = PeakMemoryKiB();
    std::string reason;
    const bool read = ReadUserDataFile(L, path, &reason, limits);
    [[maybe_unused]] const long grown = PeakMemoryKiB() - before;
    EXPECT_EQ(read ? "" : reason, c.reason);
    // The sanitizers keep freed memory back and shadow memory of their own.
#if !defined(HARROWMERE_ADDRESS_SANITIZER) && !defined(HARROWMERE_THREAD_SANITIZER)
    EXPECT_TRUE(setBack);
    EXPECT_GT(before, 0);
    EXPECT_LT(grown, static_cast<long>(limits.maxMemory + 4 * limits.maxBytes) / 1024) << "KiB";
#endif
    if (!read) continue;
    lua_setglobal(L, "saved");
    Push("(function() for key, list in pairs(saved.g_user_data) do "
         "if key ~= 'intro_seen' then return #list end end end)()");
    EXPECT_EQ(lua_tointeger(L, -1), c.entries);
    lua_pop(L, 1);
    Run("saved = nil");
  }
  ExpectStateAsBefore();
}

// What the writer could not write back is refused as it is read, with the
// writer's reason: else every save of the run would fail, the close of the
// window too, and all that was played since the start would be lost. The
// writer's text of a terse list takes twice its bytes.
TEST_F(UserDataFileTest, ASaveTheWriterCouldNotWriteBackIsRefusedAsItIsRead) {
  const std::string path = m_folder.Path("save.tbl");
  const std::string terse = "g_user_data={" + Repeated("\"x\",", 900) + "}";
  ASSERT_LT(terse.size(), SmallLimits().maxBytes);
  EXPECT_EQ(Read(terse, SmallLimits()),
            path + ": can't be written back with room to add to it: larger than 4032 bytes");
  ExpectStateAsBefore();
}

// A save the reader takes is one the writer writes back: half a million
// numbers in a list (1 MB) are written as a list, where a key for each took
// 8.9 MB, beyond the limit, and read back as they were.
TEST_F(UserDataFileTest, ALongListIsWrittenBackAsAListAndReadAgainAsItWas) {
  std::string text = "g_user_data = { intro_seen = true, progress_mark = 5, big = {";
  for (int i = 0; i < 500000; ++i) text += "1,";
  const std::string path = m_folder.Write("save.tbl", text + "} }");
  std::string reason;
  ASSERT_TRUE(ReadUserDataFile(L, path, &reason)) << reason;
  const std::string again = m_folder.Path("again.tbl");
  EXPECT_TRUE(WriteUserDataFile(L, -1, again, &reason)) << reason;
  ASSERT_TRUE(ReadUserDataFile(L, again, &reason)) << reason;
  std::string differs;
  EXPECT_TRUE(SameUserData(L, -2, -1, &differs)) << differs;
  lua_getfield(L, -1, "g_user_data");
  lua_getfield(L, -1, "big");
  EXPECT_EQ(lua_objlen(L, -1), 500000u);
  lua_pop(L, 4);
  const std::string written = ReadFile(again);
  EXPECT_LE(written.size(), UserDataFileLimits().maxBytes);
  const std::string start = "g_user_data = {\n  [\"big\"] = {\n    1,\n    1,\n";
  EXPECT_EQ(written.substr(0, start.size()), start);
  ExpectStateAsBefore();
}

// 262,144 distinct constants in a save of less than 4 MiB, beyond what Lua's
// parser takes in a chunk ("constant table overflow"): read, for no parser
// reads it.
std::string ManyConstants() {
  std::string text = "g_user_data = {\n";
  for (int i = 1; i <= 131072; ++i)
    text += "  [" + std::to_string(i) + "] = " + std::to_string(131072 + i) + ",\n";
  return text + "}\n";
}

TEST_F(UserDataFileTest, ASaveBeyondLuasParserLimitsIsRead) {
  const std::string text = ManyConstants();
  ASSERT_LT(text.size(), UserDataFileLimits().maxBytes);
  EXPECT_EQ(Read(text, UserDataFileLimits()), "");
  ExpectStateAsBefore();
}

// A UTF-8 byte-order mark, as an editor may write it, is no part of the save.
TEST_F(UserDataFileTest, ASaveWithAByteOrderMarkIsRead) {
  const std::string path =
      m_folder.Write("save.tbl", "\xEF\xBB\xBFg_user_data = { intro_seen = true }\n");
  std::string reason;
  ASSERT_TRUE(ReadUserDataFile(L, path, &reason)) << reason;
  lua_getfield(L, -1, "g_user_data");
  lua_getfield(L, -1, "intro_seen");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 3);
}

// -0 in a chunk of its own: a chunk keeps 0 and -0 as one constant.
const char kNegativeZero[] = "neg_zero = -0";

const char kSame[] = R"(
zero, inf, neg_inf = 0, 1/0, -1/0
function has_neg_zero_key(t)
  for k in pairs(t) do if k == 0 and 1 / k < 0 then return true end end
  return false
end
-- The same data, signs of zeros and infinities too, but a -0 may come back
-- as 0.
function same(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) == "number" then
    if a ~= a then return b ~= b end
    if a == 0 and b == 0 then return 1 / a < 0 or 1 / b > 0 end
    return a == b
  end
  if type(a) ~= "table" then return a == b end
  for k, v in pairs(a) do if not same(v, rawget(b, k)) then return false end end
  for k in pairs(b) do if rawget(a, k) == nil then return false end end
  return not has_neg_zero_key(b) or has_neg_zero_key(a)
end
every_byte = {}
for i = 0, 255 do every_byte[#every_byte + 1] = string.char(i) end
every_byte = table.concat(every_byte)
function nested(depth)
  local root = {}
  local t = root
  for i = 2, depth do t.x = {} t = t.x end
  return root
end
)";

// Whatever the scripts keep comes back as it was: the values no numeral
// gives, with their signs wherever a -0 stands (a chunk keeps 0 and -0 as
// one constant: a -0 written before a 1/0 turned it into -1/0, and a 0 into
// -0), numbers beyond 10^14 and at the last digit, every byte of text, and
// tables as deep as a save may hold. A -0 is written as 0.
TEST_F(UserDataFileTest, WhatIsWrittenIsReadBackAsItWas) {
  Run(kNegativeZero);
  Run(kSame);
  const struct {
    const char* name;
    const char* data;
  } cases[] = {
      {"not a number", "{ ratio = 0/0, list = { 0/0 } }"},
      {"infinity as a value", "{ up = 1/0, down = -1/0 }"},
      {"infinity as a key", "{ [1/0] = 'up', [-1/0] = 'down' }"},
      {"-0 before 1/0", "{ a = neg_zero, b = inf }"},
      {"-0 before -1/0", "{ a = neg_zero, b = neg_inf }"},
      {"-0 before 0", "{ a = neg_zero, b = zero }"},
      {"0 before -0", "{ a = zero, b = neg_zero }"},
      {"-0 and infinities in a list", "{ neg_zero, inf, zero, neg_inf }"},
      {"-0 and infinities in tables of their own", "{ t = { neg_zero }, u = { inf, zero } }"},
      {"key -0 before key 1/0", "{ [neg_zero] = 1, [inf] = 2 }"},
      {"key -1/0 before key -0", "{ [neg_inf] = 1, [neg_zero] = 2 }"},
      {"value -0 before key 0", "{ a = neg_zero, b = { [zero] = 1 } }"},
      {"key 0 before value 1/0", "{ [zero] = neg_zero, x = inf }"},
      {"big and exact numbers",
       "{ 2^53, 2^53 + 2, -2^63, 123456789012345678, 1e300, 5e-324, 0.1, 1/3, -2.5 }"},
      {"every byte of text", "{ text = every_byte, [every_byte] = 'key', ['a\"b\\n\\0c'] = '\\\\' }"},
      {"booleans as keys and values", "{ [true] = false, [false] = true, [1] = true }"},
      {"empty tables", "{ a = {}, b = { c = {} } }"},
      {"lists beside keys",
       "{ 'a', 'b', [4] = 'd', [1.5] = 'x', [0] = 'z', [-1] = 'm', t = { 1, 2, { 3 } } }"},
      {"tables as deep as a save may hold", "nested(100)"},
  };
  const std::string path = m_folder.Path("save.tbl");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(std::string("globals = { g_user_data = ") + c.data + " }");
    lua_getglobal(L, "globals");
    std::string reason;
    EXPECT_TRUE(WriteUserDataFile(L, -1, path, &reason)) << reason;
    lua_pop(L, 1);
    ASSERT_TRUE(ReadUserDataFile(L, path, &reason)) << reason << "\n" << ReadFile(path);
    lua_setglobal(L, "back");
    Push("same(globals, back)");
    EXPECT_TRUE(lua_toboolean(L, -1)) << ReadFile(path);
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), 0);
  }
  Run("globals = { g_user_data = { a = neg_zero, b = inf } }");
  lua_getglobal(L, "globals");
  std::string reason;
  EXPECT_TRUE(WriteUserDataFile(L, -1, path, &reason)) << reason;
  lua_pop(L, 1);
  EXPECT_EQ(ReadFile(path), "g_user_data = {\n  [\"a\"] = 0,\n  [\"b\"] = 1/0,\n}\n");
  // The values of 1, 2, 3, ... stand as a list among the other keys.
  Run("globals = { g_user_data = { 'a', 'b', [4] = 'd', [1.5] = 'x', [0] = 'z', [true] = 1 } }");
  lua_getglobal(L, "globals");
  EXPECT_TRUE(WriteUserDataFile(L, -1, path, &reason)) << reason;
  lua_pop(L, 1);
  EXPECT_EQ(ReadFile(path),
            "g_user_data = {\n  [0] = \"z\",\n  \"a\",\n  [1.5] = \"x\",\n  \"b\",\n"
            "  [4] = \"d\",\n  [true] = 1,\n}\n");
  ExpectStateAsBefore();
}

// What the writer checks before it replaces a save: the data read back is
// the data written, up to a -0 that came back as 0; else the first place
// that differs.
TEST_F(UserDataFileTest, ReadBackDataIsComparedWithTheSignsOfItsNumbers) {
  Run(kNegativeZero);
  Run(kSame);
  const struct {
    const char* written;
    const char* read;
    const char* differs;  // "" when they are the same
  } cases[] = {
      {"{ g = { b = inf } }", "{ g = { b = neg_inf } }", "g.b"},
      {"{ g = { zero } }", "{ g = { neg_zero } }", "g[1]"},
      {"{ g = { neg_zero } }", "{ g = { zero } }", ""},
      {"{ g = { neg_zero } }", "{ g = { neg_zero } }", ""},
      {"{ g = { 0/0, 1/3 } }", "{ g = { 0/0, 1/3 } }", ""},
      {"{ g = { 0/0 } }", "{ g = { 0 } }", "g[1]"},
      {"{ g = { a = 1 } }", "{ g = {} }", "g.a"},
      {"{ g = {} }", "{ g = { [inf] = 1 } }", "g[inf]"},
      {"{ g = { [inf] = 1 } }", "{ g = { [neg_inf] = 1 } }", "g[inf]"},
      {"{ g = { [zero] = 1 } }", "{ g = { [neg_zero] = 1 } }", "g[-0]"},
      {"{ g = { [neg_zero] = 1 } }", "{ g = { [zero] = 1 } }", ""},
      {"{ g = '1' }", "{ g = 1 }", "g"},
      {"{ g = { t = { 'a', true } } }", "{ g = { t = { 'a', false } } }", "g.t[2]"},
      {"{ g = { t = { 'a' } } }", "{ g = { t = 'a' } }", "g.t"},
      {"{}", "{ h = true }", "h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.written) + " / " + c.read);
    Push(c.written);
    Push(c.read);
    std::string differs;
    EXPECT_EQ(SameUserData(L, -2, -1, &differs), *c.differs == '\0');
    EXPECT_EQ(differs, c.differs);
    lua_pop(L, 2);
    EXPECT_EQ(lua_gettop(L), 0);
  }
}

// What the reader would refuse is refused when it is written, with the path
// and the reason, and the save written before stays.
TEST_F(UserDataFileTest, WhatTheReaderWouldRefuseIsNotWritten) {
  Run(kSame);
  const std::string path = m_folder.Path("save.tbl");
  std::string deepest = "g_user_data";
  for (int i = 0; i < 100; ++i) deepest += ".x";
  const struct {
    const char* name;
    const char* globals;
    std::string reason;
  } cases[] = {
      {"a table too deep", "{ g_user_data = nested(101) }",
       path + ": " + deepest + " lies deeper than 100 tables"},
      {"4 MiB of text", "{ g_user_data = { s = string.rep('x', 4 * 1024 * 1024) } }",
       path + ": larger than 4194304 bytes"},
      {"a function", "{ g_user_data = { f = print } }", path + ": g_user_data.f is a function"},
      {"a table in two places", "(function() local s = {} return { g_user_data = { s, s } } end)()",
       path + ": g_user_data[2] is g_user_data[1] again"},
      {"a table inside itself",
       "(function() local t = {} t.me = t return { g_user_data = t } end)()",
       path + ": g_user_data.me is g_user_data again"},
      {"a name no save can set", "{ ['not a name'] = 1 }",
       path + ": \"not a name\" is no name a save can set"},
  };
  const std::string previous = "g_user_data = { intro_seen = true }\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_folder.Write("save.tbl", previous);
    Run(std::string("globals = ") + c.globals);
    lua_getglobal(L, "globals");
    std::string reason;
    EXPECT_FALSE(WriteUserDataFile(L, -1, path, &reason));
    EXPECT_EQ(reason, c.reason);
    lua_pop(L, 1);
    Run("globals = nil");
    EXPECT_EQ(ReadFile(path), previous);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(lua_gettop(L), 0);
  }
  ExpectStateAsBefore();
}

// The scripts' side: require gives read, write, keep_damaged and report.
TEST_F(UserDataFileTest, TheModuleAnswersTheScripts) {
  const std::string good = m_folder.Write("good.tbl", "g_user_data = { n = 3 }\n");
  const std::string bad = m_folder.Write("bad.tbl", "g_user_data = {");
  const std::string written = m_folder.Path("written.tbl");
  Run("local file = require('user_data_file')\n"
      "local saved = file.read('" + good + "')\n"
      "n = saved.g_user_data.n\n"
      "none, reason = file.read('" + bad + "')\n"
      "kept = file.keep_damaged('" + bad + "')\n"
      "wrote = file.write('" + written + "', { g_user_data = { n = 4, s = 'x' } })\n"
      "unwritten, why = file.write('" + written + "', { g_user_data = { f = print } })\n");
  Push("n == 3 and none == nil");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  Push("reason");
  EXPECT_EQ(std::string(lua_tostring(L, -1)), bad + ": not save data: the end of the text at line 1");
  lua_pop(L, 1);
  Push("kept");
  EXPECT_EQ(std::string(lua_tostring(L, -1)), bad + ".damaged");
  lua_pop(L, 1);
  EXPECT_EQ(ReadFile(bad + ".damaged"), "g_user_data = {");
  EXPECT_FALSE(std::filesystem::exists(bad));
  Push("wrote == true and unwritten == nil");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  Push("why");
  EXPECT_EQ(std::string(lua_tostring(L, -1)), written + ": g_user_data.f is a function");
  lua_pop(L, 1);
  EXPECT_EQ(ReadFile(written), "g_user_data = {\n  [\"n\"] = 4,\n  [\"s\"] = \"x\",\n}\n");
}

// read's third result is true only where no file is at the path (a file in
// the place of a folder on the way counts as none): the demo makes a new
// player then, and sets aside any other save it cannot read (a folder at the
// path, a pipe, a save that is no data).
TEST_F(UserDataFileTest, TheReadsThirdResultTellsOnlyAMissingFile) {
  const std::string pipe = m_folder.Path("pipe.tbl");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = m_folder.Path("folder.tbl");
  std::filesystem::create_directory(folder);
  const std::string file = m_folder.Write("file", "x");
  const struct {
    const char* form;
    std::string path;
    std::string result;  // "<data> <reason> <missing>"
  } cases[] = {
      {"none", m_folder.Path("none.tbl"),
       "nil " + m_folder.Path("none.tbl") + ": No such file or directory true"},
      {"a folder", folder, "nil " + folder + ": can't be read: Is a directory false"},
      {"a pipe", pipe, "nil " + pipe + ": can't be read: not a regular file false"},
      {"damaged", m_folder.Write("bad.tbl", "g_user_data = {"),
       "nil " + m_folder.Path("bad.tbl") + ": not save data: the end of the text at line 1 false"},
      {"under a file", file + "/save.tbl", "nil " + file + "/save.tbl: Not a directory true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    Run("local data, reason, missing = require('user_data_file').read('" + c.path + "')\n"
        "result = tostring(data) .. ' ' .. tostring(reason) .. ' ' .. tostring(missing)");
    Push("result");
    EXPECT_EQ(std::string(lua_tostring(L, -1)), c.result);
    lua_pop(L, 1);
  }
}

// Where start-up moved a save of another config version is told for that
// save's path however it is written, and for no other.
TEST_F(UserDataFileTest, TheModuleTellsWhereStartUpKeptASaveOfAnotherVersion) {
  const std::string folder = m_folder.Path("");
  NoteUserDataKeptForNewVersion(folder + "/save.tbl", folder + "save.tbl.old");
  Run("local file = require('user_data_file')\n"
      "kept = file.kept_old_version('" + folder + "save.tbl')\n"
      "again = file.kept_old_version('" + folder + "./save.tbl')\n"
      "other = file.kept_old_version('" + folder + "other.tbl')\n");
  Push("kept == again and other == nil and kept");
  ASSERT_TRUE(lua_isstring(L, -1));
  EXPECT_EQ(std::string(lua_tostring(L, -1)), folder + "save.tbl.old");
  lua_pop(L, 1);
}

// The newest three damaged saves are kept, moved and not copied; the same
// bytes are kept once.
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
  EXPECT_FALSE(std::filesystem::exists(path));

  const std::string missing = folder.Path("none.tbl");
  EXPECT_EQ(KeepDamagedUserDataFile(missing, &reason), "");
  EXPECT_EQ(reason, missing + ": No such file or directory");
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
