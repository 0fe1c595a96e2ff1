/*
 * Tests of the readers that take one field from the table on top of the Lua stack: strings,
 * numbers, colours, vectors, rects, std::any values and resources. A missing key gives the
 * caller's default, while a wrong type crushes with the reader's name (or one the caller gives)
 * and the key. Resource readers go through a lookup and a debug-font source set globally, and
 * return nullptr when none is set. ReaderTest pushes one table before each test and checks
 * afterwards that only it remains, so every reader, failing or not, must leave the stack as it
 * found it.
 */
#include <gmock/gmock.h>

#include <functional>

#include "hgesprite.h"
#include "lua/lua_stack_guard.h"
#include "lua_fixture.h"
#include "lua/lua_resource_lookup.h"
#include "support/borrowed_share.h"

namespace {

// Every test starts with this one table at index 1, whose fields give each type a reader can meet.
class ReaderTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    Push("{ text = 'abc', num = 3.5, numtext = '3.5', word = 'x', neg = -1.7, f = false,"
         "  zero = 0, list = { 'a', 2, 'c' }, empty = {}, badlist = { 'a', {} },"
         "  hex = 'ff102030', hex0x = '0xff102030', dec = '-1', big = 4278190080,"
         "  vec = { 1.5, -2 }, short = { 1 }, rect = { 10, 20, 30, 40 }, badrect = { 1, 2, 'x', 4 },"
         "  points = { { 5, 6 }, 7 }, numstr = '5', five = 5, tbl = {}, sprite = 'spr', font = 'fnt',"
         "  particle = 'ps', blank = '', misspelt = 'spr_bakc' }");
  }
  void TearDown() override {
    // Catches a reader that left a value pushed, or popped too much, including after a crush.
    EXPECT_EQ(lua_gettop(L), 1) << "a reader left the stack unbalanced";
    LuaTest::TearDown();
  }
};

}  // namespace

// A number reads as its text (3.5 gives "3.5"). A boolean or table field crushes rather than
// giving the default.
TEST_F(ReaderTest, Strings) {
  EXPECT_EQ(lua_get_string(L, "text", "d"), "abc");
  EXPECT_EQ(lua_get_string(L, "num", "d"), "3.5");
  EXPECT_EQ(lua_get_string(L, "missing", "d"), "d");
  // Each reader names itself in the file place, and the key after the message.
  EXPECT_EQ(CrushWhole([this] { lua_get_string(L, "f", "d"); }),
            "lua_get_string(N):Nil value occure key: 'f'\n");
  EXPECT_EQ(CrushWhole([this] { lua_get_string(L, "tbl", "d"); }),
            "lua_get_string(N):Nil value occure key: 'tbl'\n");
}

// The text '3.5' converts like a number, while 'x' falls back to 9. Ints drop the fraction toward
// zero: -1.7 gives -1 and 3.5 gives 3. A table gives the default without crushing. 0 reads as
// true, as any non-false value does in Lua.
TEST_F(ReaderTest, NumbersIntsAndBools) {
  EXPECT_FLOAT_EQ(lua_get_number_field(L, "num", 9), 3.5f);
  EXPECT_FLOAT_EQ(lua_get_number_field(L, "numtext", 9), 3.5f);
  EXPECT_FLOAT_EQ(lua_get_number_field(L, "word", 9), 9.0f);
  EXPECT_FLOAT_EQ(lua_get_number_field(L, "missing", 9), 9.0f);
  EXPECT_EQ(lua_get_int_field(L, "neg", 9), -1);
  EXPECT_EQ(lua_get_int_field(L, "num", 9), 3);
  EXPECT_EQ(lua_get_int_field(L, "missing", 9), 9);
  EXPECT_EQ(lua_get_int_field(L, "tbl", -4), -4);
  EXPECT_FALSE(lua_get_bool_field(L, "f", true));
  EXPECT_TRUE(lua_get_bool_field(L, "zero", false));
  EXPECT_TRUE(lua_get_bool_field(L, "missing", true));
}

