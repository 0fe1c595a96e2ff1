// Buttons driven through the GUI with scripted mouse input: states, hooks,
// clicks, the hover sound, hit masks, scripted states and the event hook.
#include <cmath>
#include <cstring>
#include <functional>

#include "controls/button.h"
#include "widget_fixture.h"

namespace {

using Controls::Button;
using Controls::TransformButton;

// Tests load buttons from Lua lists; each hook bound to `note` shows up in Calls() as the control
// id and its arguments, and Calls() also empties that record, so a bare call discards what loading
// or earlier steps noted.
class ButtonTest : public WidgetTest {
 protected:
  // A 100 x 40 button at (100, 100) whose over and button hooks note their
  // arguments.
  void LoadButton(const std::string& extra = "") {
    // The extra keys follow a trailing comma, which Lua allows, so an empty string still gives a
    // valid table; id_in_cpp 7 is the value a click reports.
    Load("{ { id = 'ok', kind = 'button', id_in_cpp = 7, rect = {100, 100, 100, 40},"
         "    on_mouse_over = note,"
         "    on_mouse_l_button = note, on_mouse_r_button = note,"
         "    on_mouse_over_snd = 'hover', " + extra + " } }");
  }
  Button& ok() { return Get<Button>("ok"); }
};

TEST_F(ButtonTest, OverPressReleaseMoveTheStateAndReportTheClickByTheInteractFlags) {
  struct Case {
    const char* flags;
    int pressResult;
    int releaseResult;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"interact_on_up = true", 0, 7},
      {"interact_on_down = true", 7, 0},
      {"interact_on_up = true, interact_on_down = true", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // A fresh GUI per case, so each button is loaded anew in the normal state.
    gui = std::make_unique<hgeGUI>();
    LoadButton(c.flags);
    Calls();
    EXPECT_EQ(Frame(150, 120), 0);
    EXPECT_EQ(ok().GetState(), Button::kOver);
    // Press reports 7 only with interact_on_down and Release only with interact_on_up; with both
    // flags both edges report.
    EXPECT_EQ(Press(150, 120), c.pressResult);
    EXPECT_EQ(ok().GetState(), Button::kPressed);
    EXPECT_EQ(ok().GetPreviousState(), Button::kOver);
    EXPECT_EQ(Release(150, 120), c.releaseResult);
    EXPECT_EQ(ok().GetState(), Button::kOver);
    // Hooks run whatever the flags say.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ok true", "ok true", "ok false"}));
    EXPECT_EQ(Frame(300, 300), 0);
    EXPECT_EQ(ok().GetState(), Button::kNormal);
    // Leaving the rect sends the over hook false and returns the state to normal.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ok false"}));
  }
}

TEST_F(ButtonTest, MouseMoveCallsItsHookInControlCoordinatesAndIsNeverAClick) {
  LoadButton("interact_on_up = true, interact_on_down = true, on_mouse_move = note");
  Frame(150, 120);
  Calls();
  // 160.7 - 100 and 125.2 - 100 arrive as 60 and 25: the hook gets the point relative to the
  // rect's corner with fractions dropped, and a move reports no click even with both interact
  // flags.
  EXPECT_EQ(Frame(160.7f, 125.2f), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ok 60 25"}));
}

TEST_F(ButtonTest, FadingAndDisabledButtonsIgnoreTheMouseButtons) {
  LoadButton("interact_on_up = true, interact_on_down = true");
  Frame(150, 120);
  Calls();
  // An alpha of 0xFE, one step below opaque, already counts as fading.
  ok().SetColor(0xFEFFFFFF);
  EXPECT_EQ(Press(150, 120), 0);
  EXPECT_EQ(Release(150, 120), 0);
  EXPECT_FALSE(ok().MouseRButton(false));
  EXPECT_EQ(ok().GetState(), Button::kOver);
  EXPECT_TRUE(Calls().empty());

  ok().SetColor(0xFFFFFFFF);
  // A disabled button turns down every mouse call, keeps its state and runs no hook.
  ok().SetState(Button::kDisabled);
  EXPECT_FALSE(ok().MouseLButton(true));
  EXPECT_FALSE(ok().MouseRButton(false));
  ok().MouseOver(true);
  EXPECT_FALSE(ok().MouseMove(3, 4));
  EXPECT_EQ(ok().GetState(), Button::kDisabled);
  EXPECT_TRUE(Calls().empty());
  // A disabled button is not enabled, so the GUI does not route the mouse to it.
  EXPECT_FALSE(ok().bEnabled);
  EXPECT_TRUE(ok().bVisible);
}

TEST_F(ButtonTest, APressThatLeavesTheButtonIsReleasedWithoutHookOrClick) {
  LoadButton("interact_on_up = true");
  Frame(150, 120);
  Press(150, 120);
  Calls();
  // The GUI holds the button while the left button is down and hands it the
  // release wherever the mouse is.
  EXPECT_EQ(Release(400, 400), 0);
  // The state returns to over, not normal, and no click is reported despite interact_on_up.
  EXPECT_EQ(ok().GetState(), Button::kOver);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ButtonTest, RightButtonNeedsNoHit) {
  LoadButton("interact_on_up = true");
  // The mouse is far outside the rect, and the right button is handed to the control directly.
  engine.SetMousePos(500, 500);
  Calls();
  // Releasing the right button reports a click through interact_on_up without any hit test;
  // pressing it reports none but still moves the state to pressed.
  EXPECT_TRUE(ok().MouseRButton(false));
  EXPECT_FALSE(ok().MouseRButton(true));
  EXPECT_EQ(ok().GetState(), Button::kPressed);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ok false", "ok true"}));
}

TEST_F(ButtonTest, HoverSoundPlaysOnlyWhenTheMouseComesOverANormalButton) {
  LoadButton("interact_on_up = true");
  Frame(150, 120);
  EXPECT_EQ(EffectsPlayed(), 1);
  Press(150, 120);
  Release(150, 120);
  // Focus and over from state 1 stay silent.
  ok().MouseOver(true);
  EXPECT_EQ(EffectsPlayed(), 1);
  Frame(300, 300);
  Frame(150, 120);
  EXPECT_EQ(EffectsPlayed(), 2);
  // The sound key 'hover' is played as the effect named hover.wav.
  EXPECT_EQ(engine.SoundCallsOf("Effect_PlayEx").back().name, "hover.wav");
}

TEST_F(ButtonTest, HitMaskLetsAClickOnItsTransparentPartFallToTheControlBeneath) {
  // The mask's left half is transparent.
  hgeSprite* mask = AddSprite("mask", 10, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) engine.SetTexel(mask->GetTexture(), x, y, 0x00FFFFFF);
  Load("{ { id = 'under', kind = 'button', id_in_cpp = 5, rect = {100, 100, 100, 40},"
       "    interact_on_up = true },"
       "  { id = 'over', kind = 'button', id_in_cpp = 6, rect = {100, 100, 100, 40},"
       "    interact_on_up = true, sprites = { hit = 'mask' } } }");
  Frame(120, 120);
  Press(120, 120);
  EXPECT_EQ(Release(120, 120), 5);
  Frame(180, 120);
  Press(180, 120);
  EXPECT_EQ(Release(180, 120), 6);
}

TEST_F(ButtonTest, SetStateShowsHidesEnablesAndRefusesOtherStates) {
  LoadButton();
  struct Case {
    int state;
    bool visible;
    bool enabled;
  };
  // State 4 hides and disables, 3 stays visible but disabled, and 0 to 2 are visible and enabled.
  for (const Case& c : {Case{4, false, false}, Case{0, true, true}, Case{3, true, false},
                        Case{2, true, true}, Case{1, true, true}}) {
    ok().SetState(c.state);
    EXPECT_EQ(ok().GetState(), c.state);
    EXPECT_EQ(ok().bVisible, c.visible) << c.state;
    EXPECT_EQ(ok().bEnabled, c.enabled) << c.state;
  }
  for (int bad : {5, -1}) {
    // rfind from position 0 matches only at the start, so this checks the crash message's prefix.
    EXPECT_EQ(CrushText([&] { ok().SetState(bad); }).rfind(
                  "Invalid buttons state from Lua function: ", 0),
              0u);
  }
  // Refused states leave the last valid one, 1, in place.
  EXPECT_EQ(ok().GetState(), 1);
}

TEST_F(ButtonTest, HiddenButtonDrawsNothingNotEvenItsEntities) {
  AddSprite("up", 10, 10);
  Load("{ { id = 'ok', kind = 'button', rect = {0, 0, 50, 50}, sprites = { up = 'up' },"
       "    graphics_entities = { { id = 'dot', sprite = 'up', position = {5, 5} } } } }");
  ok().Render();
  // One quad for the up picture and one for the entity.
  EXPECT_EQ(engine.quads.size(), 2u);
  engine.ClearRecords();
  ok().SetState(Button::kHidden);
  ok().Render();
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(ButtonTest, PictureOfTheStateIsStretchedOverTheRect) {
  AddSprite("up", 10, 10, 0xFF0000FF);
  AddSprite("lit", 10, 10, 0xFF00FF00);
  Load("{ { id = 'ok', kind = 'button', rect = {20, 30, 50, 40},"
       "    sprites = { up = 'up', over = 'lit' } } }");
  ok().SetState(Button::kOver);
  ok().Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  const hgeQuad& q = engine.quads[0];
  EXPECT_EQ(q.tex, resources.sprites["lit"]->GetTexture());
  EXPECT_FLOAT_EQ(q.v[0].x, 20.0f);
  EXPECT_FLOAT_EQ(q.v[0].y, 30.0f);
  // The corners are the rect's: 20 + 50 = 70 across and 30 + 40 = 70 down.
  EXPECT_FLOAT_EQ(q.v[2].x, 70.0f);
  EXPECT_FLOAT_EQ(q.v[2].y, 70.0f);
  // Without a picture for the state only the caption and entities draw.
  engine.ClearRecords();
  // No pressed picture was given.
  ok().SetState(Button::kPressed);
  ok().Render();
  EXPECT_TRUE(engine.quads.empty());
}

// A button draws its kept quad again while nothing changed: after every
// change the quad must be the one its state's picture lays out afresh.
TEST_F(ButtonTest, TheDrawnQuadFollowsStateColourAndPlace) {
  AddSprite("up", 10, 10, 0xFF0000FF);
  AddSprite("lit", 10, 10, 0xFF00FF00);
  Load("{ { id = 'ok', kind = 'button', rect = {20, 30, 50, 40},"
       "    sprites = { up = 'up', over = 'lit' } } }");
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* picture;
  };
  // Each step changes one input of the kept quad, or nothing, before the drawn quad is compared
  // with a fresh layout.
  const Step steps[] = {
      {"first", [] {}, "up"},
      {"unchanged", [] {}, "up"},
      {"over", [&] { ok().SetState(Button::kOver); }, "lit"},
      {"back", [&] { ok().SetState(Button::kNormal); }, "up"},
      {"moved", [&] { ok().MoveBy(3.5f, -1.0f); }, "up"},
      {"offset", [&] { ok().SetRect(hgeRect(1, 2, 3, 4)); }, "up"},
      {"faded", [&] { ok().SetColor(0x80FFFFFF); }, "up"},
      {"reloaded", [&] {
         // Loading again with another up picture must replace the kept quad.
         ASSERT_EQ(luaL_dostring(L, "return { id = 'ok', kind = 'button', rect = {20, 30, 50, 40},"
                                    "  sprites = { up = 'lit' } }"), 0);
         ok().LoadFromLuaTable(L, "widgets", nullptr);
         lua_pop(L, 1);
       }, "lit"},
  };
  for (const Step& step : steps) {
    step.change();
    engine.ClearRecords();
    ok().Render();
    ASSERT_EQ(engine.quads.size(), 1u) << step.what;
    const hgeQuad drawn = engine.quads[0];
    // A copy of the state's sprite, so colouring it leaves the shared resource unchanged.
    hgeSprite fresh(*resources.sprites[step.picture]);
    fresh.SetColor(ok().color);
    const hgeRect& by = ok().GetOffsetRect();
    const hgeRect& at = ok().rect;
    engine.ClearRecords();
    // Each rect corner is shifted by the matching corner of the offset rect, so an offset of (1,
    // 2, 3, 4) moves the top-left by (1, 2) and the bottom-right by (3, 4).
    fresh.RenderStretch(at.x1 + by.x1, at.y1 + by.y1, at.x2 + by.x2, at.y2 + by.y2);
    // The byte comparison covers every vertex, the texture and the blend, so any stale field
    // fails.
    EXPECT_EQ(std::memcmp(&drawn, &engine.quads.at(0), sizeof drawn), 0) << step.what;
  }
}

TEST_F(ButtonTest, EventHookSetsStateAndVisibility) {
  // The handler's return value becomes the button's state.
  Run("function state_of(name, sender) note(name, sender); return next_state end");
  LoadButton("on_event = { event_names = {'SHOW'}, handler = state_of }");
  Calls();
  Run("next_state = 4");
  ok().OnEvent(Event("SHOW", "menu", 0));
  EXPECT_EQ(ok().GetState(), 4);
  // State 4 hides the button; the next step's state 3 shows it again.
  EXPECT_FALSE(ok().bVisible);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SHOW menu"}));
  Run("next_state = 3");
  ok().OnEvent(Event("SHOW", "menu", 0));
  EXPECT_EQ(ok().GetState(), 3);
  EXPECT_TRUE(ok().bVisible);
  Run("next_state = 9");
  EXPECT_EQ(CrushText([&] { ok().OnEvent(Event("SHOW", "menu", 0)); })
                .rfind("Invalid buttons state from Lua function: ", 0),
            0u);
  // An event not listed in event_names is refused with a crash message.
  EXPECT_EQ(CrushText([&] { ok().OnEvent(Event("HIDE", "menu", 0)); }),
            "OnEvent call with error event type: HIDE");
}

TEST_F(ButtonTest, EventWithoutHandlerOnlyShowsTheButton) {
  LoadButton("on_event = { event_names = {'SHOW'} }");
  ok().SetState(Button::kHidden);
  ok().OnEvent(Event("SHOW", "menu", 0));
  EXPECT_TRUE(ok().bVisible);
  // Without a handler the button is shown, yet its state stays hidden.
  EXPECT_EQ(ok().GetState(), Button::kHidden);
}

TEST_F(ButtonTest, FocusAndReset) {
  LoadButton();
  // Focus turns a normal button to over and unfocusing turns it back; a disabled button ignores
  // focus.
  ok().Focus(true);
  EXPECT_TRUE(ok().IsFocused());
  EXPECT_EQ(ok().GetState(), Button::kOver);
  ok().Focus(false);
  EXPECT_EQ(ok().GetState(), Button::kNormal);
  ok().SetState(Button::kDisabled);
  ok().Focus(true);
  EXPECT_EQ(ok().GetState(), Button::kDisabled);
  // Reset returns both the state and the previous state to normal.
  ok().Reset();
  EXPECT_EQ(ok().GetState(), Button::kNormal);
  EXPECT_EQ(ok().GetPreviousState(), Button::kNormal);
}

TEST_F(ButtonTest, LoadsItsKeysAndDumpsItsHooksAndFlags) {
  hgeFont* font = AddFont("menu_font");
  LoadButton("text = 'Play', font = 'menu_font', static = true, interact_on_up = true");
  EXPECT_EQ(ok().GetText(), "Play");
  EXPECT_TRUE(ok().bStatic);
  EXPECT_TRUE(ok().bEnabled);
  EXPECT_TRUE(ok().GetSavedEnabled());
  ok().Render();
  EXPECT_FALSE(engine.quads.empty());  // the caption
  (void)font;
  const std::string dump = ok().Dump();
  // Flags dump as 0 and 1, interact_on_up directly before interact_on_down.
  EXPECT_NE(dump.find("\ninteract_on_up = 1\ninteract_on_down = 0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("on_mouse_l_button"), std::string::npos) << dump;
}

// ---- transform button ----

class TransformButtonTest : public WidgetTest {
 protected:
  TransformButton& tb() { return Get<TransformButton>("tb"); }
};

TEST_F(TransformButtonTest, UntransformedButtonNeverTouchesTheEngineTransform) {
  AddSprite("up", 10, 10);
  Load("{ { id = 'tb', kind = 'transform_button', rect = {100, 100, 100, 40},"
       "    sprites = { up = 'up' } } }");
  // Scale 1 is what a table without scale gives.
  EXPECT_FLOAT_EQ(tb().GetScale(), 1.0f);
  tb().Render();
  EXPECT_EQ(engine.quads.size(), 1u);
  // At scale 1 and angle 0 the quad is drawn plainly, with no engine transform set or reset.
  EXPECT_TRUE(engine.transforms.empty());
}

TEST_F(TransformButtonTest, DrawsUnderTheTransformAboutItsPivotAndResetsIt) {
  AddSprite("up", 10, 10);
  Load("{ { id = 'tb', kind = 'transform_button', rect = {100, 100, 100, 40},"
       "    sprites = { up = 'up' }, angle = 90, scale = 2, hot_spot_offset = {50, 20} } }");
  // The 90 degrees from the table are kept in radians.
  EXPECT_NEAR(tb().GetAngle(), 1.5707963f, 1e-6f);
  tb().Render();
  ASSERT_EQ(engine.transforms.size(), 2u);
  const FakeEngine::Transform& set = engine.transforms[0];
  // The pivot is the rect's corner plus hot_spot_offset: (100 + 50, 100 + 20).
  EXPECT_FLOAT_EQ(set.x, 150.0f);
  EXPECT_FLOAT_EQ(set.y, 120.0f);
  EXPECT_FLOAT_EQ(set.rot, tb().GetAngle());
  EXPECT_FLOAT_EQ(set.hscale, 2.0f);
  EXPECT_FLOAT_EQ(set.vscale, 2.0f);
  // The second call puts every transform value back to zero.
  const FakeEngine::Transform& reset = engine.transforms[1];
  EXPECT_EQ(reset.x + reset.y + reset.dx + reset.dy + reset.rot + reset.hscale + reset.vscale,
            0.0f);
}

TEST_F(TransformButtonTest, IsHitWhereItIsDrawn) {
  Load("{ { id = 'tb', kind = 'transform_button', rect = {100, 100, 100, 40},"
       "    hot_spot_offset = {50, 20} } }");
  struct Case {
    float angle;  // degrees
    float scale;
    float x, y;
    bool hit;
  };
  // Pivot (150, 120); the button spans 50 either side and 20 above and below it.
  const Case cases[] = {
      {0, 2, 245, 120, true},    // scaled out beyond the rect
      {0, 2, 255, 120, false},
      {0, 0.5f, 190, 120, false},  // inside the rect, outside the shrunk button
      {0, 0.5f, 170, 125, true},
      {90, 1, 150, 160, true},   // turned clockwise: its right end points down
      {90, 1, 190, 120, false},
      {0, 0, 150, 120, false},   // scale 0 draws nothing
  };
  // At scale 2 the button reaches 100 past the pivot, to x 250, so 245 hits and 255 misses; at 0.5
  // it spans 25 across and 10 up and down, so 190 misses and (170, 125) hits; turned 90 degrees
  // its 50-long right half points down to y 170, while across it spans only 20, so (190, 120)
  // misses.
  for (const Case& c : cases) {
    // Degrees become radians through the single-precision value of pi / 180; the hot spot is
    // passed back unchanged.
    tb().SetTransform(c.angle * 0.01745329238474369f, c.scale, tb().GetHotSpotOffset());
    EXPECT_EQ(tb().HitTest(c.x, c.y), c.hit)
        << c.angle << " deg x" << c.scale << " at " << c.x << "," << c.y;
  }
}

}  // namespace
