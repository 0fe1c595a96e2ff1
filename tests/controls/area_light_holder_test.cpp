// Interactive areas, light renders and entity holders built from Lua tables
// on the fake engine.
#include <gmock/gmock.h>

#include "controls/control_fixture.h"
#include "controls/entity_holder.h"
#include "controls/interactive_area.h"
#include "controls/light_render.h"
#include "entities/entity.h"
#include "framework/developer_mode.h"
#include "managers/entity_manager.h"

using ::testing::HasSubstr;

namespace {

// Adds to ControlTest a 20 by 20 mask sprite registered as "mask" and a Lua log function whose
// calls can be read back as text.
class AreaLightHolderTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // A mask whose left half is opaque and right half transparent.
    engine.AddTexture("pics/mask.png", 20, 20, 0xFFFFFFFF);
    maskTexture = engine.Texture_Load("pics/mask.png", 0, false);
    // Texels with x from 10 to 19 are made fully transparent, so columns 0 to 9 stay opaque white.
    for (int y = 0; y < 20; ++y)
      for (int x = 10; x < 20; ++x) engine.SetTexel(maskTexture, x, y, 0x00000000);
    mask = std::make_unique<hgeSprite>(maskTexture, 0.0f, 0.0f, 20.0f, 20.0f);
    lookup.sprites["mask"] = mask.get();
    // log turns each argument into a string and stores one comma-joined entry per call; calls_text
    // joins the entries with ';', so each part of "field,true,P;..." is one handler call.
    Run("calls = {}\n"
        "function log(...) local t = {} for i, v in ipairs({...}) do t[i] = tostring(v) end\n"
        "  calls[#calls + 1] = table.concat(t, ',') end\n"
        "function calls_text() return table.concat(calls, ';') end");
  }
  // Developer mode and the cursor entity source are global, so they are reset here to keep them
  // out of the next test.
  void TearDown() override {
    SetDeveloperMode(false);
    SetCursorEntitySource(nullptr);
    ControlTest::TearDown();
  }
  std::string LuaError(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "<none>";
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  // Reads and clears the log, so each check sees only the calls made since the previous one.
  std::string Calls() {
    Run("text = calls_text() calls = {}");
    return Global("text");
  }

  HTEXTURE maskTexture = 0;
  std::unique_ptr<hgeSprite> mask;
};

TEST_F(AreaLightHolderTest, AreaHandlersGetStateOrParamAndNeverActivate) {
  Build(R"({ { id = "field", kind = "area", rect = {10, 20, 100, 50}, param = "P", state = "S",
               on_mouse_over = log, on_mouse_move = log, on_mouse_l_button = log,
               on_mouse_r_button = log, on_mouse_wheel = log } })");
  auto* area = Find<InteractiveArea>("field");
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->bEnabled);
  // Each handler gets the area id and its arguments; the over, move and wheel handlers get param
  // last, while the button handlers get the state, first "S" from the table and then "open" after
  // SetState.
  area->MouseOver(true);
  // Every mouse handler returns false even when a Lua handler is set.
  EXPECT_FALSE(area->MouseMove(3.5f, 4.0f));
  EXPECT_FALSE(area->MouseLButton(true));
  area->SetState("open");
  EXPECT_FALSE(area->MouseRButton(false));
  EXPECT_FALSE(area->MouseWheel(-2));
  EXPECT_EQ(Calls(), "field,true,P;field,3.5,4,P;field,true,S;field,false,open;field,-2,P");

  // Developer mode: the area behaves as a plain control, except the right button.
  SetDeveloperMode(true);
  // Only the right-button call reaches Lua, and it carries the state set above.
  area->MouseOver(true);
  area->MouseMove(1.0f, 1.0f);
  area->MouseLButton(true);
  area->MouseWheel(1);
  area->MouseRButton(true);
  EXPECT_EQ(Calls(), "field,true,open");
}

