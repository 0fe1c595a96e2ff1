/*
 * Drives CursorManager against the fake engine one Frame at a time. It checks when a cursor's
 * animation replays: on the release after a press, or after the mouse rests for the cursor's time.
 * It also checks which system cursor shape a name selects, how adding a cursor under the current
 * one's name replaces it, and when Render draws under hiding, system-cursor mode and a mouse off
 * the window. A dragged entity is kept inside its holder's bounds or the screen, checked through
 * PlaceInside directly and through the drawn quad.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/debug.h"
#include "entities/entity.h"
#include "hgegui.h"
#include "hgeanim.h"
#include "managers/cursor_manager.h"
#include "support/fake_engine.h"
#include "support/borrowed_share.h"

namespace {

class CursorTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    // A 128 x 32 texture holds exactly the four 32 x 32 frames that MakeAnimation cuts in a row.
    engine.AddTexture("cursor.png", 128, 32);
    texture = engine.Texture_Load("cursor.png", 0, false);
  }
  // Four 32 x 32 frames at 10 frames a second, played once forward.
  std::unique_ptr<hgeAnimation> MakeAnimation() {
    auto anim = std::make_unique<hgeAnimation>(texture, 4, 10.0f, 0, 0, 32, 32);
    anim->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
    return anim;
  }
  std::shared_ptr<Helpers::Cursor> MakeCursor(const std::string& name, float time) {
    return std::make_shared<Helpers::Cursor>(name, MakeAnimation(), time);
  }
  // The manager updates before the engine advances, so a press or release queued before Frame is
  // still an edge when the manager reads it.
  void Frame(float dt) {
    manager.Update(dt);
    engine.AdvanceFrame(dt);
  }

  HTEXTURE texture = 0;
  CursorManager manager;
};

}  // namespace

TEST_F(CursorTest, ANullAnimationIsRefused) {
  try {
    Helpers::Cursor cursor("none", std::shared_ptr<hgeAnimation>(), 0.0f);
    FAIL();
  } catch (const crush_exception& e) {
    EXPECT_NE(e.text().find("anim is NULL."), std::string::npos);
  }
}

TEST_F(CursorTest, AClickCursorReplaysOnTheReleaseAfterAPress) {
  auto cursor = MakeCursor("default", -1.0f);
  hgeAnimation* anim = cursor->GetAnimation();
  EXPECT_FALSE(anim->IsPlaying());
  manager.Add(cursor);
  manager.Select("default");

  // A release with no press before it must not start the animation; only a press followed by a
  // release does.
  engine.ReleaseKey(1);  // a release without a press
  Frame(0.1f);
  EXPECT_FALSE(anim->IsPlaying());

  engine.PressKey(1);
  Frame(0.1f);
  EXPECT_FALSE(anim->IsPlaying());
  engine.ReleaseKey(1);
  Frame(0.1f);
  EXPECT_TRUE(anim->IsPlaying());
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  EXPECT_GT(anim->GetFrame(), 0);
}

TEST_F(CursorTest, ARestCursorReplaysAfterTheMouseRestsAndMovingRestartsTheCount) {
  engine.SetMousePos(100, 100);
  auto cursor = MakeCursor("default", 2.0f);
  hgeAnimation* anim = cursor->GetAnimation();
  manager.Add(cursor);
  manager.Select("default");
  // At 10 frames a second, ten 0.1 s frames run the four frames once, and NOLOOP leaves the
  // animation stopped on the last frame, index 3.
  for (int i = 0; i < 10; ++i) Frame(0.1f);  // plays through once
  EXPECT_EQ(anim->GetFrame(), 3);
  EXPECT_FALSE(anim->IsPlaying());

  for (int i = 0; i < 9; ++i) Frame(0.1f);
  engine.SetMousePos(101, 100);  // moved at 1.9 s: count again
  Frame(0.1f);
  // The frame that sees the move restarts the count, so these 19 frames make 1.9 s, still short of
  // the 2 s rest; two more frames pass it and the animation starts again.
  for (int i = 0; i < 19; ++i) Frame(0.1f);
  EXPECT_FALSE(anim->IsPlaying());
  for (int i = 0; i < 2; ++i) Frame(0.1f);
  EXPECT_TRUE(anim->IsPlaying());
  EXPECT_LT(anim->GetFrame(), 3);
}

TEST_F(CursorTest, SystemCursorIdsComeFromTheLastMatchingRow) {
  const std::pair<const char*, int> cases[] = {
      {"default", 32512}, {"hand_open", 32649}, {"sizeall", 32646}, {"size", 32640},
      {"sizenesw", 32643}, {"cursor_no", 32648}, {"busy_wait", 32514}, {"pointer", 0},
  };
  // Each name gets its id from the last row that matches it, and a name that matches no row gives
  // 0.
  for (const auto& c : cases) EXPECT_EQ(SystemCursorId(c.first), c.second) << c.first;

  manager.Add(MakeCursor("default", 0.0f));
  manager.SetSystemCursor(true, false);
  manager.Select("hand_grab");  // not a known cursor: the shape still follows the name
  EXPECT_EQ(engine.System_GetState(HGE_SYSTEMCURSOR), 32649);
  EXPECT_EQ(manager.GetCurrent(), nullptr);
  manager.Select("default");
  EXPECT_EQ(engine.System_GetState(HGE_SYSTEMCURSOR), 32512);
  EXPECT_NE(manager.GetCurrent(), nullptr);
}

TEST_F(CursorTest, ReplacingTheCurrentCursorMakesTheNewOneCurrent) {
  manager.Add(MakeCursor("hand", 0.0f));
  manager.Select("hand");
  auto replacement = MakeCursor("hand", -1.0f);
  // Adding a cursor under the current cursor's name replaces it and makes it current, and exactly
  // one quad is then drawn.
  manager.Add(replacement);
  EXPECT_EQ(manager.GetCurrent(), replacement.get());
  Frame(0.1f);
  manager.Render();
  EXPECT_EQ(engine.quads.size(), 1u);
  // An unknown name outside system-cursor mode leaves the current cursor in place.
  manager.Select("unknown");
  EXPECT_EQ(manager.GetCurrent(), replacement.get());
}

TEST_F(CursorTest, HiddenSystemAndForcedVisibleDrawing) {
  engine.SetMousePos(50, 60);
  auto cursor = MakeCursor("default", 0.0f);
  manager.Add(cursor);
  manager.Select("default");
  auto draws = [&] {
    engine.quads.clear();
    manager.Render();
    return engine.quads.size();
  };
  EXPECT_EQ(draws(), 1u);
  engine.SetMouseOver(false);
  EXPECT_EQ(draws(), 0u);
  engine.SetMouseOver(true);

  // Hiding with both flags set stops drawing and warps the mouse to where it already is;
  // ShowSystemCursor(true) brings drawing back while hidden.
  manager.Hide(true, true);
  EXPECT_EQ(draws(), 0u);
  EXPECT_EQ(engine.mouseWarps.back(), std::make_pair(50.0f, 60.0f));
  manager.ShowSystemCursor(true);
  EXPECT_EQ(draws(), 1u);
  manager.ShowSystemCursor(false);

  // Hidden: the cursor's animation does not advance.
  const int frame = cursor->GetAnimation()->GetFrame();
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_EQ(cursor->GetAnimation()->GetFrame(), frame);
  manager.Hide(false, false);

  engine.SetMousePos(0, 0);
  float osX = 0, osY = 0;
  engine.Input_GetOsMousePos(&osX, &osY);
  // Turning system-cursor mode on clears the engine's hide-mouse state and warps to the OS mouse
  // position, and the manager then draws nothing itself.
  manager.SetSystemCursor(true, true);
  EXPECT_FALSE(engine.System_GetState(HGE_HIDEMOUSE));
  EXPECT_EQ(engine.mouseWarps.back(), std::make_pair(osX, osY));
  EXPECT_EQ(draws(), 0u);
  manager.Hide(true, false);
  EXPECT_TRUE(engine.System_GetState(HGE_HIDEMOUSE));
  manager.ShowSystemCursor(true);
  EXPECT_FALSE(engine.System_GetState(HGE_HIDEMOUSE));
  manager.SetSystemCursor(false, false);
  EXPECT_TRUE(engine.System_GetState(HGE_HIDEMOUSE));

  manager.DisableButtons(true);
  manager.DisableRightButton(true);
  EXPECT_TRUE(engine.System_GetState(HGE_IGNOREMOUSEBUTTONS));
  EXPECT_TRUE(engine.System_GetState(HGE_IGNORERIGHTBUTTON));
}

TEST(CursorDrag, ABoxIsShiftedInsideItsBoundsAndPlacedByItsHotSpot) {
  const hgeRect panel(100, 600, 300, 700);
  struct Case {
    hgeRect box;
    hgeVector place;
  };
  const Case cases[] = {
      {hgeRect(280, 640, 320, 680), hgeVector(260 + 20, 640 + 20)},  // past the right edge
      {hgeRect(90, 580, 130, 620), hgeVector(100 + 20, 600 + 20)},   // past the top left
      {hgeRect(150, 620, 190, 660), hgeVector(150 + 20, 620 + 20)},  // inside
  };
  for (const Case& c : cases) {
    // The box is shifted by the least amount that brings it within the panel, and the hot spot's
    // place is returned: 280..320 is 20 past the right edge 300, so it moves to 260 and the hot
    // spot 20 in lands at 280.
    const hgeVector p = PlaceInside(panel, c.box, hgeVector(20, 20));
    EXPECT_FLOAT_EQ(p.x, c.place.x);
    EXPECT_FLOAT_EQ(p.y, c.place.y);
  }
}

namespace {

// A control that can hold an entity: a GUI object with an id.
class HolderControl : public hgeGUIObject, public Object {
 public:
  explicit HolderControl(const hgeRect& r) : Object("panel") { SetBounds(r); }
  void Render() override {}
};

}  // namespace

TEST_F(CursorTest, TheDraggedEntityStaysInsideItsHolderOrTheScreen) {
  engine.System_SetState(HGE_SCREENWIDTH, 1024);
  engine.System_SetState(HGE_SCREENHEIGHT, 768);
  hgeSprite sprite(texture, 0, 0, 40, 40);
  sprite.SetHotSpot(10, 10);
  auto item = std::make_shared<Entity>();
  item->SetSprite(&sprite);
  item->SetHotSpot(10, 10);
  manager.AttachEntity(item);
  auto drawnAt = [&] {
    engine.quads.clear();
    manager.Render();
    // No cursor is selected, so the single quad is the dragged entity's sprite.
    EXPECT_EQ(engine.quads.size(), 1u);  // the entity only: no cursor selected
    return engine.quads.empty() ? hgeVector(-1, -1)
                                : hgeVector(engine.quads[0].v[0].x, engine.quads[0].v[0].y);
  };

  // The 40-wide sprite with its hot spot 10 in would span 1010..1050, past the 1024 width, so its
  // left edge is pulled back to 984 and the entity's position becomes 994.
  engine.SetMousePos(1020, 400);
  hgeVector corner = drawnAt();
  EXPECT_FLOAT_EQ(corner.x, 1024 - 40);
  EXPECT_FLOAT_EQ(corner.y, 400 - 10);
  EXPECT_FLOAT_EQ(item->GetPosition().x, 1024 - 40 + 10);

  HolderControl panel(hgeRect(100, 600, 300, 700));
  item->SetHolder(&panel);
  // With a holder the bounds become the panel: the sprite would end at 325, so its left edge moves
  // to 260, while y 640..680 already fits within 600..700.
  engine.SetMousePos(295, 650);
  manager.Hide(true, false);  // the dragged entity is drawn all the same
  corner = drawnAt();
  EXPECT_FLOAT_EQ(corner.x, 300 - 40);
  EXPECT_FLOAT_EQ(corner.y, 650 - 10);

  manager.DetachEntity();
  EXPECT_FALSE(manager.GetAttachedEntity());
  engine.quads.clear();
  manager.Render();
  EXPECT_TRUE(engine.quads.empty());
}
