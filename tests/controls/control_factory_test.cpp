/*
 * Tests LoadControlsFromLuaTable, which turns a Lua array of control tables into AControl objects
 * on a GUI and registers their ids with a screen. Each test pushes a Lua expression through the
 * fixture's Build or BuildError. It then checks placement relative to parents, id numbering, GUI
 * order, error texts, the nesting limit and plug-in kinds. Loads are expected to leave the Lua
 * stack as they found it, whether they succeed or fail.
 */
#include <gmock/gmock.h>

#include "controls/control_fixture.h"

using ::testing::HasSubstr;

namespace {

class ControlFactoryTest : public ControlTest {};

TEST_F(ControlFactoryTest, NestedControlsArePlacedRelativeToTheirParents) {
  // A rect is {x, y, w, h}, and a child's x and y are offsets from its parent's top-left corner.
  // For example, mid is {10, 20, 50, 50} under top at (100, 200), which gives x1 = 110, y1 = 220
  // and x2 = 110 + 50 = 160. leaf is {1, 2, 3, 4} under mid at (110, 220), which gives x1 = 111,
  // y1 = 222 and y2 = 222 + 4 = 226.
  Build(R"({
    { id = "top", kind = "image", rect = {100, 200, 300, 300}, controls = {
      { id = "mid", kind = "image", rect = {10, 20, 50, 50}, controls = {
        { id = "leaf", kind = "image", rect = {1, 2, 3, 4} } } } } },
    { id = "second", kind = "image", rect = {5, 6, 7, 8} } })");
  AControl* top = Find("top");
  AControl* mid = Find("mid");
  AControl* leaf = Find("leaf");
  ASSERT_TRUE(top && mid && leaf && Find("second"));
  EXPECT_FLOAT_EQ(mid->rect.x1, 110.0f);
  EXPECT_FLOAT_EQ(mid->rect.y1, 220.0f);
  EXPECT_FLOAT_EQ(mid->rect.x2, 160.0f);
  EXPECT_FLOAT_EQ(leaf->rect.x1, 111.0f);
  EXPECT_FLOAT_EQ(leaf->rect.y1, 222.0f);
  EXPECT_FLOAT_EQ(leaf->rect.y2, 226.0f);
  EXPECT_EQ(mid->GetParent(), top);
  EXPECT_EQ(leaf->GetParent(), mid);
  EXPECT_EQ(top->GetParent(), nullptr);
  // GUI order: depth first, parent before its children.
  std::vector<std::string> order;
  for (hgeGUIObject* c = screen->GetGui()->GetFirstCtrl(); c; c = c->next)
    order.push_back(dynamic_cast<AControl*>(c)->GetId());
  EXPECT_EQ(order, (std::vector<std::string>{"top", "mid", "leaf", "second"}));
  // Build pops the one table it pushed, so a top of zero shows that the loader left nothing
  // behind, even after recursing two levels.
  EXPECT_EQ(lua_gettop(L), 0);
}

// Controls without id_in_cpp take consecutive numbers from a counter that starts at 1024 or above.
// Every control advances the counter, including one with an explicit id_in_cpp. So "7" takes 12
// and skips a + 2, and "d" (with -1, which falls back to the counter) gets a + 3.
TEST_F(ControlFactoryTest, CounterIdsAndIdInCpp) {
  Build(R"({ { id = "a", kind = "image" }, { id = "b", kind = "image" },
             { id = 7, kind = "image", id_in_cpp = 12 }, { id = "d", kind = "image", id_in_cpp = -1 } })");
  const int a = screen->FindControlId("a");
  const int b = screen->FindControlId("b");
  EXPECT_GE(a, 1024);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(screen->FindControlId("7"), 12);  // a number id is taken as its text
  EXPECT_EQ(screen->FindControlId("d"), a + 3);
  EXPECT_EQ(Find("7")->GetId(), "7");
}

