/*
 * Exercises the Image control built from Lua tables through the ControlTest fixture, whose engine
 * records the quads drawn and whose CrushText returns the message of a failure. The tests cover
 * sprite and animation switching by name, quad layout from the rect, offset rect and colour, and
 * quads staying current after every kind of change. They also cover the animation-end callback,
 * frame setting, blinking and the GUI update walk. The last test checks the ErrorClick effect's
 * argument checks and how it forwards updates to its entity.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "controls/control_fixture.h"
#include "controls/error_click.h"
#include "entities/entity.h"

using ::testing::HasSubstr;

namespace {

class ImageTest : public ControlTest {
 protected:
  // One image "img" at x 10, y 20, 100 wide and 50 high, with the caller's keys added to the same
  // table.
  Image* BuildImage(const std::string& keys) {
    Build("{ { id = \"img\", kind = \"image\", rect = {10, 20, 100, 50}, " + keys + " } }");
    return Find<Image>("img");
  }
};

TEST_F(ImageTest, SpritesAndAnimationsByName) {
  Image* img = BuildImage(R"(sprite = "pic")");
  ASSERT_NE(img->GetPicture(), nullptr);
  EXPECT_FALSE(img->IsAnimation());
  // The fixture's shared "pic" sprite differs from what the image holds.
  EXPECT_NE(img->GetPicture(), sprite.get());  // an owned copy

  img->SetSprite("anim");
  ASSERT_TRUE(img->IsAnimation());
  EXPECT_TRUE(img->IsPlaying());
  img->Update(0.0f);  // an animation's first update only starts its clock
  img->Update(0.15f);
  EXPECT_EQ(img->GetAnimation()->GetFrame(), 1);
  img->SetSprite("anim");  // the same name: not restarted
  EXPECT_EQ(img->GetAnimation()->GetFrame(), 1);

  // An unknown name leaves no picture but keeps the name, which Dump writes out.
  img->SetSprite("nothing");
  EXPECT_EQ(img->GetPicture(), nullptr);
  EXPECT_EQ(img->GetSpriteName(), "nothing");
  EXPECT_THAT(img->Dump(), HasSubstr("\nsprite = \"nothing\""));
  img->SetSprite("");
  EXPECT_EQ(img->GetSpriteName(), "");

  struct Other : hgeSprite {
    Other() : hgeSprite(0, 0, 0, 1, 1) {}
  } other;
  // A subclass of hgeSprite is refused, and the failure's text is returned by CrushText.
  EXPECT_EQ(CrushText([&] { img->SetPicture(&other); }), "error unsupported type.");
}

TEST_F(ImageTest, DrawsStretchedOverTheRectInTheControlColour) {
  Image* img = BuildImage(R"(sprite = "pic", color = "0x80FF0000")");
  engine.ClearRecords();
  img->Render();
  // Corners in order top-left, top-right, bottom-right, bottom-left.
  auto expectQuad = [&](float x1, float y1, float x2, float y2) {
    ASSERT_EQ(engine.quads.size(), 1u);
    const float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(engine.quads[0].v[i].x, xs[i]) << i;
      EXPECT_FLOAT_EQ(engine.quads[0].v[i].y, ys[i]) << i;
      EXPECT_EQ(engine.quads[0].v[i].col, img->color) << i;
    }
  };
  // Rect 10,20,100,50 spans corners 10,20 to 110,70.
  expectQuad(10.0f, 20.0f, 110.0f, 70.0f);
  EXPECT_EQ(img->color, 0x80FF0000u);
  engine.ClearRecords();
  // The offset rect adds corner by corner: 10+1, 20+2, 110+3 and 70+4 give 11, 22, 113 and 74.
  img->SetRect(hgeRect(1, 2, 3, 4));
  img->SetColor(0x40102030);
  img->Render();
  expectQuad(11.0f, 22.0f, 113.0f, 74.0f);
}

// Images draw again the quad they kept while nothing changed: after every
// change the next frame's quads must be the ones laid out afresh, bit for bit.
TEST_F(ImageTest, EveryChangeReachesTheNextFramesQuads) {
  Build(R"({ { id = "top", kind = "image", sprite = "pic", rect = {10, 20, 100, 50}, controls = {
               { id = "mid", kind = "image", sprite = "pic", rect = {5, 5, 40, 30}, controls = {
                 { id = "low", kind = "image", sprite = "anim", rect = {2, 3, 8, 8} } } } } } })");
  Image* top = Find<Image>("top");
  Image* mid = Find<Image>("mid");
  Image* low = Find<Image>("low");
  hgeGUI* gui = screen->GetGui();
  // What each visible image would draw with a fresh copy of its picture.
  auto expected = [&] {
    std::vector<hgeQuad> quads;
    for (hgeGUIObject* c = gui->GetFirstCtrl(); c; c = c->next) {
      auto* img = dynamic_cast<Image*>(c);
      if (!img || !img->bVisible || !img->GetPicture()) continue;
      // A copy, so laying out the reference quad leaves the image's own picture untouched.
      hgeSprite fresh(*img->GetPicture());
      fresh.SetColor(img->color);
      const hgeRect& by = img->GetOffsetRect();
      engine.ClearRecords();
      // Bounds rect plus offset rect, corner by corner, as Render is checked to do above.
      fresh.RenderStretch(img->rect.x1 + by.x1, img->rect.y1 + by.y1, img->rect.x2 + by.x2,
                          img->rect.y2 + by.y2);
      quads.push_back(engine.quads.at(0));
    }
    return quads;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // Steps run in order and build on each other's state; "first" and "unchanged" check the initial
  // and the repeated frame.
  const Step steps[] = {
      {"first", [] {}},
      {"unchanged", [] {}},
      {"moved", [&] { low->MoveBy(1.5f, -2.0f); }},
      {"parent moved", [&] { top->MoveBy(-3.0f, 4.0f); }},
      {"rect written",
       [&] {
         mid->SetBounds(hgeRect(mid->rect.x1, mid->rect.y1, mid->rect.x2 + 7.0f, mid->rect.y2));
       }},
      {"gui moved", [&] { gui->Move(2.0f, 2.0f); }},
      {"offset", [&] { top->SetRect(hgeRect(1, 2, 3, 4)); }},
      {"recoloured", [&] { mid->SetColor(0x80FF0000); }},
      {"faded", [&] { top->SetAlpha(0.25f); }},
      {"hidden", [&] { mid->SetHide(true); }},
      {"shown", [&] { mid->SetHide(false); }},
      {"other sprite", [&] { top->SetSprite("pic2"); }},
      {"sprite back", [&] { top->SetSprite("pic"); }},
      {"sprite changed in place", [&] { mid->GetPicture()->SetTextureRect(8, 8, 16, 16); }},
      {"flipped", [&] { mid->GetPicture()->SetFlip(true, false); }},
      {"frame", [&] { low->SetFrame(2); }},
      {"played on",
       [&] {
         // The zero update starts the animation clock, and the 0.15 s one advances a frame.
         gui->Update(0.0f);
         gui->Update(0.15f);
       }},
      {"sprite colour written", [&] { low->GetPicture()->SetColor(0x10203040); }},
      {"blinking",
       [&] {
         low->SetBlink(1.0f, 1.0f, "show");
         gui->Update(0.3f);
       }},
      {"blinking on", [&] { gui->Update(0.3f); }},
      {"no picture", [&] { top->SetSprite(""); }},
  };
  // memcmp compares whole quads, texture and blend included, so any stale field kept from an
  // earlier frame fails the step.
  for (const Step& step : steps) {
    step.change();
    engine.ClearRecords();
    gui->Render();
    const std::vector<hgeQuad> drawn = engine.quads;
    const std::vector<hgeQuad> fresh = expected();
    ASSERT_EQ(drawn.size(), fresh.size()) << step.what;
    for (std::size_t i = 0; i < drawn.size(); ++i)
      EXPECT_EQ(std::memcmp(&drawn[i], &fresh[i], sizeof(hgeQuad)), 0) << step.what << " quad " << i;
  }
}

TEST_F(ImageTest, OnFinishAnimOnTheFrameItStops) {
  Run("ends = 0 function anim_done() ends = ends + 1 end");
  Image* img = BuildImage(R"(sprite = "anim", on_finish_anim = "anim_done")");
  int stoppedAt = -1;
  // The counter must become 1 on the very update where playing stops, never earlier or later.
  for (int i = 0; i < 8; ++i) {
    img->Update(0.1f);
    if (stoppedAt < 0 && !img->IsPlaying()) stoppedAt = i;
    EXPECT_EQ(Global("ends"), stoppedAt >= 0 ? "1" : "0") << i;
  }
  ASSERT_GE(stoppedAt, 0);
  // Play restarts the animation, and eight more 0.1 s updates carry it to a second natural end.
  img->Play();
  for (int i = 0; i < 8; ++i) img->Update(0.1f);
  EXPECT_EQ(Global("ends"), "2");
  img->Stop();
  img->Update(0.1f);
  EXPECT_EQ(Global("ends"), "2");  // a stop by script is not an end
}

TEST_F(ImageTest, Frames) {
  Image* img = BuildImage(R"(sprite = "pic")");
  // SetFrame on a plain sprite fails with a message naming the control.
  EXPECT_EQ(CrushText([&] { img->SetFrame(0); }),
            "error. Image should be an animation. Control id: img");
  img->SetSprite("anim");
  img->SetFrame(2);
  EXPECT_EQ(img->GetAnimation()->GetFrame(), 2);
  img->SetFrame(3);  // the frame count passes and wraps
  EXPECT_EQ(img->GetAnimation()->GetFrame(), 0);
  EXPECT_EQ(CrushText([&] { img->SetFrame(4); }), "incorrect frame index: 4 control id: img");
}

// The GUI's update passes by an image with nothing to do; whatever gives it
// work must bring it back into the walk, and the walk must end when the work does.
TEST_F(ImageTest, TheGuiUpdatesAnImageExactlyWhileItHasWork) {
  // With left at 2, IsFinished turns true after the second update.
  struct CountingTransform : ITransform {
    int updates = 0;
    int left = 2;
    void Reset() override {}
    void Update(float) override {
      ++updates;
      --left;
    }
    void OnFinish() override {}
    bool IsFinished() override { return left <= 0; }
  };
  Image* img = BuildImage(R"(sprite = "pic")");
  hgeGUI* gui = screen->GetGui();
  // With nothing to do, an update leaves the colour at opaque white.
  gui->Update(0.1f);
  EXPECT_EQ(img->color, 0xFFFFFFFFu);

  img->SetBlink(1.0f, 1.0f, "show");
  gui->Update(0.25f);
  gui->Update(0.25f);
  // The top byte of color is alpha.
  EXPECT_NE(img->color >> 24, 0xFFu);  // mid-blink
  // At most four more 0.25 s updates, 1.5 s in all, outrun the 1 s blink.
  for (int i = 0; i < 4 && img->IsBlinking(); ++i) gui->Update(0.25f);
  EXPECT_FALSE(img->IsBlinking());
  EXPECT_EQ(img->color, 0xFFFFFFFFu);

  auto transform = std::make_shared<CountingTransform>();
  img->AddTransformation(transform);
  for (int i = 0; i < 4; ++i) gui->Update(0.1f);
  EXPECT_EQ(transform->updates, 2);  // finished after two, then dropped
  img->AddTransformation(transform);
  // The transform is cleared before any update, so raising left cannot bring it more updates.
  transform->left = 5;
  img->ClearTransformations();
  gui->Update(0.1f);
  EXPECT_EQ(transform->updates, 2);

  // An entity's transform runs through its control's update.
  auto entity = std::make_shared<Entity>();
  auto moved = std::make_shared<CountingTransform>();
  entity->AddTransform(moved);
  img->AddEntity(entity);
  gui->Update(0.1f);
  EXPECT_EQ(moved->updates, 1);

  // The second image's frames advance through GUI updates alone.
  Build(R"({ { id = "moving", kind = "image", rect = {0, 0, 16, 16}, sprite = "anim" } })");
  Image* anim = Find<Image>("moving");
  gui->Update(0.0f);  // starts the animation's clock
  gui->Update(0.15f);
  EXPECT_EQ(anim->GetAnimation()->GetFrame(), 1);
}

TEST_F(ImageTest, BlinkToHidden) {
  Image* img = BuildImage(R"(sprite = "pic")");
  img->SetBlink(1.0f, 2.0f, "hide");
  EXPECT_TRUE(img->IsBlinking());
  const float speed = 3.0f * 3.14159265f;  // ((0 * 0.5 + 2) * 2 pi - pi) / 1
  float elapsed = 0.0f;
  for (int i = 0; i < 19; ++i) {
    img->Update(0.05f);
    // Each step's alpha is compared with the curve at the time before that step. At elapsed 0,
    // cos(pi) is -1, giving full alpha.
    const float expected = 0.5f - 0.5f * std::cos(elapsed * speed + 3.14159265f);
    EXPECT_NEAR((img->color >> 24) / 255.0f, expected, 0.01f) << i;
    EXPECT_EQ(img->color & 0xFFFFFF, 0xFFFFFFu);
    elapsed += 0.05f;
  }
  // Twenty steps of 0.05 s reach the duration (give or take float rounding).
  img->Update(0.05f);
  if (img->IsBlinking()) img->Update(0.05f);
  EXPECT_FALSE(img->IsBlinking());
  EXPECT_FALSE(img->bVisible);
  // Ending hidden also shifts the rect by 10000, so x1 goes from 10 to 10010.
  EXPECT_FLOAT_EQ(img->rect.x1, 10010.0f);
  EXPECT_EQ(img->color, 0xFFFFFFFFu);
}

TEST_F(ImageTest, ACountOfZeroEndsARunningBlinkAtOnce) {
  Image* img = BuildImage(R"(sprite = "pic")");
  img->SetHide(true);
  img->SetBlink(2.0f, 3.0f, "show");
  img->Update(0.3f);
  // A count of zero stops at once and restores the shown state, putting x1 back at 10.
  img->SetBlink(2.0f, 0.0f, "show");
  EXPECT_FALSE(img->IsBlinking());
  EXPECT_TRUE(img->bVisible);
  EXPECT_FLOAT_EQ(img->rect.x1, 10.0f);
  EXPECT_EQ(img->color, 0xFFFFFFFFu);
  // A time of zero with "hide" leaves the image hidden straight away.
  img->SetBlink(0.0f, 1.0f, "hide");
  EXPECT_FALSE(img->bVisible);
}

TEST_F(ImageTest, ErrorClicks) {
  auto entity = std::make_shared<Entity>();
  struct Case {
    float time;
    bool withEntity;
    const char* message;
  };
  // ErrorClick needs a time above zero and a non-null entity; each refused case gives its assert
  // message.
  const Case refused[] = {
      {0.0f, true, "Assert error: error time timeToFinish > 0.f"},
      {-1.0f, true, "Assert error: error time timeToFinish > 0.f"},
      {0.5f, false, "Assert error: error entity entityPtr"},
  };
  for (const Case& c : refused)
    EXPECT_EQ(CrushText([&] { ErrorClick(c.time, c.withEntity ? entity : nullptr); }), c.message);
  try {
    ErrorClick(0.5f, nullptr);
  } catch (const crush_exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("src\\effects\\error_click(15):", 0), 0u);
  }

  // The entity counts its updates through a transform.
  struct Counter : ITransform {
    int updates = 0;
    void Reset() override {}
    void Update(float) override { ++updates; }
    void OnFinish() override {}
    bool IsFinished() override { return false; }
  };
  auto counter = std::make_shared<Counter>();
  entity->AddTransform(counter);
  // The first 0.3 s update is forwarded to the entity. The second reaches 0.6 s, past the 0.5 s
  // time, so it finishes without forwarding.
  ErrorClick click(0.5f, entity);
  click.Update(0.3f);
  EXPECT_FALSE(click.IsFinished());
  EXPECT_EQ(counter->updates, 1);
  click.Update(0.3f);
  EXPECT_TRUE(click.IsFinished());
  EXPECT_EQ(counter->updates, 1);
}

}  // namespace