// Elements become strings (2 gives "2"). A non-table field or a missing key gives the default. A
// table element crushes, naming its 1-based position (2 in badlist).
TEST_F(ReaderTest, VectorsOfStrings) {
  const std::vector<std::string> def{"default"};
  EXPECT_EQ(lua_get_vec_of_strings(L, "list", def), (std::vector<std::string>{"a", "2", "c"}));
  EXPECT_TRUE(lua_get_vec_of_strings(L, "empty", def).empty());
  EXPECT_EQ(lua_get_vec_of_strings(L, "num", def), def);
  EXPECT_EQ(lua_get_vec_of_strings(L, "missing", def), def);
  EXPECT_EQ(CrushWhole([&] { lua_get_vec_of_strings(L, "badlist", def); }),
            "lua_get_vec_of_strings(N):Nil value occure key: 'badlist' element: 2\n");
  // A loader may name itself in place of the reader.
  EXPECT_EQ(CrushWhole([&] { lua_get_vec_of_strings(L, "badlist", def, "Loader::Load"); }),
            "Loader::Load(N):Nil value occure key: 'badlist' element: 2\n");
}

// The hex text with or without "0x" gives the same colour, and "-1" sets every bit. A missing key
// returns the default unchanged.
TEST_F(ReaderTest, Colors) {
  EXPECT_EQ(lua_get_color_rgba(L, "hex", 0).GetHWColor(), 0xFF102030u);
  EXPECT_EQ(lua_get_color_rgba(L, "hex0x", 0).GetHWColor(), 0xFF102030u);
  EXPECT_EQ(lua_get_color_rgba(L, "dec", 0).GetHWColor(), 0xFFFFFFFFu);
  EXPECT_EQ(lua_get_color_rgba(L, "missing", 0x80FF0000u).GetHWColor(), 0x80FF0000u);
  // Digits only are read as hexadecimal; beyond 32 bits that is 0.
  EXPECT_EQ(lua_get_color_rgba(L, "big", 0x12345678u).GetHWColor(), 0u);
  EXPECT_EQ(CrushWhole([this] { lua_get_color_rgba(L, "tbl", 0); }),
            "lua_get_color_rgba(N):Nil value occure key: 'tbl'\n");
}

// A two-element table gives x and y. One element short crushes at element 2, and a string field
// crushes as not a table.
TEST_F(ReaderTest, VectorsAndRects) {
  const hgeVector def(7, 8);
  hgeVector v = lua_get_vector(L, "vec", def);
  EXPECT_FLOAT_EQ(v.x, 1.5f);
  EXPECT_FLOAT_EQ(v.y, -2.0f);
  EXPECT_FLOAT_EQ(lua_get_vector(L, "missing", def).x, 7.0f);
  EXPECT_EQ(CrushWhole([&] { lua_get_vector(L, "short", def); }),
            "lua_get_vector(N):not number key: 'short' element: 2\n");
  EXPECT_EQ(CrushWhole([&] { lua_get_vector(L, "text", def); }),
            "lua_get_vector(N):ERROR: not table. key: 'text'\n");

  // points goes on top for the index reader: index 1 is {5, 6}, index 3 is absent and gives the
  // default, and index 2 is the number 7, which crushes. The pop puts the fixture table back on
  // top.
  lua_getfield(L, -1, "points");
  v = lua_get_vector_by_index(L, 1, def);
  EXPECT_FLOAT_EQ(v.y, 6.0f);
  EXPECT_FLOAT_EQ(lua_get_vector_by_index(L, 3, def).x, 7.0f);
  EXPECT_EQ(CrushWhole([&] { lua_get_vector_by_index(L, 2, def); }),
            "lua_get_vector_by_index(N):ERROR: not table. index: 2\n");
  lua_pop(L, 1);

  // The table holds x, y, width and height: {10, 20, 30, 40} gives x2 = 10 + 30 = 40 and y2 = 20 +
  // 40 = 60, with bClean set. A string field gives the default (x2 3), a missing key gives a rect
  // with bClean false, and a non-number crushes naming element 3.
  const hgeRect defRect(1, 2, 3, 4);
  const hgeRect r = lua_get_rect_xywh(L, "rect", defRect);
  EXPECT_FLOAT_EQ(r.x1, 10);
  EXPECT_FLOAT_EQ(r.y1, 20);
  EXPECT_FLOAT_EQ(r.x2, 40);
  EXPECT_FLOAT_EQ(r.y2, 60);
  EXPECT_TRUE(r.bClean);
  EXPECT_FLOAT_EQ(lua_get_rect_xywh(L, "text", defRect).x2, 3);
  EXPECT_FALSE(lua_get_rect_xywh(L, "missing", defRect).bClean);
  EXPECT_EQ(CrushWhole([&] { lua_get_rect_xywh(L, "badrect", defRect); }),
            "lua_get_rect_xywh(N):not number key: 'badrect' element: 3\n");
}

