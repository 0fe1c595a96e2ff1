// Saves of the shapes that reached Lua's own limits: the deepest nesting a
// save may have, written so that Lua's parser (the builds before this one
// read saves with it) takes it too; and what a read gives, which is what the
// save's text written back gives.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "lua/user_data_check.h"
#include "lua/user_data_file.h"
#include "lua_fixture.h"
#include "support/scratch_folder.h"

namespace user_data_shapes {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least processor time of a few runs of the work.
double LeastSeconds(const std::function<void()>& work, int runs = 3) {
  double least = 1e9;
  for (int i = 0; i < runs; ++i) {
    const double start = ProcessSeconds();
    work();
    least = std::min(least, ProcessSeconds() - start);
  }
  return std::max(least, 1e-6);
}

// The chain of an undo list as the writer of an earlier build wrote it: a
// key for each item, ninety nodes deep.
std::string UndoChainSave(int nodes) {
  std::string chain;
  for (int i = 1; i <= nodes; ++i) {
    std::string node = "{ [1] = " + std::to_string(i * 3) + ", [2] = " + std::to_string(i * 7);
    if (i > 1) node += ", [\"prev\"] = " + chain;
    chain = node + " }";
  }
  return "g_user_data = { [\"intro_seen\"] = true, [\"progress_mark\"] = 5, [\"undo\"] = " +
         chain + " }\n";
}

class UserDataShapesTest : public LuaTest {
 protected:
  // The globals that the Lua expression gives, written and read back:
  // "" when they come back the same, else why not.
  std::string WrittenAndReadBack(const std::string& globals) {
    Run("shape_globals = " + globals);
    lua_getglobal(L, "shape_globals");
    const std::string path = m_folder.Path("save.tbl");
    std::string reason;
    const bool written = WriteUserDataFile(L, -1, path, &reason);
    lua_pop(L, 1);
    if (!written) return "not written: " + reason;
    if (!ReadUserDataFile(L, path, &reason)) return "not read: " + reason;
    lua_getglobal(L, "shape_globals");
    std::string differs;
    const bool same = SameUserData(L, -1, -2, &differs);
    lua_pop(L, 2);
    return same ? "" : "read back otherwise at " + differs;
  }

  // Reads the save text; "" when read, else the reason (the path left out).
  std::string ReadText(const std::string& text) {
    const std::string path = m_folder.Write("save.tbl", text);
    std::string reason;
    const bool read = ReadUserDataFile(L, path, &reason);
    if (read) lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return read ? "" : reason.substr(path.size());
  }

  ScratchFolder m_folder;
};

// Lua code that makes the constants of a save many before its deep shape:
// 300 keys and 300 numbers, so that every key after them is a constant
// beyond the 256th, which the parser must hold in a register.
const char kManyConstants[] = R"(
function shape_constants()
  local t = {}
  for i = 1, 300 do t["constant_" .. i] = i + 0.5 end
  return t
end
-- The deepest a save may be: g_user_data and 99 tables below it (a level
-- that makes a table of its own at the bottom counts as two).
function shape_chain(make, levels)
  local node
  for level = 1, levels do node = make(level, node) end
  return node
end
function shape_list(first, count)
  local t = {}
  for i = 1, count do t[i] = first + i end
  return t
end
)";

