// The script functions on control entities, control transforms and control
// effects, driven from Lua.
#include <gmock/gmock.h>

#include "controls/control_fixture.h"
#include "controls/interactive_area.h"
#include "core/program_services.h"
#include "entities/entity.h"
#include "magic_particles/magic_fixture.h"
#include "managers/cursor_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "support/crush_text.h"

using ::testing::HasSubstr;

namespace {

// Every test starts from one image control, "panel", at (100, 200) and 50 by 40, carrying entities
// "e" at {1, 2} and "f" at {0, 0}, plus an area, "zone", at the origin. Scripts name these by
// control and entity id, and the C++ side checks the same objects through the pointers kept below.
class ControlEntityFunctionsTest : public ControlTest {
 protected:
  // The base set-up comes first, so the controls are built on the screen and Lua state it
  // prepares, and each test sees the entities at their loaded positions with no transforms
  // running.
  void SetUp() override {
    ControlTest::SetUp();
    Build(R"({ { id = "panel", kind = "image", rect = {100, 200, 50, 40},
                 graphics_entities = { { id = "e", sprite = "pic", position = {1, 2} },
                                       { id = "f", sprite = "pic", position = {0, 0} } } },
               { id = "zone", kind = "area", rect = {0, 0, 10, 10} } })");
    // Both lookups are done once here. Tests that read "f" or other controls look them up again
    // where needed.
    panel = Find("panel");
    e = panel->GetEntityById("e");
  }
  std::string LuaError(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "<none>";
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  // Owned by the screen, not by the test. A test that deletes the screen must null it first, since
  // it would dangle.
  AControl* panel = nullptr;
  // Held by shared ownership, so the entity stays readable even after its control and screen are
  // gone, which the cursor test below relies on.
  std::shared_ptr<Entity> e;
};

TEST_F(ControlEntityFunctionsTest, PositionHotSpotAlphaHideAndRotation) {
  Run(R"(
    x, y = hge.control_ge_get_position("panel", "e")
    hge.control_ge_set_position("panel", "e", 10, 20)
    hge.control_ge_set_hotspot("panel", "e", 3, 4)
    hx, hy = hge.control_ge_get_hotspot("panel", "e")
    hge.control_ge_set_alpha("panel", "e", 0.5)
    a = hge.control_ge_get_alpha("panel", "e")
    hge.control_ge_set_hide("panel", "e", true)
    shown1 = hge.control_ge_get_hide("panel", "e")
    hge.control_ge_set_hide("panel", "e", false)
    shown2 = hge.control_ge_get_hide("panel", "e")
    hge.control_ge_set_rotation("panel", "e", 90)
    r1 = hge.control_ge_get_rotation("panel", "e")
    hge.control_ge_add_rotation("panel", "e", 45)
    r2 = hge.control_ge_get_rotation("panel", "e")
    hge.control_ge_set_scale("panel", "e", 2))");
  // The getter reports the entity placed on its control: the control at (100, 200) plus the loaded
  // {1, 2} gives 101,202. The setter writes the value given, so the entity's own position then
  // reads 10.
  EXPECT_EQ(Global("x") + "," + Global("y"), "101,202");
  EXPECT_FLOAT_EQ(e->GetPosition().x, 10.0f);
  EXPECT_EQ(Global("hx") + "," + Global("hy"), "3,4");
  EXPECT_NEAR(std::stod(Global("a")), 0.5, 0.01);
  // The getter reads false after hiding and true after showing, so it reports the opposite of the
  // flag passed to set_hide.
  EXPECT_EQ(Global("shown1") + Global("shown2"), "falsetrue");
  EXPECT_NEAR(std::stod(Global("r1")), 90.0, 1e-3);
  // add_rotation adds to the current value: 90 + 45 = 135.
  EXPECT_NEAR(std::stod(Global("r2")), 135.0, 1e-3);
  EXPECT_FLOAT_EQ(e->GetScaleX(), 2.0f);
}

// The entity is set on a circle of the given radius about the anchor. Both traces fit anchor +
// radius × (sin r, −cos r).
TEST_F(ControlEntityFunctionsTest, RotationAboutAnAnchor) {
  Run(R"(hge.control_ge_set_rotation_ex{ control_id = "panel", entity_id = "e", rotation = 90,
                                         anchor = {100, 100}, radius = 10 })");
  // At rotation 90 the point is (100 + 10, 100).
  EXPECT_NEAR(e->GetPosition().x, 110.0f, 1e-3);
  EXPECT_NEAR(e->GetPosition().y, 100.0f, 1e-3);
  // With no rotation field it is taken as 0, so the point is straight above the anchor: (100, 100
  // − 10) = (100, 90).
  Run(R"(hge.control_ge_set_rotation_ex{ control_id = "panel", entity_id = "e",
                                         anchor = {100, 100}, radius = 10 })");
  EXPECT_NEAR(e->GetPosition().x, 100.0f, 1e-3);
  EXPECT_NEAR(e->GetPosition().y, 90.0f, 1e-3);
  EXPECT_FLOAT_EQ(e->GetRotation(), 0.0f);  // its own rotation is left alone
}