// A Lua string is held as std::string even when it looks numeric ('5'), a number as float and a
// boolean as bool. nil and tables crush with different texts.
TEST_F(ReaderTest, AnyKeepsTheLuaType) {
  EXPECT_EQ(std::any_cast<std::string>(lua_get_any(L, "numstr")), "5");
  EXPECT_FLOAT_EQ(std::any_cast<float>(lua_get_any(L, "five")), 5.0f);
  EXPECT_FALSE(std::any_cast<bool>(lua_get_any(L, "f")));
  EXPECT_EQ(CrushWhole([this] { lua_get_any(L, "missing"); }),
            "lua_get_any(N):Error param 'missing' is nil\n");
  EXPECT_EQ(CrushWhole([this] { lua_get_any(L, "tbl"); }),
            "lua_get_any(N):Error param 'tbl' have unsuported type.\n");
}

namespace {

// The lookup knows spr, fnt and ps. spr_bakc answers nullptr, and any other sprite id throws. The
// animation, font and particle results are ints cast to those types, and the tests only compare
// their addresses.
struct FakeLookup : ILuaResourceLookup {
  hgeSprite sprite{0, 1, 2, 30, 40};
  int anim = 0, font = 0, particle = 0;
  std::shared_ptr<hgeSprite> GetSprite(const std::string& id) override {
    if (id == "spr") return Borrowed(&sprite);
    if (id == "spr_bakc") return nullptr;  // as the resource sets answer a name they lack
    throw std::runtime_error("unknown");
  }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string& id) override {
    return Borrowed(id == "spr" ? reinterpret_cast<hgeAnimation*>(&anim) : nullptr);
  }
  std::shared_ptr<hgeFont> GetFont(const std::string& id) override {
    return Borrowed(id == "fnt" ? reinterpret_cast<hgeFont*>(&font) : nullptr);
  }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string& id) override {
    return Borrowed(id == "ps" ? reinterpret_cast<hgeParticleSystem*>(&particle) : nullptr);
  }
};

// The debug-font source returns this int's address, which the font cases compare against.
int g_debug_font = 0;
hgeFont* DebugFont() { return reinterpret_cast<hgeFont*>(&g_debug_font); }
std::shared_ptr<hgeFont> ShareOfDebugFont() { return Borrowed(DebugFont()); }

}  // namespace

// With no lookup set, a sprite name crushes with its id and key. A missing key gives nullptr, and
// the animation, font and particle readers give nullptr.
TEST_F(ReaderTest, ResourcesWithoutResourceSets) {
  EXPECT_EQ(CrushWhole([this] { lua_get_sprite(L, "sprite"); }),
            "lua_get_sprite(N):Can't load sprite with id spr. key: sprite\n");
  EXPECT_EQ(lua_get_sprite(L, "missing"), nullptr);
  EXPECT_EQ(lua_get_anim(L, "sprite"), nullptr);
  EXPECT_EQ(lua_get_font(L, "font", true), nullptr);
  EXPECT_EQ(lua_get_particle(L, "particle", nullptr), nullptr);
}

