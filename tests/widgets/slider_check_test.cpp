// The slider's value, drag and event clamp, and the check box's clicks and
// hit test, through the GUI where the GUI decides.
#include <cmath>

#include "controls/check.h"
#include "controls/slider.h"
#include "widget_fixture.h"

namespace {

// The usable span runs from the padding to the width minus the padding, here 10 to 90. The value
// is (x - 10) / 80 clamped to 0..1, so x = 50 gives 0.5 and x = 95 gives 1.
TEST(SliderValueAt, PaddingTenOnAHundredWideTrack) {
  struct Case {
    float x;
    float value;
  };
  for (const Case& c : {Case{-20, 0}, Case{5, 0}, Case{10, 0}, Case{50, 0.5f}, Case{90, 1},
                        Case{95, 1}, Case{400, 1}})
    EXPECT_FLOAT_EQ(SliderValueAt(c.x, 100, 10), c.value) << c.x;
}

// A padding of half the width or more, a zero width, or a NaN position each gives 0.
TEST(SliderValueAt, NoRoomBetweenThePaddingsGivesZeroNeverNaN) {
  for (float padding : {50.0f, 60.0f})
    for (float x : {0.0f, 50.0f, 100.0f}) EXPECT_EQ(SliderValueAt(x, 100, padding), 0.0f);
  EXPECT_EQ(SliderValueAt(0, 0, 0), 0.0f);
  EXPECT_EQ(SliderValueAt(std::nanf(""), 100, 10), 0.0f);
}

class SliderTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Run("function slider_moved(v) note('move', string.format('%.2f', v)) end\n"
        "function slider_button(v, down) note('button', string.format('%.2f', v), down) end\n"
        "function slider_event(name, sender) return event_value end");
    // 'volume' spans x 100 to 200 and reports 9 when activated. 'tall' is vertical and spans y 100
    // to 200. The event handler returns the global event_value.
    Load("{ { id = 'volume', kind = 'slider', id_in_cpp = 9, rect = {100, 200, 100, 20},"
         "    padding = 10, on_move = slider_moved, on_mouse_l_button = slider_button,"
         "    on_event = { event_names = {'SET'}, handler = slider_event } },"
         "  { id = 'tall', kind = 'slider', rect = {300, 100, 20, 100}, padding = 10,"
         "    is_vertical = true } }");
  }
  Slider& volume() { return Get<Slider>("volume"); }
};

TEST_F(SliderTest, PressSetsTheValueFromTheMouseAndIsNeverAClick) {
  EXPECT_FALSE(volume().bStatic);
  EXPECT_TRUE(volume().bEnabled);
  // x 150 is 50 into the track, and (50 - 10) / 80 = 0.5. The press returns 0 and is reported only
  // through on_mouse_l_button, with no move call.
  EXPECT_EQ(Press(150, 210), 0);
  EXPECT_FLOAT_EQ(volume().GetValue(), 0.5f);
  EXPECT_TRUE(volume().IsPressed());
  // The mouse moves there with the button held (a drag), then lets go.
  EXPECT_EQ(Release(105, 210), 0);
  // Local x 5 lies inside the padding, so the drag sets 0 and the release reports 0.
  EXPECT_FLOAT_EQ(volume().GetValue(), 0.0f);
  EXPECT_FALSE(volume().IsPressed());
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"button 0.50 true", "move 0.00", "button 0.00 false"}));
}