// The error texts differ from function to function (their case, their wording), so each case is
// matched as a substring of what Lua returns.
TEST_F(ControlEntityFunctionsTest, MissingEntitiesAndBadArguments) {
  struct Case {
    const char* code;
    const char* text;
  };
  // The cases run one after another in the same Lua state. None of them is meant to change the
  // panel, so their order does not matter.
  const Case cases[] = {
      {R"(hge.control_ge_get_position("panel", "zz"))",
       "Can't find graphic entity with id:'zz' for control with id: panel"},
      {R"(hge.control_ge_set_hotspot("panel", "zz", 1, 1))",
       "Can't find graphic entity with id:'zz' for control with id: panel"},
      {R"(hge.control_ge_set_hide("panel", "zz", true))",
       "can't find graphic entity with id:'zz' for control with id: panel"},
      {R"(hge.control_ge_set_sprite("panel", "zz", "pic"))",
       "can't find graphic entity with id:'zz' for control with id: panel"},
      {R"(hge.control_ge_attach_to_mouse("panel", "zz"))",
       "can't find graphic entity with id:'zz' for control with id: panel"},
      {R"(hge.control_ge_move_to{ control_id = "panel", entity_id = "zz", points = {{1, 2}} })",
       "entity should be not NULL entity id: zz in control: panel"},
      {R"(hge.control_ge_scale_to{ control_id = "panel", entity_id = "zz", time_line = {{0, 1}} })",
       "entity should be not NULL entity id: zz in control: panel"},
      {R"(hge.control_ge_get_position("nope", "e"))", "can't find control with id:'nope"},
      {R"(hge.control_ge_get_position("panel"))", "Nil value occure"},
      // The tables are read before any lookup.
      {R"(hge.control_ge_move_to{ control_id = "nope" })", "no table 'points'"},
      {R"(hge.control_ge_move_to{ control_id = "nope", points = {} })", "empty table 'points'."},
      {R"(hge.control_ge_alpha_to{ control_id = "nope", time_line = {} })",
       "empty table 'time_line'."},
      {R"(hge.control_ge_rotate_to{ control_id = "nope", time_line = {5} })",
       "error insize points table. separate x, y in tables."},
      {R"(hge.control_ge_alpha_to{ control_id = "panel", entity_id = "e",
                                   time_line = {{0, 0}, {1, 1.5}} })", "Assert error"},
      {R"(hge.control_ge_restart("panel", "e"))",
       "can't restart graphics entity with id:'e' for control with id: panel"},
      {R"(hge.control_ge_finish("panel", "e"))",
       "can't restart graphics entity with id:'e' for control with id: panel"},
      {R"(hge.control_ge_set_sprite("panel", "e", "nothing"))",
       "Can't find sprite by name: nothing"},
      {R"(hge.control_ge_attach_ge("panel", "e", "panel", "e"))",
       "can't attach graphic entity to itself or its child"},
      {R"(hge.control_ge_sync_with_sound("panel", "e", "snd", ""))",
       "entity is not a sync entity. entity id: e in control: panel"},
      {R"(hge.control_move_to{ control_id = "panel" })", "no table 'points'"},
      {R"(hge.control_alpha_to{ control_id = "panel", time_line = {} })",
       "empty table 'time_line'."},
  };
  // The message carries a location before its text, so only the text is matched.
  for (const Case& c : cases) EXPECT_THAT(LuaError(c.code), HasSubstr(c.text)) << c.code;
}