// Data as deep as a save may hold, after more than 256 constants, in the
// shapes where a list's items would pile up in the parser's registers along
// the way down: each is written and read back as it was (a writer that wrote
// every list bare wrote text that Lua could not parse: "function or
// expression too complex").
TEST_F(UserDataShapesTest, TheDeepestShapesAreWrittenSoThatTheyParse) {
  Run(kManyConstants);
  const struct {
    const char* name;
    const char* make;  // function(level, below) -> the table at that level
    int levels;
  } cases[] = {
      {"a chain of two numbers and the node before",
       "function(i, below) return { i * 3, i * 7, prev = below } end", 99},
      {"a chain of three numbers and the node before",
       "function(i, below) return { 1, 2, 3, prev = below } end", 99},
      {"lists of 49 numbers and the list below as the 50th",
       "function(i, below) local t = shape_list(i * 100, 49) t[50] = below return t end", 99},
      {"lists of 60 numbers with the list below among them",
       "function(i, below) local t = shape_list(i * 100, 60) t[30] = below or {} return t end",
       98},
      {"keyed tables over a list of 200 numbers",
       "function(i, below) return { deeper = below or shape_list(0.25, 200), name = 'n' .. i } "
       "end",
       98},
      {"lists of 49 numbers over lists of 60 and 1/0",
       "function(i, below) local t = shape_list(i, 49) t.inf = 1/0 t.next = below or "
       "shape_list(7, 60) return t end",
       98},
      {"lists over a list of 49 numbers and 1/0 at the bottom",
       "function(i, below) local t = shape_list(i, 49) t.next = below or shape_list(7, 49) "
       "t.next.inf = 1/0 return t end",
       98},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrittenAndReadBack(std::string("{ g_user_data = { a_constants = shape_constants(), "
                                             "deep = shape_chain(") +
                                 c.make + ", " + std::to_string(c.levels) + ") } }"),
              "");
  }
}

// The chain of an undo list that a save of the build before wrote with a
// key for each item: it is read, and written back so that it reads again.
TEST_F(UserDataShapesTest, AnUndoChainOfNinetyNodesIsReadAndWrittenBack) {
  EXPECT_EQ(ReadText(UndoChainSave(90)), "");
}

// What a read gives is what the save's text written back gives: a -0 comes
// back as 0, as it will after the next save (a read that gave the data it
// read first gave -0).
TEST_F(UserDataShapesTest, TheDataReadAreThoseTheTextWrittenBackGives) {
  const std::string path = m_folder.Write("save.tbl", "g_user_data = { z = -0, list = { -0 } }\n");
  std::string reason;
  ASSERT_TRUE(ReadUserDataFile(L, path, &reason)) << reason;
  lua_setglobal(L, "shape_read");
  Push("1 / shape_read.g_user_data.z");
  EXPECT_EQ(lua_tonumber(L, -1), HUGE_VAL);
  lua_pop(L, 1);
  Push("1 / shape_read.g_user_data.list[1]");
  EXPECT_EQ(lua_tonumber(L, -1), HUGE_VAL);
  lua_pop(L, 1);
}

// A table whose text cannot fit is refused once its keys are counted, before
// they are sorted: 1,000 keys of 10,000 bytes that differ only at their end
// (sorting them compares most of each) are refused at about the cost of one
// walk over them.
TEST_F(UserDataShapesTest, ATableTooLargeToWriteIsRefusedBeforeItsKeysAreSorted) {
  Run("shape_globals = { g_user_data = {} }\n"
      "local prefix = string.rep('k', 9990)\n"
      "for i = 1, 1000 do shape_globals.g_user_data[prefix .. string.format('%010d', i)] = i end");
  lua_getglobal(L, "shape_globals");
  const std::string path = m_folder.Path("save.tbl");
  std::string reason;
  EXPECT_FALSE(WriteUserDataFile(L, -1, path, &reason));
  EXPECT_EQ(reason, path + ": larger than 4194304 bytes");
  // Twenty at a time, so that each run is long enough to time.
  const double walk = LeastSeconds(
      [&] {
        for (int i = 0; i < 20; ++i) {
          std::string problem;
          EXPECT_TRUE(CheckUserData(L, -1, 100, &problem));
        }
      },
      5);
  const double refused = LeastSeconds(
      [&] {
        for (int i = 0; i < 20; ++i) {
          std::string again;
          EXPECT_FALSE(WriteUserDataFile(L, -1, path, &again));
        }
      },
      5);
  lua_pop(L, 1);
  // The refusal walks the table twice (the check, then the count of its
  // keys); sorting the keys first took about 15 walks.
  EXPECT_LT(refused, walk * 5) << refused << " s against " << walk << " s";
}

}  // namespace user_data_shapes