// The lookup and the font source are global settings, so the end of the test sets both back to
// none.
TEST_F(ReaderTest, ResourcesThroughTheLookup) {
  FakeLookup lookup;
  SetLuaResourceLookup(&lookup);
  SetLuaDebugFontSource(ShareOfDebugFont);

  EXPECT_EQ(lua_get_sprite(L, "sprite").get(), &lookup.sprite);
  // The copy is a new sprite the caller owns, with the same width of 30. An empty name gives
  // nullptr.
  std::unique_ptr<hgeSprite> copy = lua_copy_sprite(L, "sprite");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), &lookup.sprite);
  EXPECT_FLOAT_EQ(copy->GetWidth(), 30);
  EXPECT_EQ(lua_copy_sprite(L, "blank"), nullptr);
  // An id the lookup throws on gives the same crush text from both readers.
  EXPECT_EQ(CrushText([this] { lua_get_sprite(L, "text"); }),
            "Can't load sprite with id abc. key: text");
  EXPECT_EQ(CrushText([this] { lua_copy_sprite(L, "text"); }),
            "Can't load sprite with id abc. key: text");
  // A name no sprite has, where one is copied once and for good: the key
  // and the name, however the lookup tells it has none.
  EXPECT_EQ(lua_copy_sprite(L, "misspelt"), nullptr);
  // lua_copy_sprite gives nullptr for spr_bakc, but lua_copy_named_sprite crushes for it just as
  // for an id that throws, naming the id and key. Blank and missing keys still give nullptr.
  for (const char* key : {"misspelt", "text"}) {
    EXPECT_EQ(CrushWhole([this, key] { lua_copy_named_sprite(L, key); }),
              std::string("lua_get_sprite(N):Can't load sprite with id ") +
                  (key == std::string("text") ? "abc" : "spr_bakc") + ". key: " + key + "\n");
  }
  EXPECT_EQ(lua_copy_named_sprite(L, "blank"), nullptr);
  EXPECT_EQ(lua_copy_named_sprite(L, "missing"), nullptr);
  EXPECT_NE(lua_copy_named_sprite(L, "sprite"), nullptr);
  EXPECT_EQ(CrushWhole([this] { lua_get_sprite(L, "f"); }),
            "lua_get_sprite(N):Nil value occure key: 'f'\n");

  EXPECT_EQ(lua_get_anim(L, "sprite").get(), reinterpret_cast<hgeAnimation*>(&lookup.anim));
  EXPECT_EQ(lua_get_anim(L, "blank"), nullptr);

  // With the flag true, an id the lookup lacks (abc) or a missing key returns the source's debug
  // font. With it false, the unknown id gives nullptr.
  EXPECT_EQ(lua_get_font(L, "font", false).get(), reinterpret_cast<hgeFont*>(&lookup.font));
  EXPECT_EQ(lua_get_font(L, "text", true).get(), DebugFont());
  EXPECT_EQ(lua_get_font(L, "missing", true).get(), DebugFont());
  EXPECT_EQ(lua_get_font(L, "text", false), nullptr);

  // The default comes back only for a missing key. An empty name gives nullptr, not the default.
  const auto def = Borrowed(reinterpret_cast<hgeParticleSystem*>(&g_debug_font));
  EXPECT_EQ(lua_get_particle(L, "particle", def).get(),
            reinterpret_cast<hgeParticleSystem*>(&lookup.particle));
  EXPECT_EQ(lua_get_particle(L, "missing", def), def);
  EXPECT_EQ(lua_get_particle(L, "blank", def), nullptr);

  SetLuaResourceLookup(nullptr);
  SetLuaDebugFontSource(nullptr);
}