// A position, size, hot spot, alpha, rotation, scale or move speed that is
// not a finite number would take the control or entity off the screen for
// good (it would take no clicks either): it is refused, with the value, and
// the control and the entity stay as they were.
TEST_F(ControlEntityFunctionsTest, NumbersThatAreNotFiniteAreRefused) {
  // Expected messages begin with the source that raised them, with the line number already turned
  // into N by WithoutLineNumbers. Motion speeds are checked in the motion transform, and every
  // other value in the Lua support code.
  const std::string script = "src\\lua_support(N):";
  const std::string motion = "src\\transforms\\motion_transform.cpp(N):";
  // 1e39 is beyond the range of a float, so it arrives as inf, and the message reports inf rather
  // than the number written in the script.
  const struct {
    const char* code;
    std::string text;
  } cases[] = {
      {R"(hge.control_ge_set_rotation("panel", "e", 0/0))", script + "rotation is not a number: nan"},
      {R"(hge.control_ge_set_rotation("panel", "e", 1/0))", script + "rotation is not a number: inf"},
      {R"(hge.control_ge_set_rotation("panel", "e", 1e39))", script + "rotation is not a number: inf"},
      {R"(hge.control_ge_add_rotation("panel", "e", -1/0))",
       script + "rotation is not a number: -inf"},
      {R"(hge.control_ge_set_rotation_ex{ control_id = "panel", entity_id = "e",
                                          rotation = 0/0, radius = 10 })",
       script + "rotation is not a number: nan"},
      {R"(hge.control_ge_set_scale("panel", "e", 0/0))", script + "scale is not a number: nan"},
      {R"(hge.control_ge_set_scale("panel", "e", 1/0))", script + "scale is not a number: inf"},
      {R"(hge.control_ge_rotate_to{ control_id = "panel", entity_id = "e",
                                    time_line = {{0, 0}, {1, 1/0}} })",
       script + "transform key frame value is not a number: inf"},
      {R"(hge.control_ge_rotate_ex_to{ control_id = "panel", entity_id = "e", radius = 5,
                                       time_line = {{0, 0/0}} })",
       script + "transform key frame value is not a number: nan"},
      {R"(hge.control_ge_scale_to{ control_id = "panel", entity_id = "e",
                                   time_line = {{0, 1}, {1, 0/0}} })",
       script + "transform key frame value is not a number: nan"},
      {R"(hge.control_ge_alpha_to{ control_id = "panel", entity_id = "e",
                                   time_line = {{0, 0/0}} })",
       script + "transform key frame value is not a number: nan"},
      {R"(hge.control_ge_move_to{ control_id = "panel", entity_id = "e",
                                  points = {{0, 0}, {50, 0}}, speed = 1/0 })",
       motion + "motion speed must be a positive number: inf"},
      {R"(hge.control_move_to{ control_id = "panel", points = {{0, 0}, {50, 0}}, speed = 1/0 })",
       motion + "motion speed must be a positive number: inf"},
      {R"(hge.control_ge_set_position("panel", "e", 0/0, 5))",
       script + "position is not a number: nan"},
      {R"(hge.control_ge_set_position("panel", "e", 5, -1/0))",
       script + "position is not a number: -inf"},
      {R"(hge.control_ge_set_hotspot("panel", "e", 1/0, 0))",
       script + "hot spot is not a number: inf"},
      {R"(hge.control_ge_set_hotspot("panel", "e", 0, 0/0))",
       script + "hot spot is not a number: nan"},
      {R"(hge.control_ge_set_alpha("panel", "e", 0/0))", script + "alpha is not a number: nan"},
      {R"(hge.control_ge_set_alpha("panel", "e", 1e39))", script + "alpha is not a number: inf"},
      {R"(hge.control_ge_set_rotation_ex{ control_id = "panel", entity_id = "e",
                                          anchor = {0/0, 0}, radius = 10 })",
       script + "anchor is not a number: nan"},
      {R"(hge.control_ge_set_rotation_ex{ control_id = "panel", entity_id = "e", radius = 1/0 })",
       script + "radius is not a number: inf"},
      {R"(hge.control_ge_rotate_ex_to{ control_id = "panel", entity_id = "e", anchor = {0, 1/0},
                                       time_line = {{0, 0}} })",
       script + "anchor is not a number: inf"},
      {R"(hge.control_ge_rotate_ex_to{ control_id = "panel", entity_id = "e", radius = 0/0,
                                       time_line = {{0, 0}} })",
       script + "radius is not a number: nan"},
      {R"(hge.control_ge_move_to{ control_id = "panel", entity_id = "e",
                                  points = {{0, 0}, {0/0, 0}} })",
       script + "transform point is not a number: nan"},
      {R"(hge.control_move_to{ control_id = "panel", points = {{1/0, 0}, {50, 0}} })",
       script + "transform point is not a number: inf"},
      {R"(hge.control_set_position("panel", 0/0, 5))", script + "position is not a number: nan"},
      {R"(hge.control_set_position("panel", 5, 1/0))", script + "position is not a number: inf"},
      {R"(hge.control_set_rect("panel", 0/0, 0, 10, 10))",
       script + "position is not a number: nan"},
      {R"(hge.control_set_rect("panel", 0, -1/0, 10, 10))",
       script + "position is not a number: -inf"},
      {R"(hge.control_set_rect("panel", 0, 0, 1/0, 10))", script + "size is not a number: inf"},
      {R"(hge.control_set_rect("panel", 0, 0, 10, 0/0))", script + "size is not a number: nan"},
  };
  // A known state that differs from the loaded one: rotation 30, scale 2, position (10, 20), hot
  // spot (3, 4). After each refused call, a change to any of these would show.
  Run(R"(hge.control_ge_set_position("panel", "e", 10, 20)
         hge.control_ge_set_hotspot("panel", "e", 3, 4)
         hge.control_ge_set_rotation("panel", "e", 30)
         hge.control_ge_set_scale("panel", "e", 2))");
  // Copied by value, so the later comparisons see the rectangle as it was before any case ran.
  const hgeRect panelAt = panel->rect;
  for (const auto& c : cases) {
    // The Lua error text ends in a newline, which the expected text must include.
    EXPECT_EQ(WithoutLineNumbers(LuaError(c.code)), c.text + "\n") << c.code;
    // Read through the script getter, so it is compared in the same terms as the 30 the setter was
    // given.
    Run(R"(rotation = hge.control_ge_get_rotation("panel", "e"))");
    EXPECT_NEAR(std::stod(Global("rotation")), 30.0, 1e-3) << c.code;
    EXPECT_FLOAT_EQ(e->GetScaleX(), 2.0f) << c.code;
    EXPECT_FLOAT_EQ(e->GetPosition().x, 10.0f) << c.code;
    EXPECT_FLOAT_EQ(e->GetPosition().y, 20.0f) << c.code;
    EXPECT_FLOAT_EQ(e->GetHotSpot().x, 3.0f) << c.code;
    EXPECT_FLOAT_EQ(e->GetHotSpot().y, 4.0f) << c.code;
    // Alpha was never set, so this checks that its loaded value of 1 is still in place.
    EXPECT_FLOAT_EQ(e->GetAlpha(), 1.0f) << c.code;
    // A refused move, rotate, scale or fade must leave no transform behind, on the entity or on
    // the control.
    EXPECT_FALSE(e->HasTransforms()) << c.code;
    EXPECT_FALSE(panel->HasTransforms()) << c.code;
    EXPECT_FLOAT_EQ(panel->rect.x1, panelAt.x1) << c.code;
    EXPECT_FLOAT_EQ(panel->rect.y1, panelAt.y1) << c.code;
    EXPECT_FLOAT_EQ(panel->rect.x2, panelAt.x2) << c.code;
    EXPECT_FLOAT_EQ(panel->rect.y2, panelAt.y2) << c.code;
  }
}

