// A save is read as data by its grammar, never run: every form the game's
// writers ever wrote reads as Lua read it; the shapes whose strings or keys
// fall together in Lua's hash tables are refused, and ordinary shapes read,
// within what a plain save of their size allows; nothing of the scripts
// runs inside a read; and a save that is a link is written where it leads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "lua/user_data_check.h"
#include "lua/user_data_file.h"
#include "lua_fixture.h"
#include "support/scratch_folder.h"

namespace user_data_read_test {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Times(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// 32-byte strings of 'x' whose even bytes spell i in base 62: Lua hashes a
// string of 32 bytes from its odd bytes only, so all of them fall together.
std::string SameHashString(int i) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string text(32, 'x');
  for (int at = 0; at < 32; at += 2, i /= 62) text[at] = kDigits[i % 62];
  return text;
}

// A number between 1 and 2 whose two 32-bit halves, the first `high`, add
// up to `sum`, as a numeral that reads back as it.
std::string NumeralOfSum(std::uint32_t sum, std::uint32_t high = 0x3ff00000u) {
  const std::uint64_t bits = (static_cast<std::uint64_t>(high) << 32) | (sum - high);
  double number = 0;
  std::memcpy(&number, &bits, sizeof number);
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", number);
  return text;
}

// Numbers whose two 32-bit halves add up to sums that differ by multiples of
// `modulus`: a table of (modulus + 1) places puts all of them in one.
std::string SamePlaceNumeral(int i, std::uint32_t modulus) {
  return NumeralOfSum(0x52345678u + static_cast<std::uint32_t>(i) * modulus,
                      0x3ff00000u + static_cast<std::uint32_t>(i));
}

// 16,383 numbers, each in a place of its own in a part of 16,384 places,
// and so in that part's order; the first 8,192 of them share one place in a
// part of 8,192 (their sums agree modulo 8,191), which a table they are
// copied into passes through.
std::string FirstHalfMeetsNumeral(int i) {
  const std::uint32_t place = static_cast<std::uint32_t>(i);
  if (place >= 8192) return NumeralOfSum(place);
  return NumeralOfSum(place + 16383u * ((5u + 8191u - place % 8191u) % 8191u));
}

// A save of one table g_user_data.t, one entry a line.
std::string OneTable(int count, const std::function<std::string(int)>& entry) {
  std::string text = "g_user_data = { intro_seen = true, t = {\n";
  for (int i = 0; i < count; ++i) text += "  " + entry(i) + ",\n";
  return text + "} }\n";
}

std::string Zeroed(int i) {
  char id[40];
  std::snprintf(id, sizeof id, "%031dx", i);
  return id;
}

class UserDataReadTest : public LuaTest {
 protected:
  // Reads the text; "" when read (the globals pushed), else the reason
  // without the path.
  std::string ReadText(const std::string& text, bool keep = false) {
    const std::string path = m_folder.Write("save.tbl", text);
    std::string reason;
    const bool read = ReadUserDataFile(L, path, &reason);
    if (read && !keep) lua_pop(L, 1);
    return read ? "" : reason.substr(path.size());
  }

