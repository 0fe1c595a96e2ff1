/*
 * Checks AControl behaviour through the ControlTest fixture, which builds controls from Lua table
 * text, looks them up by id, runs Lua and reads its globals. The tests cover hiding by a fixed
 * offset, colour and alpha passed down to children and entities, colour parsing, the messages of
 * failed loads, and the Lua event hook, including screens deleted while an event is being
 * dispatched. Others drive transformations, transform callbacks, children and hints, entity draw
 * offsets, Dump text, attached effects, and the global GUI settings and id counter. Some tests end
 * by checking that lua_gettop is 0, so the paths they drive leave nothing on the Lua stack.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "controls/control_effect.h"
#include "controls/control_fixture.h"
#include "controls/ihint.h"
#include "entities/entity.h"

using ::testing::HasSubstr;

namespace {

// Both screen-deletion tests below run the same two dispatches through this helper, so they differ
// only in what is listening.
class AControlTest : public ControlTest {
 protected:
  // Dispatches "PING" twice in one content scope, the first time from
  // "first": what the script has in "heard" after each. A handler deletes
  // screen_a meanwhile, and it is gone once the scope has ended.
  std::vector<std::string> HeardInTwoDispatches() {
    std::vector<std::string> heard;
    {
      // Both dispatches run inside this one scope, so the second one meets screen_a already
      // deleted but not yet destroyed, which is the state both tests need.
      const AGameWindow::ContentScope scope;
      DispatchProgramEvent("PING", "first");
      heard.push_back(Global("heard"));
      // Clearing heard between the dispatches makes the second entry hold only what the second
      // dispatch added.
      Run("heard = ''");
      DispatchProgramEvent("PING", "again");
      heard.push_back(Global("heard"));
    }
    EXPECT_FALSE(AGameWindow::GetScreenById("screen_a"));
    return heard;
  }
};

TEST_F(AControlTest, HidingShiftsOnceAndContainerChildrenKeepTheirState) {
  Build(R"({ { id = "p", kind = "image", rect = {100, 10, 50, 50},
               graphics_entities = { { id = "e1", sprite = "pic", position = {5, 6} } },
               controls = { { id = "kid", kind = "image", rect = {1, 1, 5, 5} },
                            { id = "box", kind = "image", is_container = true } } } })");
  AControl* p = Find("p");
  AControl* kid = Find("kid");
  AControl* box = Find("box");
  const auto entity = p->GetEntityById("e1");
  ASSERT_TRUE(entity);
  // The entity's stored position is in screen space: the control's x of 100 plus the entity's own
  // 5.
  EXPECT_FLOAT_EQ(entity->GetPosition().x, 105.0f);

  p->SetHide(true);
  // The second hide must change nothing; otherwise x1 would be 100 + 2 * 10000 = 20100 instead of
  // 10100.
  p->SetHide(true);
  EXPECT_FLOAT_EQ(p->rect.x1, 10100.0f);
  EXPECT_FALSE(p->bVisible);
  EXPECT_TRUE(IsControlMovedAway(p));
  // MoveBy moves every child, container or not; only the hide flag skips it.
  EXPECT_FLOAT_EQ(kid->rect.x1, 10101.0f);
  EXPECT_FALSE(kid->bVisible);
  EXPECT_TRUE(box->bVisible);
  EXPECT_TRUE(entity->IsHidden());
  EXPECT_FLOAT_EQ(entity->GetPosition().x, 10105.0f);

  p->SetHide(false);
  // Likewise a second show must not subtract the offset again, which would leave x1 at -9900.
  p->SetHide(false);
  EXPECT_FLOAT_EQ(p->rect.x1, 100.0f);
  EXPECT_FLOAT_EQ(kid->rect.x1, 101.0f);
  EXPECT_TRUE(kid->bVisible);
  EXPECT_FALSE(entity->IsHidden());
  box->SetHide(true);
  // A container hidden on its own stays hidden when its parent is shown again; showing p does not
  // touch box's flag.
  p->SetHide(false);
  EXPECT_FALSE(box->bVisible);
}

TEST_F(AControlTest, ColourAndAlphaReachChildrenAndEntities) {
  Build(R"({ { id = "p", kind = "image", color = "0x80FF0000",
               graphics_entities = { { id = "e1", sprite = "pic" } },
               controls = { { id = "kid", kind = "image",
                              controls = { { id = "grandkid", kind = "image" } } } } } })");
  AControl* p = Find("p");
  EXPECT_EQ(p->color, 0x80FF0000u);
  // SetColor replaces the whole ARGB value on p and passes it down recursively, so kid, grandkid
  // and p's entity all take 0xFF00FF00.
  p->SetColor(0xFF00FF00);
  EXPECT_EQ(Find("kid")->color, 0xFF00FF00u);
  EXPECT_EQ(Find("grandkid")->color, 0xFF00FF00u);
  EXPECT_EQ(p->GetEntityById("e1")->GetColor(), 0xFF00FF00u);
  // SetAlpha rewrites only the top byte: 0.0 turns 0xFF00FF00 into 0x0000FF00, and the change
  // reaches the grandchild and the entity as well.
  p->SetAlpha(0.0f);
  EXPECT_EQ(p->color, 0x0000FF00u);
  EXPECT_EQ(Find("grandkid")->color, 0x0000FF00u);
  EXPECT_NEAR(p->GetEntityById("e1")->GetAlpha(), 0.0f, 1e-6);
}

TEST_F(AControlTest, ColourTextIsReadAsHexadecimal) {
  Build(R"({ { id = "a", kind = "image", color = "FF102030" },
             { id = "b", kind = "image", color = 255 },
             { id = "c", kind = "image" } })");
  // Text is read as hexadecimal with or without the 0x prefix.
  EXPECT_EQ(Find("a")->color, 0xFF102030u);
  // A Lua number is read through its decimal digits as hex, so 255 becomes 0x255, not 0xFF.
  EXPECT_EQ(Find("b")->color, 0x255u);
  // With no color field a control is opaque white, 0xFFFFFFFF.
  EXPECT_EQ(Find("c")->color, 0xFFFFFFFFu);
}

TEST_F(AControlTest, LoadingErrors) {
  struct Case {
    const char* controls;
    const char* message;
  };
  // Each case builds a screen from the text and expects the failure message to contain the given
  // part: an on_event that is not a table, or that lacks event_names, fails the same way, and an
  // entity may not reuse a control's id.
  const Case cases[] = {
      {R"({ { id = "a", kind = "image", on_event = "x" } })", "can't find 'event_names' element."},
      {R"({ { id = "a", kind = "image", on_event = { handler = "f" } } })",
       "can't find 'event_names' element."},
      {R"({ { id = "a", kind = "image", on_event = { event_names = { {} } } } })",
       "AControl::LoadFromLuaTable"},
      {R"({ { id = "taken", kind = "image" },
            { id = "a", kind = "image", graphics_entities = { { id = "taken", sprite = "pic" } } } })",
       "entity with id: taken collide with control with this id."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controls);
    EXPECT_THAT(BuildError(c.controls), HasSubstr(c.message));
  }
  // LoadFromLuaTable reads the table on top of the Lua stack; each case pushes one value and pops
  // it itself, and the final lua_gettop of 0 shows that each failed load left exactly that one
  // value.
  AControl control("", 0, 0, 0, 0, 0, "image");
  Push(R"({ id = "q", kind = "label" })");
  // The kind in the table must match the kind the control was created with.
  EXPECT_EQ(CrushText([&] { control.LoadFromLuaTable(L, "s", nullptr); }), "kind is not 'image'.");
  lua_pop(L, 1);
  Push("5");
  EXPECT_EQ(CrushText([&] { control.LoadFromLuaTable(L, "s", nullptr); }),
            "not table on top of stack.");
  lua_pop(L, 1);
  Push(R"({ id = "q" })");
  EXPECT_EQ(CrushText([&] { control.LoadFromLuaTable(L, "s", nullptr); }),
            "no 'kind' element in table.");
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(AControlTest, TheEventHook) {
  // pick logs "name/sender;" into seen and returns "pic2", which the control takes as its new
  // sprite, so a changed sprite shows that a handler ran.
  Run(R"(
    seen = ""
    function pick(name, sender) seen = seen .. name .. "/" .. sender .. ";" return "pic2" end)");
  Build(R"({ { id = "img", kind = "image", sprite = "pic",
               on_event = { event_names = { "SWAP", 7 }, handler = "pick" } },
             { id = "local", kind = "image", sprite = "pic",
               on_event = { event_names = { "SWAP" }, handler = "pick", check_location = true } },
             { id = "quiet", kind = "image", sprite = "pic", on_event = { event_names = { "SWAP" } } } })");
  Image* img = Find<Image>("img");
  Image* local = Find<Image>("local");
  // Event names may be numbers in the table; they are kept as strings, so 7 becomes "7".
  EXPECT_EQ(img->GetEventNames(), (std::vector<std::string>{"SWAP", "7"}));

  DispatchProgramEvent("SWAP", "me");
  EXPECT_EQ(img->GetSpriteName(), "pic2");
  EXPECT_EQ(local->GetSpriteName(), "pic2");
  // quiet lists the event but has no handler, so its sprite is unchanged and it logs nothing; seen
  // holds one entry each for img and local.
  EXPECT_EQ(Find<Image>("quiet")->GetSpriteName(), "pic");
  EXPECT_EQ(Global("seen"), "SWAP/me;SWAP/me;");
  EXPECT_EQ(lua_gettop(L), 0);

  // Another screen is current: check_location ignores the event.
  auto other = std::make_shared<ControlScreen>(&engine, "screen_b");
  AGameWindow::AddScreen(other);
  AGameWindow::SetScreenById("screen_b");
  Run("seen = ''");
  // local's sprite is put back to "pic" first, so that a handler call would show up as "pic2"
  // again.
  local->SetSprite("pic");
  DispatchProgramEvent("SWAP", "again");
  EXPECT_EQ(local->GetSpriteName(), "pic");
  // The single entry is img's, which has no check_location and still hears the event.
  EXPECT_EQ(Global("seen"), "SWAP/again;");

  // OnEvent with a name that is not in the control's list fails instead of being ignored.
  EXPECT_EQ(CrushText([&] { img->OnEvent(Event("OTHER", "", 0)); }),
            "can't find event name 'OTHER'.");

  // Redefining pick to raise a Lua error makes the dispatch fail with the call-error prefix, and
  // the stack is still left empty afterwards.
  Run("function pick() error('boom') end");
  EXPECT_THAT(CrushText([] { DispatchProgramEvent("SWAP"); }),
              HasSubstr("error in call lua function: "));
  EXPECT_EQ(lua_gettop(L), 0);
}

// A handler deletes its own screen in the middle of a dispatch (the screen
// lives on until the content running has ended): the rest of that dispatch
// reaches none of the screen's controls, nested ones included, while the
// controls of another screen still hear it.
TEST_F(AControlTest, TheControlsOfAScreenDeletedDuringADispatchHearNoMoreOfIt) {
  // note appends the sender; note_and_delete also asks for screen_a to be deleted from inside the
  // handler.
  Run(R"(
    heard = ""
    function note(name, sender) heard = heard .. sender .. ";" return "pic" end
    function note_and_delete(name, sender)
      note(name, sender)
      hge.delete_screen_by_id("screen_a")
      return "pic"
    end)");
  auto other = std::make_shared<ControlScreen>(&engine, "screen_b");
  AGameWindow::AddScreen(other);
  Build(R"({ { id = "first", kind = "image", on_event = { event_names = { "PING" }, handler = "note_and_delete" } },
             { id = "second", kind = "image", on_event = { event_names = { "PING" }, handler = "note" },
               controls = { { id = "kid", kind = "image",
                              on_event = { event_names = { "PING" }, handler = "note" } } } } })");
  // elsewhere is built on screen_b, so it hears both dispatches: in the first it adds "first;"
  // after first's own entry, and in the second its "again;" is the only entry, since second and
  // kid on screen_a add nothing.
  Build(R"({ { id = "elsewhere", kind = "image", on_event = { event_names = { "PING" }, handler = "note" } } })",
        other.get());
  // screen_a's first control, then screen_b's.
  EXPECT_EQ(HeardInTwoDispatches(), (std::vector<std::string>{"first;first;", "again;"}));
}

// The same for the extended animations of the screen's controls' entities
// (loaded with their control, nested ones included, or added to one later):
// they hold no link to their screen but its mark, and hear no more of the
// dispatch once it is set, while another screen's still do.
TEST_F(AControlTest, TheEntityAnimationsOfAScreenDeletedDuringADispatchHearNoMoreOfIt) {
  // The control's handler logs a fixed "control;" while walker_heard logs the sender, so a
  // walker's entry can be told apart from the control's.
  Run(R"(
    heard = ""
    function note_and_delete(name, sender)
      heard = heard .. "control;"
      hge.delete_screen_by_id("screen_a")
      return "pic"
    end
    function walker_heard(name, sender) heard = heard .. sender .. ";" return "pause" end)");
  // Builds the Lua text of one entity whose animation_ex listens for PING and calls walker_heard;
  // the name is used both as the entity id and as the animation name.
  const auto walker = [](const std::string& name) {
    return "{ id = '" + name + "', animation_ex = { name = '" + name +
           "', on_event = { event_names = { 'PING' }, handler = 'walker_heard' }, "
           "sequences = { { name = 'walk', hge_anim = 'anim' } } } }";
  };
  auto other = std::make_shared<ControlScreen>(&engine, "screen_b");
  AGameWindow::AddScreen(other);
  Build(R"({ { id = "first", kind = "image",
               on_event = { event_names = { "PING" }, handler = "note_and_delete" } },
             { id = "holder", kind = "image", graphics_entities = { )" + walker("loaded") + R"( },
               controls = { { id = "kid", kind = "image",
                              graphics_entities = { )" + walker("nested") + R"( } } } } })");
  // other is on screen_b, so its walker gives the "first;" after "control;" and the only entry of
  // the second dispatch.
  Build("{ { id = 'elsewhere', kind = 'image', graphics_entities = { " + walker("other") + " } } }",
        other.get());
  // This entity is loaded on its own with screen_a's id and only then attached to holder, covering
  // animations added after the control was built.
  auto added = std::make_shared<Entity>();
  Push(walker("added"));
  added->LoadFromLuaTable(L, "screen_a");
  lua_pop(L, 1);
  Find("holder")->AddEntity(added);
  // screen_a's first control, then screen_b's animation.
  EXPECT_EQ(HeardInTwoDispatches(), (std::vector<std::string>{"control;first;", "again;"}));
}

TEST_F(AControlTest, ADestroyedControlLeavesTheEventBus) {
  Run("count = 0 function pick() count = count + 1 return 'pic' end");
  {
    // The screen, and the control built on it, is destroyed at the closing brace; the first
    // dispatch reaches the control, so count becomes 1.
    ControlScreen temporary(&engine, "temporary");
    Build(R"({ { id = "gone", kind = "image", on_event = { event_names = { "PING" }, handler = "pick" } } })",
          &temporary);
    DispatchProgramEvent("PING");
  }
  // Once the control is destroyed it must no longer be called, so count stays at 1, read back from
  // Lua as text.
  DispatchProgramEvent("PING");
  EXPECT_EQ(Global("count"), "1");
}

// Clears its control's transformations from inside its own update, as a
// finish handler calling control_clear_transformations does.
class ClearingTransform : public ITransform {
 public:
  explicit ClearingTransform(AControl* control) : m_control(control) {}
  void Reset() override {}
  void Update(float) override {
    ++updates;
    m_control->ClearTransformations();
  }
  void OnFinish() override {}
  // It never finishes by itself, so only its ClearTransformations call takes it off the list.
  bool IsFinished() override { return false; }
  int updates = 0;

 private:
  AControl* m_control;
};

// Counts updates and reports itself finished only after OnFinish has run, so a test can see
// whether the control stepped it or finished it.
class CountingTransform : public ITransform {
 public:
  void Reset() override {}
  void Update(float) override { ++updates; }
  void OnFinish() override { finished = true; }
  bool IsFinished() override { return finished; }
  int updates = 0;
  bool finished = false;
};

TEST_F(AControlTest, ATransformThatClearsTheListDuringTheUpdate) {
  AControl control("c", 0, 0, 0, 10, 10, "image");
  auto clearing = std::make_shared<ClearingTransform>(&control);
  auto after = std::make_shared<CountingTransform>();
  control.AddTransformation(clearing);
  control.AddTransformation(after);
  clearing.reset();  // the control's list holds the only references
  // The first update runs clearing, which empties the list and so drops the last reference to
  // itself while its own Update is still running; after has left the list by then and is never
  // stepped.
  control.Update(0.1f);
  EXPECT_FALSE(control.HasTransforms());
  EXPECT_EQ(after->updates, 0);  // removed before its turn
  control.Update(0.1f);
  EXPECT_EQ(after->updates, 0);

  auto ends = std::make_shared<CountingTransform>();
  control.AddTransformation(ends);
  // UpdateTransforms steps the list once; FinishTransforms then calls OnFinish on what is left and
  // empties the list.
  control.UpdateTransforms(0.1f);
  EXPECT_EQ(ends->updates, 1);
  control.FinishTransforms();
  EXPECT_TRUE(ends->finished);
  EXPECT_FALSE(control.HasTransforms());
}

TEST_F(AControlTest, TransformCallbacksCallLua) {
  Run(R"(finished = "" steps = ""
         function on_done(id) finished = finished .. id end
         function on_step(id) steps = steps .. id .. ";" end)");
  Build(R"({ { id = "p", kind = "image", on_transform = "on_step",
               controls = { { id = "kid", kind = "image", on_transform = "on_step" } } } })");
  // OnTransformStep calls each control's on_transform function with that control's id, p first and
  // then its child kid.
  Find("p")->OnTransformStep();
  // OnTransformFinished calls the named global with p's id; an empty name calls nothing, so
  // finished is just "p".
  Find("p")->OnTransformFinished("on_done");
  Find("p")->OnTransformFinished("");
  EXPECT_EQ(Global("steps"), "p;kid;");
  EXPECT_EQ(Global("finished"), "p");
}

TEST_F(AControlTest, ChildrenHintsAndOffsets) {
  AControl parent("p", 0, 100, 200, 50, 50, "image");
  AControl child("c", 0, 1, 2, 3, 4, "image");
  // Adding the same child twice, or a null pointer, still leaves one child, placed relative to the
  // parent so that (1, 2) becomes (101, 202).
  parent.AddChild(&child);
  parent.AddChild(&child);
  parent.AddChild(nullptr);
  EXPECT_EQ(parent.GetChildren().size(), 1u);
  EXPECT_FLOAT_EQ(child.rect.x1, 101.0f);
  EXPECT_FLOAT_EQ(child.rect.y1, 202.0f);

  struct TestHint : AControl, IHint {
    TestHint() : AControl("hint", 0, 0, 0, 10, 10, "hint") {}
    void StartShow() override { calls += "show;"; }
    void StartHide() override { calls += "hide;"; }
    std::string calls;
  } hint;
  // SetHint also records parent as the hint's parent.
  parent.SetHint(&hint);
  EXPECT_EQ(parent.GetHint(), &hint);
  EXPECT_EQ(hint.GetParent(), &parent);
  // Mouse over shows the hint and leaving hides it; hiding the parent hides it once more, which
  // gives "show;hide;hide;".
  parent.MouseOver(true);
  parent.MouseOver(false);
  parent.SetHide(true);
  EXPECT_EQ(hint.calls, "show;hide;hide;");

  hgeRect offset(3, 4, 5, 6);
  // The rect passed to the parent's SetRect is what the child's GetOffsetRect reports, so its x2
  // is 5.
  parent.SetRect(offset);
  EXPECT_FLOAT_EQ(child.GetOffsetRect().x2, 5.0f);
  // The child keeps its distance of 1 from the parent, so moving p to x 0 puts child at 1.
  parent.SetPosition(0, 0);
  EXPECT_FLOAT_EQ(child.rect.x1, 10001.0f - 10100.0f + 100.0f);
}

TEST_F(AControlTest, EntitiesAreDrawnAtTheOffsetOnlyWhenItsCornerIsSet) {
  Build(R"({ { id = "p", kind = "image", rect = {10, 20, 0, 0},
               graphics_entities = { { id = "e1", sprite = "pic", position = {0, 0} } } } })");
  AControl* p = Find("p");
  const auto entity = p->GetEntityById("e1");
  const float hotX = 16.0f;  // the sprite's hot spot is its top-left corner
  (void)hotX;
  engine.ClearRecords();
  p->SetRect(hgeRect(0, 0, 30, 30));  // only x2, y2 set: unshifted
  p->Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  // The first vertex x of the drawn quad is the reference point; once x1 is set to 7, the same
  // entity is drawn 7 further right.
  const float unshifted = engine.quads[0].v[0].x;
  engine.ClearRecords();
  p->SetRect(hgeRect(7, 0, 0, 0));
  p->Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, unshifted + 7.0f);
  EXPECT_FLOAT_EQ(entity->GetPosition().x, 10.0f);  // put back
}

TEST_F(AControlTest, DumpText) {
  Build(R"({ { id = "p", kind = "image", rect = {100, 200, 50, 60}, sprite = "pic",
               controls = { { id = "kid", kind = "image", rect = {10, 20, 5, 5}, param = "xy",
                              color = "0x80FF0001" } } } })");
  // kid's rect is dumped in screen space, 100 + 10 and 200 + 20, and its parent line gives its
  // offset from p.
  EXPECT_EQ(Find("kid")->Dump(),
            "id = \"kid\"\nkind = \"image\"\nrect = {110, 220, 5, 5}\nparent = {10 ,20}\n"
            "bStatic = 1\nbEnabled = 0\nbVisible = 1\ncolor = 80ff01\nparam = xy\nsprite = \"\"");
  // For p only the first 66 characters, its id, kind, rect and parent lines, are compared; a
  // control without a parent shows {0 ,0}.
  EXPECT_EQ(Find("p")->Dump().substr(0, 66),
            "id = \"p\"\nkind = \"image\"\nrect = {100, 200, 50, 60}\nparent = {0 ,0}\n");
}

TEST_F(AControlTest, ControlEffectsPlayUntilTheyStop) {
  AControl control("c", 0, 0, 0, 10, 10, "image");
  struct Effect : AControlEffect {
    int left = 2;
    int renders = 0;
    // Update returns true once the effect is done: left goes 2, 1, 0, so the second update ends
    // it.
    bool Update(float) override { return --left <= 0; }
    void Render() override { ++renders; }
  };
  auto effect = std::make_shared<Effect>();
  control.AttachMagicParticles(effect);
  control.Render();
  control.Update(0.1f);
  control.Update(0.1f);
  control.Render();
  // Only the first Render drew the effect; after Update reported it done, the control no longer
  // renders it.
  EXPECT_EQ(effect->renders, 1);
  EXPECT_EQ(effect->left, 0);
  control.AttachMagicParticles(effect);
  // Attaching again and then detaching straight away leaves nothing to draw.
  control.DetachMagicParticles();
  control.Render();
  EXPECT_EQ(effect->renders, 1);

  // A real effect without an emitter is accepted; updating it reports it.
  ControlEffect empty{MagicParticles()};
  EXPECT_THAT(CrushText([&] { empty.Update(0.1f); }), HasSubstr("not initialized"));
}

TEST_F(AControlTest, GuiSettings) {
  engine.SetIni("settings", "dialog_outside_color", "0x40102030");
  // The ini value is read as hex text; the hide offset and threshold checked next are 10000 and
  // 5000.
  LoadGuiSettings(&engine);
  EXPECT_EQ(GetDialogOutsideColor(), 0x40102030u);
  EXPECT_FLOAT_EQ(GetGuiHideOffset(), 10000.0f);
  EXPECT_EQ(GetGuiHideThreshold(), 5000);
  // Without an engine, the outside colour falls back to 0x88000000.
  LoadGuiSettings(nullptr);
  EXPECT_EQ(GetDialogOutsideColor(), 0x88000000u);
  // TakeNextGuiId hands out consecutive ids; a control given -1 takes the next one, first + 2
  // after the two taken here, while any other id such as 77 is kept.
  const int first = TakeNextGuiId();
  EXPECT_EQ(TakeNextGuiId(), first + 1);
  AControl numbered("n", 77, 0, 0, 0, 0, "image");
  EXPECT_EQ(numbered.id, 77);
  AControl counted("n", -1, 0, 0, 0, 0, "image");
  EXPECT_EQ(counted.id, first + 2);
  // A control built this way starts out static and disabled.
  EXPECT_TRUE(counted.bStatic);
  EXPECT_FALSE(counted.bEnabled);
}

}  // namespace