// The first call hangs "f" from "e" in "same" mode, so e's attached entity is f. The reverse call
// would close a loop, and it is refused.
TEST_F(ControlEntityFunctionsTest, AttachingRefusesLoopsThroughChildren) {
  Run(R"(hge.control_ge_attach_ge("panel", "e", "panel", "f", "same"))");
  EXPECT_EQ(e->GetAttachedEntity(), panel->GetEntityById("f"));
  EXPECT_THAT(LuaError(R"(hge.control_ge_attach_ge("panel", "f", "panel", "e"))"),
              HasSubstr("can't attach graphic entity to itself or its child"));
  Run(R"(hge.control_ge_set_position("panel", "e", 50, 60))");
  // In "same" mode the child takes the parent's position outright, so moving e to (50, 60) puts f
  // at x 50.
  EXPECT_FLOAT_EQ(panel->GetEntityById("f")->GetPosition().x, 50.0f);  // the child follows
}

TEST_F(ControlEntityFunctionsTest, TransformsRunAndOnFinishStartsTheNextMove) {
  Run(R"(
    finished = ""
    function second(c, ent) finished = finished .. c .. "/" .. ent .. ";" end
    function first(c, ent)
      finished = finished .. "first;"
      hge.control_ge_move_to{ control_id = c, entity_id = ent, points = {{50, 0}, {50, 10}},
                              speed = 10, on_finish = "second" }
    end
    hge.control_ge_move_to{ control_id = "panel", entity_id = "e", points = {{0, 0}, {10, 0}},
                            speed = 10, on_finish = "first" })");
  // A move puts the entity on its first point when it is started, before any update.
  EXPECT_FLOAT_EQ(e->GetPosition().x, 0.0f);  // at the first point at once
  panel->Update(0.5f);
  // 0.5 s at speed 10 covers 5 of the 10 units from (0, 0) to (10, 0).
  EXPECT_NEAR(e->GetPosition().x, 5.0f, 1e-3);
  // 1.1 s in all passes the 1 s the path needs. The handler "first" runs and starts a second move,
  // whose first point, (50, 0), is applied at once.
  panel->Update(0.6f);
  EXPECT_EQ(Global("finished"), "first;");
  EXPECT_FLOAT_EQ(e->GetPosition().x, 50.0f);
  // The second path is 10 units at speed 10, so 1.5 s ends it. Handlers get the control and entity
  // ids, which gives "panel/e".
  for (int i = 0; i < 3; ++i) panel->Update(0.5f);
  EXPECT_EQ(Global("finished"), "first;panel/e;");
  EXPECT_NEAR(e->GetPosition().y, 10.0f, 1e-3);

  Run(R"(hge.control_ge_alpha_to{ control_id = "panel", entity_id = "e",
                                  time_line = {{0, 0}, {1, 1}} })");
  // As with moves, a fade applies its first key value when it is started.
  EXPECT_FLOAT_EQ(e->GetAlpha(), 0.0f);
  panel->Update(0.5f);
  // Halfway through a one-second time line from 0 to 1 the alpha is about 0.5.
  EXPECT_NEAR(e->GetAlpha(), 0.5f, 1e-2);

  Run(R"(hge.control_ge_rotate_to{ control_id = "panel", entity_id = "e",
                                   time_line = {{0, 90}, {1, 180}} }
         r = hge.control_ge_get_rotation("panel", "e"))");
  // A rotation's first key, 90, is applied at once, as are a scale's 3 and an anchored rotation's
  // first angle.
  EXPECT_NEAR(std::stod(Global("r")), 90.0, 1e-3);
  Run(R"(hge.control_ge_scale_to{ control_id = "panel", entity_id = "e",
                                  time_line = {{0, 3}, {1, 1}} })");
  EXPECT_FLOAT_EQ(e->GetScaleX(), 3.0f);
  Run(R"(hge.control_ge_rotate_ex_to{ control_id = "panel", entity_id = "e", anchor = {100, 100},
                                      radius = 10, time_line = {{0, 90}, {1, 180}} })");
  // Angle 90 about (100, 100) at radius 10 gives x 110, as with set_rotation_ex.
  EXPECT_NEAR(e->GetPosition().x, 110.0f, 1e-3);

  // Two moves at once; removing without finishing leaves the entity where it is.
  Run(R"(hge.control_ge_remove_transform("panel", "e")
         hge.control_ge_move_to{ control_id = "panel", entity_id = "e", points = {{0, 0}, {100, 0}} }
         hge.control_ge_move_to{ control_id = "panel", entity_id = "e", points = {{0, 0}, {0, 100}} })");
  // Both moves run together for a second before they are removed without finishing.
  panel->Update(1.0f);
  Run(R"(hge.control_ge_remove_transform("panel", "e"))");
  const hgeVector stopped = e->GetPosition();
  panel->Update(1.0f);
  // Removed without finishing, the moves no longer act, so another second leaves the entity
  // exactly where it stopped.
  EXPECT_EQ(e->GetPosition().x, stopped.x);
  EXPECT_EQ(e->GetPosition().y, stopped.y);
  // Passing true to the removal jumps the curve move to its end, x 100, instead of leaving it part
  // way.
  Run(R"(hge.control_ge_move_to{ control_id = "panel", entity_id = "e",
                                 points = {{0, 0}, {100, 0}}, type_of_motion = "curve" }
         hge.control_ge_remove_transform("panel", "e", true))");
  EXPECT_NEAR(e->GetPosition().x, 100.0f, 1e-3);
}