  // Runs the text as a chunk of its own with nothing around it, as the
  // builds before read a save: pushes the globals it set.
  void PushAsLuaRan(const std::string& text) {
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    ASSERT_EQ(luaL_loadbuffer(L, text.data() + start, text.size() - start, "=save"), 0)
        << lua_tostring(L, -1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfenv(L, -3);
    lua_insert(L, -2);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
  }

  ScratchFolder m_folder;
};

// Every form the writers of this game wrote, and Lua's literal forms: each
// reads as Lua, which ran them before, read it (a -0 as 0, as the read gave
// it after the writer's own text).
TEST_F(UserDataReadTest, EachFormReadsAsLuaReadIt) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"the writer now: a list among keys",
       "g_user_data = {\n  [0] = \"z\",\n  \"a\",\n  [1.5] = \"x\",\n  \"b\",\n  [4] = \"d\",\n"
       "  [true] = 1,\n}\n"},
      {"the writer now: values no numeral gives",
       "g_user_data = {\n  [\"a\"] = 0,\n  [\"b\"] = 1/0,\n  [\"c\"] = -1/0,\n  [\"d\"] = 0/0,\n"
       "  [-1/0] = \"down\",\n  [1/0] = {},\n}\n"},
      {"the writer now: escapes and exact numbers",
       "g_user_data = {\n  [\"s\"] = \"a\\\"b\\\\c\\n\\r\\000\\031\\127\xC3\xA9\",\n"
       "  [\"n\"] = {\n    1e+300,\n    5e-324,\n    -2.5,\n    123456789012345680,\n"
       "    0.1,\n    0.30000000000000004,\n  },\n}\n"},
      {"the first writer: a key for every entry, -0",
       "g_user_data = {\n  [1] = -0,\n  [2] = {\n    [1] = \"x\",\n    [\"k\"] = -0,\n  },\n}\n"},
      {"an early build's own text: %q and tostring",
       "g_user_data = {\n  [\"note\"] = \"one\\\ntwo\\r\\000 \\\"q\\\"\",\n  [\"ratio\"] = inf,\n"
       "  [\"nan\"] = nan,\n  [1e+15] = 0.1,\n  [true] = false,\n  [\"list\"] = {\n"
       "    [1] = \"a\",\n    [2] = 1.2345678901235e+20,\n  },\n}\n"},
      {"Lua's literal forms",
       "\xEF\xBB\xBF-- a comment\n--[==[ a long\ncomment ]==]\ng_user_data = { 'single', [[\n"
       "long]], [=[with ]] and [[ inside]=], \"\\65\\t\\q\\\r\n\\a\\b\\f\\v\", 0x1F, 0XfF, .5, "
       "5., 3e-2, 1E+2, 1e999, -0x10; name = \"n\", [ \"k\" ] = { } ; }\nother = 1;\n"
       "third = { x = 1, }"},
      {"a numeral over a zero numeral, as Lua divides it",
       "t = { 7/0, -0x10/0, 2/0.0, 1/0x0, 0/0e5, [-7/0] = 1, [5/0] = 2 }"},
      {"a key twice: the last value", "t = { a = 1, a = 2, [\"a\"] = 3 } u = 1 u = 2"},
      {"a key dropped by a value that is nothing", "t = { a = 1, b = 2, a = inf } u = 1 u = nan"},
      {"items of a list after a key", "t = { [1] = \"k\", \"p\" }"},
      {"items of a list before a key", "t = { \"p\", [1] = \"k\" }"},
      {"fifty items stored before the key after them",
       "t = { " + Times("1, ", 50) + "[1] = \"k\", [51] = \"k\", 51 }"},
      {"forty-nine items stored after the key", "t = { " + Times("1, ", 49) + "[1] = \"k\", 50 }"},
      {"an item that is nothing keeps its place", "t = { inf, 2, nan, 4 }"},
      {"deep tables and empty ones", "t = { { { {} } }, {}, x = { y = { z = {} } } }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ReadText(c.text, true), "");
    PushAsLuaRan(c.text);
    std::string differs;
    EXPECT_TRUE(SameUserData(L, -1, -2, &differs)) << differs;
    lua_pop(L, 2);
  }
  // The numbers a table of them gives back exactly.
  ASSERT_EQ(ReadText("n = { 0x10, 1e999, -0, 5., 0x7fffffffffffffff }", true), "");
  lua_setglobal(L, "read_back");
  Push("read_back.n[1] == 16 and read_back.n[2] == 1/0 and 1 / read_back.n[3] == 1/0 and "
       "read_back.n[4] == 5 and read_back.n[5] == 2^63");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
}