TEST_F(ControlFactoryTest, Failures) {
  struct Case {
    const char* controls;
    const char* message;
  };
  // Each case is checked by substring only. Most reasons are wrapped in a "problem loading
  // control" prefix that names the control's id and kind. An entry that is not a table is reported
  // by its 1-based index and the control before it. A missing id or kind shows up as an empty
  // string in the prefix.
  const Case cases[] = {
      {R"({ { id = "x", kind = "image" }, { id = "x", kind = "image" } })",
       "problem loading control \"x\" kind \"image\" course: "},
      {R"({ { id = "x", kind = "image" }, 5 })",
       "control not table. Index of control: 2 on screen with id:screen_a previous control kind: "
       "image id = x"},
      {R"({ { id = "x", kind = "Button" } })",
       "problem loading control \"x\" kind \"Button\" course: "},
      {R"({ { id = "x" } })", "problem loading control \"x\" kind \"\" course: "},
      {R"({ { kind = "image" } })", "problem loading control \"\" kind \"image\" course: "},
      {R"({ { id = "x", kind = "list" } })",
       "problem loading control \"x\" kind \"list\" course: "},
      {R"({ { id = {}, kind = "image" } })", "Nil value occure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controls);
    EXPECT_THAT(BuildError(c.controls), HasSubstr(c.message));
  }
  // These checks read the inner reasons that sit after the prefix. Kinds are matched
  // case-sensitively, so 'Button' is unknown while "button" is a kind elsewhere.
  EXPECT_THAT(BuildError(R"({ { id = "y1", kind = "image" }, { id = "y1", kind = "image" } })"),
              HasSubstr("second id: y1 in screen: screen_a"));
  EXPECT_THAT(BuildError(R"({ { id = "x", kind = "Button" } })"),
              HasSubstr("unknown kind of control - 'Button' on screen: screen_a."));
  EXPECT_THAT(BuildError(R"({ { id = "z" } })"),
              HasSubstr("unknown kind of control - '' on screen: screen_a."));
  EXPECT_THAT(BuildError(R"({ { kind = "image" } })"), HasSubstr("no id element."));
  // Not a table and a bad id type are not wrapped.
  EXPECT_EQ(BuildError(R"({ 5 })").find("problem loading"), std::string::npos);
  EXPECT_EQ(BuildError(R"({ { id = {}, kind = "image" } })").find("problem loading"),
            std::string::npos);
}

TEST_F(ControlFactoryTest, MalformedKeysNameTheControlTheKeyAndTheReader) {
  // Expected texts write each source line number as (N), and the whole message is compared,
  // including the trailing newlines. Wrapped texts end in two newlines; the one unwrapped text
  // ends in one.
  const std::string factory = "src\\controls\\control_factory.cpp(N):problem loading control ";
  const struct {
    const char* controls;
    std::string whole;
  } cases[] = {
      {R"({ { id = "r", kind = "image", rect = {1, 2} } })",
       factory + "\"r\" kind \"image\" course: lua_get_rect_xywh(N):not number key: 'rect' "
                 "element: 3\n\n"},
      {R"({ { id = "g", kind = "image", graphics_entities = { 5 } } })",
       factory + "\"g\" kind \"image\" course: src\\controls\\acontrol.cpp(N):"
                 "graphics_entities element not table. index: 1 of control with id: g\n\n"},
      {R"({ { id = "b", kind = "button", text_offset = 5 } })",
       factory + "\"b\" kind \"button\" course: lua_get_vector(N):ERROR: not table. key: "
                 "'text_offset'\n\n"},
      {R"({ { id = "c", kind = "image", color = {} } })",
       factory + "\"c\" kind \"image\" course: AControl::LoadFromLuaTable(N):Nil value occure "
                 "key: 'color'\n\n"},
      {R"({ { id = "e", kind = "image", on_event = { event_names = { "A", true } } } })",
       factory + "\"e\" kind \"image\" course: AControl::LoadFromLuaTable(N):Nil value occure "
                 "key: 'event_names' element: 2\n\n"},
      // Read before the control exists: not wrapped.
      {R"({ { id = {}, kind = "image" } })", "lua_get_string(N):Nil value occure key: 'id'\n"},
  };
  for (const auto& c : cases) {
    const int top = lua_gettop(L);
    // A fresh screen per case keeps the ids of earlier cases from turning into duplicate-id
    // failures.
    ControlScreen fresh(&engine, "screen_a");
    Push(c.controls);
    EXPECT_EQ(CrushWhole([&] {
                LoadControlsFromLuaTable(L, fresh.GetGui(), nullptr, fresh.GetId(), &fresh);
              }),
              c.whole)
        << c.controls;
    lua_pop(L, 1);
    // The failure must unwind the Lua stack to where it was before the table was pushed.
    EXPECT_EQ(lua_gettop(L), top);
  }
}

TEST_F(ControlFactoryTest, ANestedFailureCarriesOnePrefixPerLevel) {
  const std::string text = BuildError(R"({
    { id = "outer", kind = "image", controls = {
      { id = "inner", kind = "image", controls = { { id = "bad", kind = "Image" } } } } } })");
  const std::string outer = "problem loading control \"outer\" kind \"image\" course: ";
  const std::string inner = "problem loading control \"inner\" kind \"image\" course: ";
  const std::string bad = "problem loading control \"bad\" kind \"Image\" course: ";
  // The outermost prefix comes first, and each deeper level's prefix follows the one above it.
  ASSERT_EQ(text.find(outer), 0u) << text;
  const std::size_t at = text.find(inner);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_GT(text.find(bad), at);
  EXPECT_THAT(text, HasSubstr("unknown kind of control - 'Image' on screen: screen_a."));
}