// A zero-length fade whose finish handler fades again starts each new fade in
// the next frame: run in the same pass, the chain never ended within a frame.
// The same for a control's own transforms.
TEST_F(ControlEntityFunctionsTest, AZeroLengthTransformThatRestartsItselfRunsOnceAFrame) {
  Run(R"(
    entity_runs, control_runs = 0, 0
    function Again()
      entity_runs = entity_runs + 1
      hge.control_ge_alpha_to{ control_id = "panel", entity_id = "e", time_line = {{0, 1}},
                               on_finish = "Again" }
    end
    function ControlAgain()
      control_runs = control_runs + 1
      hge.control_alpha_to{ control_id = "panel", time_line = {{0, 1}}, on_finish = "ControlAgain" }
    end
    Again()
    ControlAgain())");
  // The two direct calls above count 1 each. Every frame then adds exactly one run to each chain,
  // so after frame k both counts read 1 + k.
  for (int frame = 1; frame <= 3; ++frame) {
    panel->Update(0.1f);
    EXPECT_EQ(Global("entity_runs"), std::to_string(1 + frame));
    EXPECT_EQ(Global("control_runs"), std::to_string(1 + frame));
  }
}

// Removing a transform "finished" jumps to the end of its time line, however
// long: stepped there it never returned.
TEST_F(ControlEntityFunctionsTest, RemovingATransformFinishedJumpsToItsEnd) {
  Run(R"(
    ends = 0
    function Ended(control, entity) ends = ends + 1 end)");
  // A time line ending at 3e5 s and one ending at 1e30 s. After half a second, both are still near
  // their start.
  for (const char* end : {"3e5", "1e30"}) {
    SCOPED_TRACE(end);
    Run(std::string(R"(hge.control_ge_alpha_to{ control_id = "panel", entity_id = "e",
                                               time_line = {{0, 0}, {)") +
        end + R"(, 1}}, on_finish = "Ended" })");
    panel->Update(0.5f);
    // With true, the alpha jumps to its last key, 1, and Ended runs once per pass, which makes two
    // runs in all.
    Run(R"(hge.control_ge_remove_transform("panel", "e", true))");
    EXPECT_FLOAT_EQ(e->GetAlpha(), 1.0f);
    EXPECT_FALSE(e->HasTransforms());
  }
  EXPECT_EQ(Global("ends"), "2");
}

// A finish handler is taken by name, as the function may be defined later;
// where none has the name when the transform ends, the error says which
// call took it and from which line of which script.
TEST_F(ControlEntityFunctionsTest, AFinishHandlerNoFunctionHasNamesTheCallThatTookIt) {
  const struct {
    const char* function;
    // Each table is placed after "on_finish = 0," so every call takes the number 0 as its handler,
    // which is looked up under the name '0'.
    const char* table;  // after on_finish = 0
  } cases[] = {
      {"control_move_to", R"(control_id = "panel", points = {{0, 0}, {1, 0}})"},
      {"control_alpha_to", R"(control_id = "panel", time_line = {{0, 0}, {1, 1}})"},
      {"control_ge_move_to", R"(control_id = "panel", entity_id = "e", points = {{0, 0}, {1, 0}})"},
      {"control_ge_alpha_to", R"(control_id = "panel", entity_id = "e", time_line = {{0, 0}, {1, 1}})"},
      {"control_ge_rotate_to", R"(control_id = "panel", entity_id = "e", time_line = {{0, 0}, {1, 1}})"},
      {"control_ge_rotate_ex_to",
       R"(control_id = "panel", entity_id = "e", anchor = {0, 0}, radius = 1, time_line = {{0, 0}, {1, 1}})"},
      {"control_ge_scale_to", R"(control_id = "panel", entity_id = "e", time_line = {{0, 0}, {1, 1}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    // The leading newline puts the hge call on the chunk's third line, which the expected message
    // reports as :3.
    const std::string chunk = std::string("\nfunction Test_Start()\n  hge.") + c.function +
                              "{ on_finish = 0, " + c.table + " }\nend\nTest_Start()\n";
    // The '@' prefix makes Lua treat the chunk name as a file name. The message shows that name
    // without the '@'.
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "@assets/data/scripts/test_panel.lua"), 0);
    // This run only defines and calls Test_Start, which starts the transform. The handler is not
    // looked up until the transform ends, so no error is raised here.
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    // Two seconds of update ends each of these transforms, and the missing handler is reported
    // then.
    EXPECT_EQ(CrushText([&] { panel->Update(2.0f); }),
              std::string("Can't find Lua function:'0'. (given to hge.") + c.function +
                  " at assets/data/scripts/test_panel.lua:3)");
    // Clears both the entity's and the control's transforms, so the next case starts with none
    // left over from this one.
    Run(R"(hge.control_ge_remove_transform("panel", "e") hge.control_clear_transformations("panel"))");
  }
}

TEST_F(ControlEntityFunctionsTest, SpriteAndCursor) {
  Run(R"(hge.control_ge_set_sprite("panel", "e", "pic2"))");
  ASSERT_NE(e->GetSprite(), nullptr);
  float tx, ty, tw, th;
  e->GetSprite()->GetTextureRect(&tx, &ty, &tw, &th);
  // Checks by its texture rectangle's x, 32, that the entity now draws pic2.
  EXPECT_FLOAT_EQ(tx, 32.0f);
}

// The cursor keeps an entity handed to it across screens, kept inside its
// control; once the control's screen is deleted the entity names no holder
// (its finish calls name none) and the cursor lets it go. Run under the
// sanitizers this reads no freed control.
TEST_F(ControlEntityFunctionsTest, AnEntityOnTheMouseOutlivingItsControlIsLetGo) {
  // Locals are destroyed in reverse order, so the installed services go before the cursor manager
  // they were given.
  auto cursors = std::make_unique<CursorManager>();
  const ScopedProgramServices installed;
  GetProgramServices().cursors = cursors.get();
  Run(R"(
    finished = ""
    function Finished(control, entity) finished = finished .. "[" .. control .. "/" .. entity .. "]" end
    hge.control_ge_attach_to_mouse("panel", "e")
    hge.control_ge_move_to{ control_id = "panel", entity_id = "e", points = {{0, 0}, {10, 0}},
                            speed = 1, on_finish = "Finished" })");
  ASSERT_EQ(cursors->GetAttachedEntity(), e);

  // The test switches to a second screen so that "screen_a" is not the current screen when it is
  // deleted.
  AGameWindow::AddScreen(std::make_shared<ControlScreen>(&engine, "screen_b"));
  AGameWindow::SetScreenById("screen_b");
  // The mouse is placed far outside the panel. The render keeps the entity's box within the
  // panel's (100, 200) to (150, 240), as the checks below show.
  engine.SetMousePos(900.0f, 700.0f);
  cursors->Render();  // kept inside the panel (100, 200) - (150, 240)
  EXPECT_EQ(e->GetHolder(), panel);
  EXPECT_LE(e->GetBoundingBox().x2, 150.0f);
  EXPECT_LE(e->GetBoundingBox().y2, 240.0f);

  // The weak pointer shows whether the screen really was freed. The panel pointer and the test's
  // own reference are dropped first, so the deletion releases the last owner.
  std::weak_ptr<ControlScreen> first = screen;
  panel = nullptr;
  screen.reset();
  AGameWindow::DeleteScreenById("screen_a");
  ASSERT_TRUE(first.expired());
  EXPECT_EQ(e->GetHolder(), nullptr);
  EXPECT_TRUE(e->IsHolderGone());
  engine.ClearRecords();
  cursors->Render();
  EXPECT_FALSE(cursors->GetAttachedEntity());
  EXPECT_TRUE(engine.quads.empty());
  // Finishing the move still calls its handler, now with an empty control id, which gives "[/e]".
  e->RemoveTransforms(true);
  EXPECT_EQ(Global("finished"), "[/e]");
}

TEST_F(ControlEntityFunctionsTest, ControlTransformsEffectsAndDescription) {
  Run(R"(
    done = ""
    function moved(id) done = done .. id
      hge.control_alpha_to{ control_id = id, time_line = {{0, 0.25}, {1, 1}} } end
    hge.control_move_to{ control_id = "panel", points = {{10, 20}, {30, 20}}, speed = 20,
                         on_finish = "moved" }
    text = hge.control_to_string("panel")
    pressed = hge.control_mouse_l_button("zone", true))");
  // A control's move also applies its first point at once. The entity keeps its offset of 1 and so
  // sits at 11.
  EXPECT_FLOAT_EQ(panel->rect.x1, 10.0f);
  EXPECT_FLOAT_EQ(e->GetPosition().x, 11.0f);  // entities follow the control
  EXPECT_THAT(Global("text"), HasSubstr("id = \"panel\"\nkind = \"image\""));
  // The area's mouse button call returns false here.
  EXPECT_EQ(Global("pressed"), "false");
  // The path from (10, 20) to (30, 20) is 20 units at speed 20, so one second ends it. 1.5 s runs
  // the handler, which starts a fade.
  panel->Update(1.5f);
  EXPECT_EQ(Global("done"), "panel");
  EXPECT_FLOAT_EQ(panel->rect.x1, 30.0f);
  // The fade's first key, 0.25, is applied at once: 0.25 × 255 = 63.75, stored as 63, which is
  // 0x3F.
  EXPECT_EQ(panel->color >> 24, 0x3Fu);  // the next transform's first alpha at once
  Build(R"({ { id = "ok", kind = "button", rect = {400, 400, 20, 10} } })");
  // The button spans x from 400 to 420, so 405 is inside and 395 is outside.
  Run(R"(inside = hge.button_test_point("ok", 405, 405)
         outside = hge.button_test_point("ok", 395, 405))");
  EXPECT_EQ(Global("inside") + Global("outside"), "truefalse");
  // Clearing the transforms stops the fade, so another second leaves the alpha at 0x3F.
  Run(R"(hge.control_clear_transformations("panel") hge.control_detach_magic_particles("panel"))");
  panel->Update(1.0f);
  EXPECT_EQ(panel->color >> 24, 0x3Fu);
}

}  // namespace