TEST_F(SliderTest, DragFollowsTheMouseBeyondTheTrackWhileTheButtonIsHeld) {
  Press(150, 210);
  Calls();
  // A move the slider is given, far beyond its right end.
  EXPECT_TRUE(volume().MouseMove(300, 50));
  EXPECT_FLOAT_EQ(volume().GetValue(), 1.0f);
  EXPECT_TRUE(volume().MouseMove(-300, 50));
  EXPECT_FLOAT_EQ(volume().GetValue(), 0.0f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"move 1.00", "move 0.00"}));
  // Through the GUI: a drag frame reports the slider.
  engine.PressKey(HGEK_LBUTTON);
  // Local x 70 gives (70 - 10) / 80 = 0.75, and the frame returns the slider's id, 9.
  EXPECT_EQ(Frame(170, 210), 9);
  EXPECT_FLOAT_EQ(volume().GetValue(), 0.75f);
  Release(170, 210);
  engine.PressKey(HGEK_LBUTTON);
  EXPECT_FALSE(volume().MouseMove(50, 10));  // no longer pressed
  engine.ReleaseKey(HGEK_LBUTTON);
  volume().MouseLButton(true);  // pressed, but the button is up
  // A move needs both the pressed state and the left button held down. Either one alone gives
  // false.
  EXPECT_FALSE(volume().MouseMove(50, 10));
}

TEST_F(SliderTest, VerticalSliderRunsAlongItsHeight) {
  Slider& tall = Get<Slider>("tall");
  EXPECT_EQ(Press(310, 170), 0);
  // Local y 70 along the height gives (70 - 10) / 80 = 0.75.
  EXPECT_FLOAT_EQ(tall.GetValue(), 0.75f);
}

TEST_F(SliderTest, EventResultIsClampedToZeroToOne) {
  for (const auto& [given, stored] :
       {std::pair<const char*, float>{"0.25", 0.25f}, {"1.5", 1.0f}, {"-2", 0.0f}}) {
    Run(std::string("event_value = ") + given);
    volume().OnEvent(Event("SET", "options", 0));
    EXPECT_FLOAT_EQ(volume().GetValue(), stored) << given;
  }
  // An event name missing from event_names raises this message, which is read here through
  // CrushText.
  EXPECT_EQ(CrushText([&] { volume().OnEvent(Event("OTHER", "options", 0)); }),
            "can't find event name 'OTHER'.");
}

TEST_F(SliderTest, KnobIsDrawnAtTheValueAlongTheTrack) {
  AddSprite("track", 10, 10);
  hgeSprite* knob = AddSprite("knob", 8, 8);
  // The hotspot at the knob's centre puts the drawn corner 4 pixels up and to the left of the
  // computed point, hence 126 and 206.
  knob->SetHotSpot(4, 4);
  Load("{ { id = 'drawn', kind = 'slider', rect = {100, 200, 100, 20}, padding = 10,"
       "    back_sprite = 'track', curret_sprite = 'knob' } }");
  Slider& drawn = Get<Slider>("drawn");
  // SetValue clamps as well, so 1.2 is stored as 1.
  drawn.SetValue(1.2f);
  EXPECT_FLOAT_EQ(drawn.GetValue(), 1.0f);
  drawn.SetValue(0.25f);
  drawn.Render();
  ASSERT_EQ(engine.quads.size(), 2u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].x, 200.0f);  // the track over the rect
  // Knob centre: 100 + 10 + 80 * 0.25 = 130, 200 + 10 = 210.
  EXPECT_FLOAT_EQ(engine.quads[1].v[0].x, 126.0f);
  EXPECT_FLOAT_EQ(engine.quads[1].v[0].y, 206.0f);
}

TEST_F(SliderTest, DeveloperModeIgnoresTheMouse) {
  volume().SetValue(0.3f);
  SetDeveloperMode(true);
  // In developer mode, neither the press, the move nor the release changes the value or calls a
  // hook.
  Press(150, 210);
  EXPECT_FALSE(volume().MouseMove(80, 10));
  Release(150, 210);
  EXPECT_FLOAT_EQ(volume().GetValue(), 0.3f);
  EXPECT_TRUE(Calls().empty());
}

class CheckTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // A round box: its top-left 4 x 4 corner is transparent.
    hgeSprite* back = AddSprite("box", 16, 16);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) engine.SetTexel(back->GetTexture(), x, y, 0x00000000);
    AddSprite("pin", 16, 16);
    Run("function clicked(v) note('click', v) end\n"
        "function right(v) note('right', v) end\n"
        "function check_event(name, sender) return event_value end");
    // The button 'under' is loaded first with the same rect, so the check lies over it. A click
    // the check lets through reaches the button, which reports 5 on release.
    Load("{ { id = 'under', kind = 'button', id_in_cpp = 5, rect = {100, 100, 32, 32},"
         "    interact_on_up = true },"
         "  { id = 'full', kind = 'check', id_in_cpp = 8, rect = {100, 100, 32, 32},"
         "    back_sprite = 'box', pin_sprite = 'pin', on_click = clicked,"
         "    on_mouse_r_button = right,"
         "    on_event = { event_names = {'SET'}, handler = check_event } } }");
  }
  Check& full() { return Get<Check>("full"); }
};

TEST_F(CheckTest, PressAloneDoesNothingTheReleaseToggles) {
  // The press returns 0 and leaves the value alone. The release toggles it, calls on_click with
  // the new value and returns 8.
  EXPECT_EQ(Press(120, 120), 0);
  EXPECT_FALSE(full().GetValue());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Release(120, 120), 8);
  EXPECT_TRUE(full().GetValue());
  Press(120, 120);
  EXPECT_EQ(Release(120, 120), 8);
  EXPECT_FALSE(full().GetValue());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"click true", "click false"}));
}

TEST_F(CheckTest, TransparentCornerTakesRightClicksButLetsLeftClicksFallThrough) {
  // (102, 102) lies on the corner: 32 / 16 = 2 screen pixels a texel.
  EXPECT_FALSE(full().HitTest(102, 102));
  // (110, 102) is texel (5, 1), outside the 4 x 4 corner, so it hits.
  EXPECT_TRUE(full().HitTest(110, 102));
  Press(102, 102);
  EXPECT_EQ(Release(102, 102), 5);  // the button beneath
  EXPECT_FALSE(full().GetValue());
  engine.SetMousePos(102, 102);
  // A right release over the transparent corner is still taken and reported with false. A right
  // press returns false and calls nothing.
  EXPECT_TRUE(full().MouseRButton(false));
  EXPECT_FALSE(full().MouseRButton(true));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"right false"}));
  engine.SetMousePos(140, 102);
  // (140, 102) lies beyond the rect's right edge at 132, so nothing is taken.
  EXPECT_FALSE(full().MouseRButton(false));
}

TEST_F(CheckTest, PinIsDrawnOnlyWhenChecked) {
  full().Render();
  // Unchecked, only the box is drawn. Checked, the pin follows as the second quad.
  EXPECT_EQ(engine.quads.size(), 1u);
  engine.ClearRecords();
  full().SetValue(true);
  full().Render();
  ASSERT_EQ(engine.quads.size(), 2u);
  EXPECT_EQ(engine.quads[1].tex, resources.sprites["pin"]->GetTexture());
}

TEST_F(CheckTest, EventSetsTheValue) {
  Run("event_value = true");
  full().OnEvent(Event("SET", "options", 0));
  EXPECT_TRUE(full().GetValue());
  Run("event_value = false");
  full().OnEvent(Event("SET", "options", 0));
  EXPECT_FALSE(full().GetValue());
  // Dump writes the false value as 0.
  EXPECT_NE(full().Dump().find("value = 0"), std::string::npos);
}

TEST_F(CheckTest, DeveloperModeIgnoresTheMouse) {
  SetDeveloperMode(true);
  engine.SetMousePos(120, 120);
  // Developer mode turns both buttons away: neither returns true, toggles the value or calls a
  // hook.
  EXPECT_FALSE(full().MouseLButton(false));
  EXPECT_FALSE(full().MouseRButton(false));
  EXPECT_FALSE(full().GetValue());
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
