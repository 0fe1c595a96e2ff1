// A location table with a number where an item list wants a table: the error
// names the list and the index, built directly and through load_screen under
// a protected call alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "location/location_state_fixture.h"
#include "support/crush_text.h"

namespace {

// The prefix that each message from the location screen code starts with, its line number written
// as "N".
const std::string kLoc = "src\\screens\\location_screen(N):";

class DamagedLocationTest : public LocationStateTest {
 protected:
  // The message pcall(hge.load_screen, ...) gives for the table, lines as "N".
  std::string LoadScreenMessage(const std::string& id) {
    // The path goes in as a Lua global, so the `pcall` line does not have to quote it.
    lua_pushstring(L, LocationScript().c_str());
    lua_setglobal(L, "script_file");
    const int top = lua_gettop(L);
    Run("ok, message = pcall(hge.load_screen, script_file, '" + id + "', 'location')");
    // The protected call must leave the C stack as it found it.
    EXPECT_EQ(lua_gettop(L), top);
    lua_getglobal(L, "message");
    const char* text = lua_tostring(L, -1);
    // A message that is not a string comes back as "<not a string>", so the comparison fails
    // instead of crashing.
    std::string message = text ? text : "<not a string>";
    lua_pop(L, 1);
    return WithoutLineNumbers(message);
  }
};

}  // namespace

TEST_F(DamagedLocationTest, ANumberInAnItemListNamesTheListAndTheIndex) {
  struct Case {
    const char* lists;
    std::string whole;
  };
  const std::string on = " on screen with id: loc_bad\n";
  // Marks and coins wrap the element error twice, first as "can't load Mark(s)" and then as "can't
  // load Coin(s)", and the whole ends in two extra newlines. Every other list reports the element
  // in one line. Indexes are Lua's 1-based positions: the 5 after the first coin is index 2.
  const Case cases[] = {
      {"marks = { 5 }",
       kLoc + "can't load Marks on location: loc_bad couse: " + kLoc +
           "can't load Mark with index:1 couse:" + kLoc + "marks element not table. index: 1" +
           on + "\n\n"},
      {"coins = { { id = 'c', sprite = 'pic', enable = true }, 5 }",
       kLoc + "can't load Coins on location: loc_bad couse: " + kLoc +
           "can't load Coin with index:2 couse:" + kLoc + "coins element not table. index: 2" +
           on + "\n\n"},
      {"search_items = { si('cup'), 5 }",
       kLoc + "search_items element not table. index: 2" + on},
      {"search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic' }, 'x' } }) }",
       kLoc + "pieces element not table. index: 2 of search item with id: cup" + on},
      {"interactive_items = { 5 }", kLoc + "interactive_items element not table. index: 1" + on},
      {"evidence_items = { 5 }", kLoc + "evidence_items element not table. index: 1" + on},
      {"usable_items = { 5 }", kLoc + "usable_items element not table. index: 1" + on},
      {"door_items = { true }", kLoc + "door_items element not table. index: 1" + on},
      {"bonus_items = { 5 }", kLoc + "bonus_items element not table. index: 1" + on},
      {"bandits = { 5 }", kLoc + "bandits element not table. index: 1" + on},
      {"casual_items = { 'vase' }", kLoc + "casual_items element not table. index: 1" + on},
  };
  for (const Case& c : cases) {
    Run(std::string("loc_bad = location { ") + c.lists + " }");
    const int top = lua_gettop(L);
    // Direct construction and `load_screen` under `pcall` must give the same text, and neither may
    // leave anything on the stack.
    EXPECT_EQ(CrushWhole([&] { Make("loc_bad"); }), c.whole) << c.lists;
    EXPECT_EQ(lua_gettop(L), top) << c.lists;
    EXPECT_EQ(LoadScreenMessage("loc_bad"), c.whole) << c.lists;
  }
}

// `error(..., 0)` adds no position, so the message is just the text. The first field read from a
// coin is `price`, and from a door it is `id`.
TEST_F(DamagedLocationTest, ALuaErrorWhileAnEntryIsReadReachesTheProtectedCall) {
  // A field read that fails in Lua itself cannot be wrapped, but its message
  // must not be lost on the way.
  Run(R"(loc_bad = location { coins = { setmetatable({}, {
           __index = function(t, key) error('no field ' .. key, 0) end }) } })");
  EXPECT_EQ(LoadScreenMessage("loc_bad"), "no field price");
  Run(R"(loc_bad = location { door_items = { setmetatable({}, {
           __index = function(t, key) error('no door ' .. key, 0) end }) } })");
  EXPECT_EQ(LoadScreenMessage("loc_bad"), "no door id");
}