// Lists of controls nest at most 32 deep: each level takes C++ and Lua stack,
// and a table nested thousands deep ran past both. A deeper list is refused
// in one text, naming the control that holds it.
TEST_F(ControlFactoryTest, ControlsNestAtMost32Deep) {
  // Builds a chain of controls c1 to c<depth> in Lua, each holding the next as its only child. A
  // depth of n therefore nests n levels.
  const auto nested = [](int depth) {
    return "(function() local top = { id = 'c1', kind = 'image' } local at = top "
           "for i = 2, " +
           std::to_string(depth) +
           " do local c = { id = 'c' .. i, kind = 'image' } at.controls = { c } at = c end "
           "return { top } end)()";
  };
  EXPECT_EQ(BuildError(nested(32)), "<none>");
  // The refusal names c32, whose controls list would be the 33rd level. It carries only c1's
  // prefix rather than one prefix per level.
  const std::string refused =
      "problem loading control \"c1\" kind \"image\" course: "
      "src\\controls\\control_factory.cpp(N):controls nested deeper than 32 levels, in "
      "control \"c32\" on screen: screen_a.\n";
  // 33 and 3000 give the same text, which shows the loader stops at the limit instead of walking
  // the rest of the chain.
  for (const int depth : {33, 3000}) {
    SCOPED_TRACE(depth);
    EXPECT_EQ(WithoutLineNumbers(BuildError(nested(depth))), refused);
  }
}

TEST_F(ControlFactoryTest, AnEmptyTableBuildsNothingAndNoScreenRegistersNothing) {
  Build("{}");
  EXPECT_EQ(screen->GetGui()->GetFirstCtrl(), nullptr);
  // A bare hgeGUI with no screen still receives the controls. They carry the screen id passed in,
  // and children still link to their parents.
  hgeGUI gui;
  Push(R"({ { id = "free", kind = "image", rect = {1, 2, 3, 4},
              controls = { { id = "kid", kind = "image" } } } })");
  LoadControlsFromLuaTable(L, &gui, nullptr, "nowhere", nullptr);
  lua_pop(L, 1);
  ASSERT_NE(gui.GetFirstCtrl(), nullptr);
  EXPECT_EQ(dynamic_cast<AControl*>(gui.GetFirstCtrl())->GetScreenId(), "nowhere");
  EXPECT_EQ(dynamic_cast<AControl*>(gui.GetFirstCtrl()->next)->GetParent(),
            dynamic_cast<AControl*>(gui.GetFirstCtrl()));
  // With a null screen, no id is registered anywhere, not even in the current screen.
  EXPECT_EQ(screen->FindControlId("free"), -1);
}

// A registered kind's hooks run in this order: create before the table is read, afterLoad once the
// id "p" has been read, and afterRegister once the screen maps the id to the control's number.
// attachAsHint makes the new control its parent's hint.
TEST_F(ControlFactoryTest, KindsPlugIn) {
  struct Probe : AControl {
    // The id is left empty here because the loader fills it in from the table.
    Probe() : AControl("", 0, 0, 0, 0, 0, "probe_kind") {}
  };
  std::vector<std::string> steps;
  ControlFactoryEntry entry;
  entry.create = [&](hgeGUI&) -> AControl* {
    steps.push_back("create");
    return new Probe;
  };
  entry.afterLoad = [&](AControl& c) { steps.push_back("loaded " + c.GetId()); };
  entry.attachAsHint = true;
  entry.afterRegister = [&](AControl& c, AScreen* s) {
    steps.push_back("registered " + std::to_string(s->FindControlId(c.GetId()) == c.id));
  };
  RegisterControlKind("probe_kind", entry);
  Build(R"({ { id = "owner", kind = "image", controls = { { id = "p", kind = "probe_kind" } } } })");
  EXPECT_EQ(steps, (std::vector<std::string>{"create", "loaded p", "registered 1"}));
  EXPECT_EQ(Find("owner")->GetHint(), Find("p"));
  EXPECT_EQ(Find("p")->GetParent(), Find("owner"));
}

TEST_F(ControlFactoryTest, ScreensBuildTheirControlsTable) {
  // The factory must be installed before the screen is constructed, because the screen builds its
  // controls from the script's table as part of its construction.
  InstallControlFactory();
  auto menu = std::make_shared<TestScreen>(&engine, "menu_screen", "",
                                           std::string(HARROWMERE_TEST_DATA_DIR) +
                                               "/controls/menu_screen.lua");
  const int id = menu->FindControlId("title");
  ASSERT_NE(id, -1);
  EXPECT_FLOAT_EQ(menu->GetGui()->GetCtrl(menu->FindControlId("badge"))->rect.x1, 130.0f);
  EXPECT_EQ(menu->FindControlId("logo"), 5);
}

}  // namespace