TEST_F(AreaLightHolderTest, AreaHitMaskAndSprite) {
  Build(R"({ { id = "plain", kind = "area", rect = {100, 100, 20, 20} },
             { id = "masked", kind = "area", rect = {100, 100, 20, 20}, hit = "mask",
               sprite = "pic" } })");
  auto* plain = Find<InteractiveArea>("plain");
  auto* masked = Find<InteractiveArea>("masked");
  // Without a hit mask the whole 20 by 20 rect counts, and x 115 is 15 into it.
  EXPECT_TRUE(plain->HitTest(115.0f, 105.0f));
  // With the mask, x 105 is column 5, in the opaque half, and x 115 is column 15, which SetUp
  // cleared.
  EXPECT_TRUE(masked->HitTest(105.0f, 105.0f));   // opaque half
  EXPECT_FALSE(masked->HitTest(115.0f, 105.0f));  // transparent half
  EXPECT_FALSE(masked->HitTest(95.0f, 105.0f));   // outside the mask
  EXPECT_EQ(masked->GetSpriteName(), "pic");

  // An empty name clears the sprite; an unknown name set in code fails with a message naming the
  // control.
  masked->SetSprite("");
  EXPECT_EQ(masked->GetSprite(), nullptr);
  EXPECT_EQ(CrushText([&] { masked->SetSprite("nope"); }),
            "can't set sprite: \"nope\" to control: masked");
  // An unknown name in the table simply gives no picture.
  Build(R"({ { id = "bare", kind = "area", sprite = "nope" } })");
  EXPECT_EQ(Find<InteractiveArea>("bare")->GetSprite(), nullptr);
}

TEST_F(AreaLightHolderTest, LightRenderShadesAroundTheMouseInsideItsRect) {
  Build(R"({ { id = "torch", kind = "light_render", rect = {0, 0, 200, 100}, sprite = "pic",
               color = "80FFFFFF" } })");
  auto* light = Find<LightRender>("torch");
  ASSERT_NE(light, nullptr);
  // The radius is 16, so the square cut around the mouse spans the mouse position plus or minus
  // 16.
  EXPECT_FLOAT_EQ(light->GetRadius(), 16.0f);
  // The shade keeps the alpha 0x80 from the color field, with black RGB.
  EXPECT_EQ(light->GetShade()->GetColor(), 0x80000000u);

  struct Case {
    float mx, my;
    std::vector<hgeRect> expected;
  };
  const Case cases[] = {
      // Inside: above, left, below, right tile the rect minus the square.
      {100, 50, {{0, 0, 200, 34}, {0, 34, 84, 100}, {84, 66, 200, 100}, {116, 34, 200, 66}}},
      // Near the top-left corner: pieces are clamped, empty ones dropped.
      {5, 5, {{0, 21, 200, 100}, {21, 0, 200, 21}}},
      // Outside: dark all over.
      {300, 50, {{0, 0, 200, 100}}},
  };
  for (const Case& c : cases) {
    const std::vector<hgeRect> rects = light->ShadeRects(c.mx, c.my);
    ASSERT_EQ(rects.size(), c.expected.size()) << c.mx << "," << c.my;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_FLOAT_EQ(rects[i].x1, c.expected[i].x1) << c.mx << " #" << i;
      EXPECT_FLOAT_EQ(rects[i].y1, c.expected[i].y1) << c.mx << " #" << i;
      EXPECT_FLOAT_EQ(rects[i].x2, c.expected[i].x2) << c.mx << " #" << i;
      EXPECT_FLOAT_EQ(rects[i].y2, c.expected[i].y2) << c.mx << " #" << i;
    }
  }

  // Drawn: the pieces, then the light at the mouse; nothing beyond the rect.
  engine.SetMousePos(5.0f, 5.0f);
  engine.ClearRecords();
  light->Render();
  // With the mouse at (5, 5) there are the two clamped pieces and the light quad, three in all.
  ASSERT_EQ(engine.quads.size(), 3u);
  for (const hgeQuad& quad : engine.quads)
    for (const hgeVertex& v : quad.v) {
      EXPECT_GE(v.x, -11.0f);
      EXPECT_GE(v.y, -11.0f);
    }
  for (int i = 0; i < 2; ++i)
    for (const hgeVertex& v : engine.quads[i].v) {
      EXPECT_GE(v.x, 0.0f);
      EXPECT_GE(v.y, 0.0f);
    }
  // The light is drawn unclipped at 5 - 16 = -11, while the two pieces stay inside the rect.
  EXPECT_FLOAT_EQ(engine.quads[2].v[0].x, -11.0f);  // the circle at mouse - r
}

TEST_F(AreaLightHolderTest, LightRenderNeedsItsCircleAndItsKind) {
  EXPECT_THAT(BuildError(R"({ { id = "t", kind = "light_render" } })"),
              HasSubstr("can't find circle sprite in for control with id: 't'."));
  // A table without a kind fails with a message naming kind.
  EXPECT_THAT(BuildError(R"({ { id = "t", sprite = "pic" } })"), HasSubstr("kind"));
}

