// The progress bar's and the animated number's timelines, and the
// post-render layer.
#include <gtest/gtest.h>

#include <climits>

#include "controls/number.h"
#include "controls/post_render.h"
#include "controls/progress_bar.h"
#include "controls/widget_input_fixture.h"
#include "core/player.h"

namespace {

// Builds one progress control at rect (100, 200) sized 200x20 under the given id. Plays counts the
// engine log lines that carry both the "not found sound(PlayEffect)" text and the given name,
// which is how a played change sound shows up in this fixture.
class ProgressTest : public WidgetInputTest {
 protected:
  // The extra text is pasted into the Lua table literal as further fields, so it must be valid Lua
  // such as "value = 0.2, time_to_fill = 2000".
  ProgressBar* Make(const std::string& extra, const std::string& id = "bar") {
    Build(R"({ { id = ")" + id + R"(", kind = "progress", rect = {100, 200, 200, 20}, )" + extra +
          " } }");
    return Find<ProgressBar>(id);
  }
  int Plays(const char* name) const {
    int n = 0;
    for (const std::string& line : engine.log)
      if (line.find("not found sound(PlayEffect)") != std::string::npos &&
          line.find(name) != std::string::npos)
        ++n;
    return n;
  }
};

TEST_F(ProgressTest, HalfABarTakesHalfTheFillTimeBothWays) {
  Run("full_calls = 0 function OnFull(id, v) full_calls = full_calls + 1 end");
  ProgressBar* bar = Make("value = 0.2, got_max_call_back = 'OnFull'");
  // The default fill time is 1000 ms for the whole bar, so the 0.5 span from 0.2 to 0.7 takes 0.5
  // s, and after 0.25 s the value is 0.2 + 0.25 = 0.45.
  EXPECT_EQ(bar->GetTimeToFill(), 1000);
  bar->SetTargetValue(0.7f);
  EXPECT_EQ(bar->GetState(), ProgressBar::kAnimating);
  bar->Update(0.25f);
  EXPECT_NEAR(bar->GetValue(), 0.45f, 1e-5f);
  bar->Update(0.25f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.7f);
  EXPECT_EQ(bar->GetState(), ProgressBar::kIdle);

  bar->SetTargetValue(0.2f);
  bar->Update(0.25f);
  EXPECT_NEAR(bar->GetValue(), 0.45f, 1e-5f);
  // 0.26 s is more than the 0.25 s left, yet the value stops exactly on the target instead of
  // passing it.
  bar->Update(0.26f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.2f);
  EXPECT_EQ(bar->GetState(), ProgressBar::kIdle);
  // Going to 0.7 and back never reaches 1.0, so the full handler never ran.
  EXPECT_EQ(Global("full_calls"), "0");
}

TEST_F(ProgressTest, ReachingFullCallsTheHandlerOnceAndValuesAreClamped) {
  Run("full_log = '' function OnFull(id, v) full_log = full_log .. id .. '=' .. v .. ';' end");
  ProgressBar* bar = Make("value = 0.5, got_max_call_back = 'OnFull', time_to_fill = 2000");
  bar->SetTargetValue(1.5f);
  // The target is clamped into 0..1 as soon as it is set, before any update.
  EXPECT_FLOAT_EQ(bar->GetTargetValue(), 1.0f);
  // At 2000 ms per full bar the 0.5 span takes 1 s. Five 0.3 s steps (1.5 s) run past it, and the
  // handler must still run only once, with the id and the value 1.
  for (int i = 0; i < 5; ++i) bar->Update(0.3f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
  EXPECT_EQ(Global("full_log"), "bar=1;");
  // SetValue clamps below as well: -3 becomes 0.
  bar->SetValue(-3.0f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
  EXPECT_EQ(bar->GetState(), ProgressBar::kIdle);
}

TEST_F(ProgressTest, NothingMovesWhileTheGameIsPausedAndFillTimeZeroIsInstant) {
  ProgressBar* bar = Make("value = 0.1");
  bar->SetTargetValue(0.9f);
  // The clock flags are global, so each one is cleared right after its check to let the following
  // steps run on a moving clock.
  GameClock::SetPaused(true);
  bar->Update(1.0f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.1f);
  GameClock::SetPaused(false);
  GameClock::SetStopped(true);
  bar->Update(1.0f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.1f);
  GameClock::SetStopped(false);

  // A fill time of zero or below makes the bar land on its target after one zero-length update.
  // Each bar gets its own id ("i0", "i-5") so Find returns the one just built.
  for (const char* time : {"0", "-5"}) {
    ProgressBar* instant =
        Make(std::string("value = 0.1, time_to_fill = ") + time, std::string("i") + time);
    instant->SetTargetValue(0.8f);
    instant->Update(0.0f);
    EXPECT_FLOAT_EQ(instant->GetValue(), 0.8f) << time;
    EXPECT_EQ(instant->GetState(), ProgressBar::kIdle);
  }
}

TEST_F(ProgressTest, BackToTheShownValueGoesIdleAndTheSoundStops) {
  ProgressBar* bar = Make("value = 0.3, on_change_value_snd = 'tick'");
  bar->SetTargetValue(0.9f);
  // One update while animating plays the change sound once.
  bar->Update(0.1f);
  EXPECT_EQ(Plays("tick"), 1);
  // Setting the target to the value now shown ends the animation at once, so the five updates
  // below add no ticks.
  bar->SetTargetValue(bar->GetValue());
  EXPECT_EQ(bar->GetState(), ProgressBar::kIdle);
  for (int i = 0; i < 5; ++i) bar->Update(0.1f);
  EXPECT_EQ(Plays("tick"), 1);
  // The target already set changes nothing.
  const float shown = bar->GetValue();
  bar->SetTargetValue(shown);
  EXPECT_EQ(bar->GetState(), ProgressBar::kIdle);
}

TEST_F(ProgressTest, EventsAnimateOnTheOwnerScreenAndSetAtOnceElsewhere) {
  Run("function BarValue(name, sender) return 0.9 end");
  ProgressBar* bar = Make(
      "value = 0.1, on_change_value_snd = 'tick', "
      "on_event = { event_names = {'BAR'}, handler = 'BarValue' }");
  // On the owner screen the handler's 0.9 becomes a target, so the shown value stays 0.1 until
  // updates run.
  player->Dispatch(Event("BAR", "test", 0));
  EXPECT_EQ(bar->GetState(), ProgressBar::kAnimating);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.1f);

  // The bar is reset so that the second dispatch's jump to 0.9 can be seen.
  bar->SetValue(0.1f);
  auto other = std::make_shared<ControlScreen>(&engine, "screen_b");
  AGameWindow::AddScreen(other);
  // With another screen current, the same event sets the value directly and the bar stays idle.
  AGameWindow::SetScreenById("screen_b");
  player->Dispatch(Event("BAR", "test", 0));
  EXPECT_EQ(bar->GetState(), ProgressBar::kIdle);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.9f);
  bar->SetTargetValue(0.2f);
  bar->Update(0.1f);
  EXPECT_EQ(Plays("tick"), 0);  // only the owner screen sounds
}

TEST_F(ProgressTest, TheMiddleIsCutToTheFill) {
  ProgressBar* bar = Make("middle_sprite = 'pic', value = 0.5");
  engine.ClearRecords();
  // The bar spans x 100 to 300; a value of 0.5 puts the quad's right edge at 100 + 0.5 * 200 =
  // 200, and the texture coordinate is cut in the same proportion.
  bar->Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  const hgeQuad& q = engine.quads[0];
  EXPECT_FLOAT_EQ(q.v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(q.v[2].x, 200.0f);
  EXPECT_FLOAT_EQ(q.v[2].tx, 0.25f);  // half of the 32 of a 64 texture
  EXPECT_EQ(q.v[0].col, 0xFFFFFFFFu);

  ProgressBar* up =
      Make("middle_sprite = 'pic', value = 0.25, fill_type = 'bottom_to_top'", "up");
  engine.ClearRecords();
  up->Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  // Bottom to top fills the lower quarter of the 20 px height, so y runs from 220 - 0.25 * 20 =
  // 215 to 220. The texture rows are cut to the matching last quarter, 0.375 to 0.5, of a sprite
  // that spans 0 to 0.5.
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].y, 215.0f);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].y, 220.0f);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].ty, 0.375f);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].ty, 0.5f);
}