namespace {

// The same controls, and a control holding a Magic Particles effect as its
// entity "m", with the particles manager and the cursor manager at hand.
class MagicEntityFunctionsTest : public ControlEntityFunctionsTest {
 protected:
  // The services scope is opened and the effect file and its texture are added before anything
  // loads them. The manager reads from "assets/particles/", and "glow" is built only once both
  // managers are installed.
  void SetUp() override {
    installed = std::make_unique<ScopedProgramServices>();
    engine.AddFile("assets/particles/effects.ptc", std::string(kEffectsFile));
    engine.AddTexture("assets/particles/img/dot.png", 4, 4, 0xFF00FF00);
    ControlEntityFunctionsTest::SetUp();
    magic = std::make_unique<MagicParticlesManager>(&engine, "assets/particles/");
    cursors = std::make_unique<CursorManager>();
    GetProgramServices().magicParticles = magic.get();
    GetProgramServices().cursors = cursors.get();
    Build(R"({ { id = "glow", kind = "image", rect = {300, 300, 50, 40},
                 graphics_entities = { { id = "m", magic_particles = "glow_loop",
                                         position = {5, 5} } } } })");
    glow = Find("glow");
    m = glow->GetEntityById("m");
  }
  // The base tear-down runs first, while the services are still installed; only then is the scope
  // closed.
  void TearDown() override {
    ControlEntityFunctionsTest::TearDown();
    installed.reset();
  }

  // A frame of the game's as far as these entities go: the controls and
  // their transforms, and the cursor with what it carries.
  void PlayFrame() {
    panel->Update(0.1f);
    glow->Update(0.1f);
    cursors->Render();
  }

  // Created in SetUp and released with the test.
  std::unique_ptr<ScopedProgramServices> installed;
  std::unique_ptr<MagicParticlesManager> magic;
  std::unique_ptr<CursorManager> cursors;
  AControl* glow = nullptr;
  std::shared_ptr<Entity> m;
};

}  // namespace