TEST_F(ReaderTest, AValueOnTopThatIsNoTableIsRefusedBeforeLuaIndexesIt) {
  // Indexed by Lua, a number raises a Lua error that skips every C++ frame up
  // to the protected call, wrapping and stack guards included.
  struct Case {
    const char* name;
    std::function<void()> read;
    const char* whole;
  };
  // The empty default for the strings reader.
  const std::vector<std::string> none;
  // Each reader meets a number, a string and a boolean on top. It must crush by name and leave top
  // 2: the fixture table and the pushed value.
  const Case cases[] = {
      {"string", [this] { lua_get_string(L, "id", ""); },
       "lua_get_string(N):not table on top of stack. key: 'id'\n"},
      {"number", [this] { lua_get_number_field(L, "x", 0); },
       "lua_get_number_field(N):not table on top of stack. key: 'x'\n"},
      {"int", [this] { lua_get_int_field(L, "price", 0); },
       "lua_get_int_field(N):not table on top of stack. key: 'price'\n"},
      {"bool", [this] { lua_get_bool_field(L, "sync", false); },
       "lua_get_bool_field(N):not table on top of stack. key: 'sync'\n"},
      {"strings", [&] { lua_get_vec_of_strings(L, "list", none); },
       "lua_get_vec_of_strings(N):not table on top of stack. key: 'list'\n"},
      {"vector", [this] { lua_get_vector(L, "position", hgeVector()); },
       "lua_get_vector(N):not table on top of stack. key: 'position'\n"},
      {"by index", [this] { lua_get_vector_by_index(L, 1, hgeVector()); },
       "lua_get_vector_by_index(N):not table on top of stack. index: 1\n"},
      {"rect", [this] { lua_get_rect_xywh(L, "rect", hgeRect()); },
       "lua_get_rect_xywh(N):not table on top of stack. key: 'rect'\n"},
      {"sprite", [this] { lua_get_sprite(L, "sprite"); },
       "lua_get_sprite(N):not table on top of stack. key: 'sprite'\n"},
  };
  for (const Case& c : cases) {
    for (const char* value : {"5", "'text'", "true"}) {
      Push(value);
      EXPECT_EQ(CrushWhole(c.read), c.whole) << c.name << " on " << value;
      EXPECT_EQ(lua_gettop(L), 2) << c.name;
      lua_pop(L, 1);
    }
  }
}

// A loader deep in nested tables may have used up the room Lua keeps free: a
// reader makes room for what it pushes, and where the stack cannot grow any
// more it fails by name instead of writing past the stack's end.
TEST_F(ReaderTest, AReaderOnAFullStackFailsInsteadOfPushingPastIt) {
  // Room for 7996 nils and a copy of the table, which leaves the table on top of a stack the
  // readers cannot grow further.
  ASSERT_TRUE(lua_checkstack(L, 7997));
  for (int i = 0; i < 7996; ++i) lua_pushnil(L);
  lua_pushvalue(L, 1);
  const int top = lua_gettop(L);
  EXPECT_EQ(CrushWhole([this] { lua_get_rect_xywh(L, "rect", hgeRect()); }),
            "lua_get_rect_xywh(N):stack overflow. key: 'rect'\n");
  EXPECT_EQ(CrushWhole([this] { lua_get_vector_by_index(L, 1, hgeVector()); }),
            "lua_get_vector_by_index(N):stack overflow. index: 1\n");
  // Takes the file and line its crush names, the element's name, and a suffix written after the
  // message.
  EXPECT_EQ(CrushWhole([this] {
              lua_push_table_element(L, 1, "src\\loader.cpp", 7, "points", " in test");
            }),
            "src\\loader.cpp(N):points stack overflow. in test\n");
  // No failing reader pushed anything, so the top is unchanged.
  EXPECT_EQ(lua_gettop(L), top);
  lua_settop(L, 1);
  // Cut back to the fixture table, the same read succeeds: 10 + 30 = 40.
  EXPECT_EQ(lua_get_rect_xywh(L, "rect", hgeRect()).x2, 40.0f);  // with room, as ever
}

namespace {

// A native function that reads a table whose field access fails in Lua.
int ReadFailingTable(lua_State* L) {
  // The string puts a value between the argument and the table copy. The error raised inside
  // lua_get_string must still reach the script's pcall with its own message.
  LuaStackTopGuard guard(L);
  lua_pushstring(L, "a value above the table");
  lua_pushvalue(L, 1);
  lua_get_string(L, "id", "");
  return 0;
}

}  // namespace

// error with level 0 adds no position, so the message pcall gets is exactly "no field id".
TEST_F(ReaderTest, AGuardLeavesALuaErrorInFlightToItsCatcher) {
  lua_register(L, "read_failing_table", lua_guarded<ReadFailingTable>);
  Run(R"(
    failing = setmetatable({}, { __index = function(t, key) error('no field ' .. key, 0) end })
    ok, message = pcall(read_failing_table, failing))");
  Push("tostring(ok) .. '|' .. tostring(message)");
  EXPECT_STREQ(lua_tostring(L, -1), "false|no field id");
  lua_pop(L, 1);
}