// Shapes whose strings or keys fall together in Lua's hash tables (the
// string table, a table's own hash part at its own size or at a size that a
// copy of its keys into another table passes through) are refused at once;
// the ordinary shapes of data, however large, are read.
TEST_F(UserDataReadTest, KeysThatFallTogetherAreRefusedAndOrdinaryShapesRead) {
  const std::string strings = ": its strings fall together in Lua's hash table, no save data";
  const std::string numbers = ": its numbers fall together in Lua's hash table, no save data";
  const struct {
    const char* name;
    std::string text;
    std::string reason;  // "" when read
  } cases[] = {
      {"20,000 strings of one hash as values",
       OneTable(20000, [](int i) { return "\"" + SameHashString(i) + "\""; }), strings},
      {"10,000 strings of one hash as keys",
       OneTable(10000, [](int i) { return "[\"" + SameHashString(i) + "\"] = 1"; }), strings},
      {"60,000 numbers of one place beside a list of 65,536",
       OneTable(65536 + 60000,
                [](int i) {
                  return i < 65536 ? std::string("1")
                                   : "[" + SamePlaceNumeral(i - 65536, 65535) + "] = true";
                }),
       numbers},
      {"30,000 numbers of one place in a part of 32,768",
       OneTable(30000, [](int i) { return "[" + SamePlaceNumeral(i, 32767) + "] = 1"; }), numbers},
      {"numbers apart in their part of 16,384, all in one at the next size, which a merge "
       "into the game's data reaches",
       OneTable(15000, [](int i) { return "[" + SamePlaceNumeral(i, 32767) + "] = 1"; }),
       numbers},
      {"numbers whose first half in their part's order meets in a copy's smaller part",
       OneTable(16383, [](int i) { return "[" + FirstHalfMeetsNumeral(i) + "] = 1"; }), numbers},
      {"numbers in one place only in a part four times theirs",
       OneTable(15000, [](int i) { return "[" + SamePlaceNumeral(i, 65535) + "] = 1"; }), ""},
      {"50,000 zero-padded ids as keys",
       OneTable(50000, [](int i) { return "[\"" + Zeroed(i) + "\"] = true"; }), ""},
      {"20,000 zero-padded ids in a list",
       OneTable(20000, [](int i) { return "\"" + Zeroed(i) + "\""; }), ""},
      {"ids with a shared prefix and suffix",
       OneTable(20000,
                [](int i) {
                  return "[\"inventory_item_" + std::to_string(i) + "_collected_in_episode_one\"] = " +
                         std::to_string(i);
                }),
       ""},
      {"numbered keys", OneTable(30000, [](int i) { return "key_" + std::to_string(i) + " = 1"; }),
       ""},
      {"long strings",
       OneTable(3, [](int i) { return "\"" + std::string(500000, static_cast<char>('a' + i)) + "\""; }),
       ""},
      {"dense number keys",
       OneTable(50000, [](int i) { return "[" + std::to_string(i + 1) + "] = " + std::to_string(i); }),
       ""},
      {"spread number keys",
       OneTable(30000, [](int i) { return "[" + std::to_string(i) + ".5] = true"; }), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LE(c.text.size(), UserDataFileLimits().maxBytes);
    EXPECT_EQ(ReadText(c.text), c.reason);
    lua_gc(L, LUA_GCCOLLECT, 0);
  }
}

// The writer refuses, within the same rule, a table the scripts built in
// play whose keys fall in one place of its hash part: each save's walk over
// it would cost the square of its size. The save written before stays.
TEST_F(UserDataReadTest, TheWriterRefusesKeysThatFallTogether) {
  const std::string path = m_folder.Write("save.tbl", "g_user_data = { kept = true }\n");
  lua_createtable(L, 0, 2);
  lua_createtable(L, 0, 1);
  // 8,000 keys: a part of 8,192 places, each key in one of them.
  lua_createtable(L, 0, 8000);
  for (int i = 0; i < 8000; ++i) {
    lua_pushnumber(L, std::stod(SamePlaceNumeral(i, 8191)));
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
  }
  lua_setfield(L, -2, "found");
  lua_setfield(L, -2, "g_user_data");
  std::string reason;
  EXPECT_FALSE(WriteUserDataFile(L, -1, path, &reason));
  EXPECT_EQ(reason, path + ": g_user_data.found has numbers that fall together in Lua's hash table");
  lua_pop(L, 1);
  EXPECT_EQ(FileBytes(path), "g_user_data = { kept = true }\n");

  // Strings of one hash as values cost nothing in play, but reading them
  // back would: the writer's read of its text refuses them.
  std::string list = "shape_strings = {";
  for (int i = 0; i < 6000; ++i) list += "\"" + SameHashString(i) + "\",";
  Run(list + "}");
  Run("shape_globals = { g_user_data = { data = shape_strings } }");
  lua_getglobal(L, "shape_globals");
  EXPECT_FALSE(WriteUserDataFile(L, -1, path, &reason));
  EXPECT_EQ(reason, path + ": its strings fall together in Lua's hash table, no save data");
  lua_pop(L, 1);
  Run("shape_globals, shape_strings = nil, nil");
  EXPECT_EQ(FileBytes(path), "g_user_data = { kept = true }\n");
}

// Content's finalizers never run inside a read or a write (before, a
// collection cycle that ended in a read ran them with the string methods
// gone, and their failure was blamed on the save; one that ended in a write
// between its text and the compare with the text read back changed the data
// and failed the save): the collector is held over the whole of each, and
// runs again after. Here it never rests, so that it works at each chance.
TEST_F(UserDataReadTest, NoFinalizerRunsInsideAReadOrAWrite) {
  Run("collectgarbage()\n"
      "collectgarbage('setpause', 0)\n"
      "finalized = { ran = 0, inside = 0 }\n"
      "inside = false\n"
      "g_user_data = { ids = {} }\n"
      "for i = 1, 20000 do g_user_data.ids[string.format('%031dx', i)] = true end\n"
      "function Test_Leave(count)\n"
      "  for i = 1, count do\n"
      "    local p = newproxy(true)\n"
      "    getmetatable(p).__gc = function()\n"
      "      finalized.ran = finalized.ran + 1\n"
      "      if inside then finalized.inside = finalized.inside + 1 end\n"
      "      g_user_data['n' .. finalized.ran] = true\n"
      "      local s = ('x'):upper()\n"
      "    end\n"
      "  end\n"
      "end\n");
  // Enough for collection cycles to end: 80,000 tables; the keys that the
  // check after them meets one by one.
  const std::string save =
      OneTable(100000, [](int i) {
        return i < 80000 ? "{ " + std::to_string(i) + " }" : "[\"" + Zeroed(i) + "\"] = 1";
      });
  Run("Test_Leave(200) inside = true");
  EXPECT_EQ(ReadText(save), "");
  Run("inside = false");
  Push("finalized.inside");
  EXPECT_EQ(lua_tointeger(L, -1), 0);
  lua_pop(L, 1);

  const std::string path = m_folder.Path("written.tbl");
  Run("Test_Leave(200) inside = true");
  Push("{ g_user_data = g_user_data }");
  std::string reason;
  EXPECT_TRUE(WriteUserDataFile(L, -1, path, &reason)) << reason;
  lua_pop(L, 1);
  Run("inside = false");
  Push("finalized.inside");
  EXPECT_EQ(lua_tointeger(L, -1), 0);
  lua_pop(L, 1);

  // The collector runs again by itself.
  Run("for i = 1, 300000 do local t = { i } end");
  Push("finalized.ran");
  EXPECT_EQ(lua_tointeger(L, -1), 400);
  lua_pop(L, 1);
}

bool IsLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A save that is a link (to a folder the player keeps in sync, another disk)
// is read through it and written where it leads: the file the read opened,
// each link followed from the folder it really lies in, as the system
// follows it, whatever links and `..` lie on the way. The link stays, and
// a file its text alone would name is left as it is. One that leads where no
// file is is no missing save: it cannot be read, and is set aside as it is.
TEST_F(UserDataReadTest, ASaveThatIsALinkIsWrittenWhereItLeads) {
  const auto link = [](const std::string& target, const std::string& at) {
    std::filesystem::create_directories(std::filesystem::path(at).parent_path());
    ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0) << at;
  };
  const struct {
    const char* name;
    std::string save;     // the link
    std::string file;     // the file it leads to
    std::string textual;  // the file its text names, read without the system
    std::function<void()> make;
  } cases[] = {
      {"a link to a file in a folder beside it", "save.tbl", "elsewhere/real.tbl", "",
       [&] { link("elsewhere/real.tbl", m_folder.Path("save.tbl")); }},
      {"a link out of a user folder whose parent is a link",
       "home/Vorrin/Demo/save.tbl", "real/saves/s.tbl", "home/saves/s.tbl",
       [&] {
         std::filesystem::create_directories(m_folder.Path("real/Vorrin/Demo"));
         link(m_folder.Path("real/Vorrin"), m_folder.Path("home/Vorrin"));
         link("../../saves/s.tbl", m_folder.Path("home/Vorrin/Demo/save.tbl"));
       }},
      {"a link through a linked folder and `..`", "save.tbl", "y/real.tbl", "x/real.tbl",
       [&] {
         std::filesystem::create_directories(m_folder.Path("y/deep"));
         link(m_folder.Path("y/deep"), m_folder.Path("x/dirlink"));
         link(m_folder.Path("x/dirlink/../real.tbl"), m_folder.Path("save.tbl"));
       }},
      {"a link to a link, each from its own real folder", "save.tbl", "deep/b/second.tbl",
       "b/second.tbl",
       [&] {
         std::filesystem::create_directories(m_folder.Path("deep/real_a"));
         link("deep/real_a", m_folder.Path("a"));
         link("a/first.tbl", m_folder.Path("save.tbl"));
         link("../b/second.tbl", m_folder.Path("deep/real_a/first.tbl"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(m_folder.Path(""));
    c.make();
    const std::string file = m_folder.Write(c.file, "g_user_data = { n = 1 }\n");
    if (!c.textual.empty()) m_folder.Write(c.textual, "g_user_data = { n = 0 }\n");
    const std::string path = m_folder.Path(c.save);
    std::string reason;
    ASSERT_TRUE(ReadUserDataFile(L, path, &reason)) << reason;
    lua_getfield(L, -1, "g_user_data");
    lua_pushnumber(L, 2);
    lua_setfield(L, -2, "n");
    lua_pop(L, 1);
    EXPECT_TRUE(WriteUserDataFile(L, -1, path, &reason)) << reason;
    lua_pop(L, 1);
    EXPECT_TRUE(IsLink(path));
    EXPECT_EQ(FileBytes(file), "g_user_data = {\n  [\"n\"] = 2,\n}\n");
    if (!c.textual.empty()) {
      EXPECT_EQ(FileBytes(m_folder.Path(c.textual)), "g_user_data = { n = 0 }\n");
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  }

  const std::string path = m_folder.Path("save.tbl");
  std::filesystem::remove(m_folder.Path("deep/b/second.tbl"));
  bool missing = true;
  std::string reason;
  EXPECT_FALSE(ReadUserDataFile(L, path, &reason, UserDataFileLimits(), &missing));
  EXPECT_FALSE(missing);
  EXPECT_EQ(reason, path + ": can't be read: it links to a/first.tbl: No such file or directory");
  EXPECT_EQ(KeepDamagedUserDataFile(path, &reason), path + ".damaged") << reason;
  EXPECT_TRUE(IsLink(path + ".damaged"));
  EXPECT_FALSE(IsLink(path));
  EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace user_data_read_test