TEST_F(ProgressTest, ChangeParticlesLeaveTheTimelineAloneAndTheDumpShowsBothValues) {
  ProgressBar* bar = Make("value = 0.5, particles_anim = 'sparks'");
  bar->SetTargetValue(0.75f);
  // 0.5 to 0.75 at 1000 ms per full bar takes 0.25 s, so after 0.1 s the shown value is 0.6. The
  // particle setting does not end the animation.
  bar->Update(0.1f);
  EXPECT_EQ(bar->GetState(), ProgressBar::kAnimating);
  // Dump lists the target as "value" and the shown value as "value current".
  EXPECT_NE(bar->Dump().find("value = 0.75\nvalue current = 0.6"), std::string::npos)
      << bar->Dump();
}

// ---- animated number ----

class NumberTest : public WidgetInputTest {
 protected:
  Number* Make(const std::string& extra = "") {
    Build(R"({ { id = "score", kind = "number", rect = {10, 10, 100, 20}, font = "f", )" + extra +
          " } }");
    return Find<Number>("score");
  }
};

TEST_F(NumberTest, CountsAtBaseSpeedOrWithinMaxTime) {
  struct Case {
    float from, to, speed, duration;
  };
  // Counting runs at 10 per second unless that would take longer than 3 s. 0 to 20 takes 20 / 10 =
  // 2 s; 0 to 100 would take 10 s, so the speed becomes 100/3 and the duration 3. Counting down
  // gives negative speeds.
  const Case cases[] = {{0, 20, 10, 2}, {0, 100, 100.0f / 3.0f, 3}, {20, 0, -10, 2},
                        {100, 0, -100.0f / 3.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    // screen_a is cleared and rebuilt so that each case builds a fresh "score" control.
    AGameWindow::ClearScreenState();
    screen = std::make_shared<ControlScreen>(&engine, "screen_a");
    AGameWindow::AddScreen(screen);
    AGameWindow::SetScreenById("screen_a");
    Number* number = Make("value = " + std::to_string(c.from));
    number->SetValue(c.to, false);
    EXPECT_FLOAT_EQ(number->GetSpeed(), c.speed);
    EXPECT_FLOAT_EQ(number->GetDuration(), c.duration);
    // Halfway through the duration the shown value is the midpoint and counting goes on. Slightly
    // past the end it lands exactly on the target and stops.
    number->Update(c.duration / 2.0f);
    EXPECT_NEAR(number->GetShownValue(), (c.from + c.to) / 2.0f, 1e-3f);
    EXPECT_EQ(number->GetState(), Number::kCounting);
    number->Update(c.duration / 2.0f + 0.01f);
    EXPECT_FLOAT_EQ(number->GetShownValue(), c.to);
    EXPECT_EQ(number->GetState(), Number::kStill);
  }
}

TEST_F(NumberTest, StopRulesAndEnterLeaveJumpToTheTarget) {
  Number* number = Make();
  number->SetValue(20.0f, false);
  // At 10 per second, 0.55 s shows 5.5, which is drawn as the whole number 5.
  number->Update(0.55f);
  EXPECT_EQ(number->GetText(), "5");
  number->SetValue(20.7f, false);  // same whole number as the target
  // The target stays 20, because a new value with the same whole part as the target is ignored.
  EXPECT_FLOAT_EQ(number->GetValue(), 20.0f);
  EXPECT_EQ(number->GetState(), Number::kCounting);
  number->SetValue(5.9f, false);  // the whole number on screen: stop there
  EXPECT_EQ(number->GetState(), Number::kStill);
  // The stop keeps the exact shown 5.5 as the value, not the 5.9 that was asked for.
  EXPECT_NEAR(number->GetValue(), 5.5f, 1e-4f);

  number->SetValue(50.0f, false);
  // Enter and Leave both jump the shown value to the target and end the counting.
  number->Enter();
  EXPECT_FLOAT_EQ(number->GetShownValue(), 50.0f);
  number->SetValue(10.0f, false);
  number->Leave();
  EXPECT_FLOAT_EQ(number->GetShownValue(), 10.0f);
  EXPECT_EQ(number->GetState(), Number::kStill);

  // Values beyond the range of long are clamped to LONG_MAX and LONG_MIN in the text. Negatives
  // are cut toward zero, so -7.9 shows as -7.
  number->SetValue(1e30f, true);
  EXPECT_EQ(number->GetText(), std::to_string(LONG_MAX));
  number->SetValue(-1e30f, true);
  EXPECT_EQ(number->GetText(), std::to_string(LONG_MIN));
  number->SetValue(-7.9f, true);
  EXPECT_EQ(number->GetText(), "-7");
}

TEST_F(NumberTest, EventsAlwaysCallTheHandlerAndCheckLocationShowsAtOnceElsewhere) {
  Run("calls = 0 function Score(name, sender) calls = calls + 1 return 40 end");
  Number* number =
      Make("on_event = { event_names = {'SCORE'}, handler = 'Score', check_location = true }");
  // On its own screen the event starts counting toward the handler's 40.
  player->Dispatch(Event("SCORE", "s", 0));
  EXPECT_EQ(number->GetState(), Number::kCounting);
  number->SetValue(0.0f, true);
  auto other = std::make_shared<ControlScreen>(&engine, "screen_b");
  AGameWindow::AddScreen(other);
  AGameWindow::SetScreenById("screen_b");
  // With check_location set and another screen current, the handler still runs (calls reaches 2),
  // but the value is set at once.
  player->Dispatch(Event("SCORE", "s", 0));
  EXPECT_EQ(Global("calls"), "2");
  EXPECT_EQ(number->GetState(), Number::kStill);
  EXPECT_FLOAT_EQ(number->GetShownValue(), 40.0f);
  EXPECT_NE(number->Dump().find("value = 40\nmax_time = 3\nbase_speed = 10"), std::string::npos);
}

TEST_F(NumberTest, DrawsTheWholeNumberInItsBox) {
  // 42.9 is drawn as "42". With both alignments at 0, the first glyph starts at the box's top-left
  // corner (10, 10).
  Number* number = Make("value = 42.9, align_horz = 0, align_vert = 0");
  engine.ClearRecords();
  number->Render();
  ASSERT_EQ(engine.quads.size(), 2u);  // "4" and "2"
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 10.0f);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].y, 10.0f);
}

// ---- post-render layer ----

class LayerScreen : public ControlScreen {
 public:
  using ControlScreen::ControlScreen;
  // Drawing the GUI again from inside the layer re-enters the post_render control. The single
  // recorded entry in the test below shows that this inner pass does not ask for the layer a
  // second time.
  void RenderLayer(const std::string& layer) override {
    layers.push_back(layer);
    GetGui()->Render();  // a layer that draws the GUI again
  }
  // The names of the layers asked for, in call order.
  std::vector<std::string> layers;
};

TEST_F(WidgetInputTest, PostRenderDrawsTheCurrentScreensLayerByItsId) {
  auto layered = std::make_shared<LayerScreen>(&engine, "layered");
  AGameWindow::AddScreen(layered);
  AGameWindow::SetScreenById("layered");
  // The post_render control's id is the name of the layer that the current screen is asked to
  // draw.
  Build(R"({ { id = "items", kind = "post_render" } })", layered.get());
  layered->GetGui()->Render();
  EXPECT_EQ(layered->layers, std::vector<std::string>{"items"});
}

}  // namespace