class HolderTest : public AreaLightHolderTest {
 protected:
  void SetUp() override {
    AreaLightHolderTest::SetUp();
    // desk's entities a, b and c start in this order and are placed at their position plus desk's
    // corner, so b is at x 120.
    Build(R"({ { id = "desk", kind = "reach_entity_holder", rect = {100, 100, 300, 300},
                 on_mouse_l_button = log, on_mouse_over = log, on_mouse_ge_over = log,
                 graphics_entities = {
                   { id = "a", sprite = "pic", position = {0, 0} },
                   { id = "b", sprite = "pic", position = {20, 0} },
                   { id = "c", sprite = "pic", position = {100, 100} } } } })");
    holder = Find<ReachEntityHolder>("desk");
    ASSERT_NE(holder, nullptr);
  }
  // Concatenates the entity ids in the manager's list order; the last one is on top.
  std::string Order() {
    std::string out;
    for (const auto& e : holder->GetEntityManager().GetEntities()) out += e->GetId();
    return out;
  }
  ReachEntityHolder* holder = nullptr;
};

TEST_F(HolderTest, ClickBringsTheEntityToTheTopAndReportsIt) {
  EXPECT_EQ(Order(), "abc");
  EXPECT_TRUE(holder->bEnabled);
  EXPECT_FALSE(holder->bStatic);
  engine.SetMousePos(105.0f, 110.0f);
  // The click at (105, 110) hits a, which moves to the end of the list; on_mouse_l_button gets
  // desk's id, a's id and the pressed flag.
  EXPECT_FALSE(holder->MouseLButton(true));
  EXPECT_EQ(Order(), "bca");
  EXPECT_EQ(Calls(), "desk,a,true");

  // Empty space: the dragged entity comes to the top.
  std::shared_ptr<Entity> dragged = holder->GetEntityById("b");
  // A click on empty space takes the entity from the cursor entity source, so b moves to the end
  // and the handler gets an empty entity id.
  SetCursorEntitySource([dragged] { return dragged; });
  engine.SetMousePos(390.0f, 390.0f);
  EXPECT_FALSE(holder->MouseLButton(false));
  EXPECT_EQ(Order(), "cab");
  EXPECT_EQ(Calls(), "desk,,false");
}

TEST_F(HolderTest, HoverReportsLeaveBeforeEnterAndSurvivesRemoval) {
  engine.SetMousePos(105.0f, 105.0f);
  holder->Update(0.0f);
  // on_mouse_ge_over fires only when the entity under the mouse changes: the first Update reports
  // a, the second nothing, and moving to (205, 205) reports a leaving before c entering.
  holder->Update(0.0f);  // the same entity reports nothing
  engine.SetMousePos(205.0f, 205.0f);
  holder->Update(0.0f);
  EXPECT_EQ(Calls(), "desk,a,true;desk,a,false;desk,c,true");

  // Removing an unknown id changes nothing; c was hovered when it was removed, and its leave is
  // still reported on the next Update.
  Run(R"(hge.holder_remove_ge("desk", "c") hge.holder_remove_ge("desk", "none"))");
  EXPECT_EQ(Order(), "ab");
  holder->Update(0.0f);
  EXPECT_EQ(Calls(), "desk,c,false");

  // MouseOver calls on_mouse_over with the flag only, without an entity id.
  holder->MouseOver(true);
  EXPECT_EQ(Calls(), "desk,true");
  // With the holder disabled, Update reports no hover even over a.
  holder->SetEnabledFlag(false);
  engine.SetMousePos(105.0f, 105.0f);
  holder->Update(0.0f);
  EXPECT_EQ(Calls(), "");
}

TEST_F(HolderTest, MoveOnTopFromLuaAndTheDrawOffset) {
  // Moving a on top from Lua gives the same order as clicking it; an unknown id raises a Lua error
  // that names both ids.
  Run(R"(hge.entity_holder_ge_move_on_top("desk", "a"))");
  EXPECT_EQ(Order(), "bca");
  EXPECT_THAT(LuaError(R"(hge.entity_holder_ge_move_on_top("desk", "zz"))"),
              HasSubstr("Can't find graphic entity with id:'zz' for control with id: desk"));

  // SetRect hands the offset to the entity manager; b, first in the order bca, is drawn 10 to the
  // right of its stored position, which is unchanged after Render.
  holder->SetRect(hgeRect(10.0f, 20.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(holder->GetEntityManager().GetRect().x1, 10.0f);
  engine.ClearRecords();
  holder->Render();
  ASSERT_EQ(engine.quads.size(), 3u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 130.0f);  // b at 120 drawn moved by 10
  EXPECT_FLOAT_EQ(holder->GetEntityById("b")->GetPosition().x, 120.0f);
}

}  // namespace