// The cursor and a parent in centre mode ask what they place for its box and
// hot spot at every frame, which a Magic Particles effect has not: such an
// entity is refused at the call, with its kind's text and the function's
// name, a Lua error a pcall catches, and nothing changes. In the other mode
// a parent only hands its point on, which it can. Frames later all still
// runs.
TEST_F(MagicEntityFunctionsTest, AnEntityWithoutABoxIsRefusedWhereItWouldBePlaced) {
  // The text a refused call raises, before the name of the function that took the entity.
  const std::string noBox =
      "src\\entity.cpp(N):Unsupported action for Entity::MagicParticlesStrategy.";
  const struct {
    const char* code;
    // An empty error means the call is expected to succeed.
    std::string error;  // empty: accepted
  } cases[] = {
      {R"(hge.control_ge_attach_to_mouse("glow", "m"))", noBox + " (control_ge_attach_to_mouse)"},
      {R"(hge.control_ge_attach_to_mouse("glow", "m", "center"))",
       noBox + " (control_ge_attach_to_mouse)"},
      {R"(hge.control_ge_attach_to_mouse("glow", "m", "none"))",
       noBox + " (control_ge_attach_to_mouse)"},
      {R"(hge.control_ge_attach_ge("glow", "m", "panel", "e"))", noBox + " (control_ge_attach_ge)"},
      {R"(hge.control_ge_attach_ge("glow", "m", "panel", "e", "center"))",
       noBox + " (control_ge_attach_ge)"},
      {R"(hge.control_ge_attach_ge("glow", "m", "panel", "e", "none"))", ""},
      // The effect as the child: its parent places it by the parent's box.
      {R"(hge.control_ge_attach_ge("panel", "f", "glow", "m", "center"))", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Wrapped in pcall, a refused call comes back as ok and err globals instead of failing the
    // run, which shows that the error can be caught.
    Run(std::string("ok, err = pcall(function() ") + c.code + " end)");
    EXPECT_EQ(Global("ok"), c.error.empty() ? "true" : "false");
    if (!c.error.empty()) {
      EXPECT_EQ(WithoutLineNumbers(Global("err")), c.error + "\n");
    }
    // After every case, accepted or not, the cursor holds no entity.
    EXPECT_EQ(cursors->GetAttachedEntity(), nullptr);
  }
  // Only the "none" case attached anything from glow: "e" now hangs from the effect.
  EXPECT_EQ(m->GetAttachedEntity(), e);
  // The last case hung the effect from "f" in centre mode.
  EXPECT_EQ(panel->GetEntityById("f")->GetAttachedEntity(), m);

  // Both parents move, each for a few frames, and the children follow.
  Run(R"(hge.control_ge_move_to{ control_id = "glow", entity_id = "m",
                                 points = {{0, 0}, {40, 0}}, speed = 100 }
         hge.control_ge_move_to{ control_id = "panel", entity_id = "f",
                                 points = {{0, 0}, {0, 40}}, speed = 100 })");
  // Ten frames of 0.1 s make 1 s. Each path is 40 units at speed 100, so both ends are reached by
  // 0.4 s.
  for (int frame = 0; frame < 10; ++frame) PlayFrame();
  EXPECT_NEAR(m->GetPosition().x, 40.0f, 1e-3);
  // The child placed in "none" mode takes the effect's point as it is.
  EXPECT_EQ(e->GetPosition().x, m->GetPosition().x);
  EXPECT_EQ(e->GetPosition().y, m->GetPosition().y);
  // The effect, as a child, follows "f" down to y 40.
  EXPECT_NEAR(panel->GetEntityById("f")->GetPosition().y, 40.0f, 1e-3);
}
