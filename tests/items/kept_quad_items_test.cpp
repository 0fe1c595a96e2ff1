// Entities and items draw their quads again as they were while nothing drawn
// changed. After any change the next frame's quads must be those the sprites'
// own calls draw for the new state: the picture (64 x 32, hot spot (8, 4))
// stands at (100, 100) with the mouse on it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/bandit.h"
#include "items/panel_fixture.h"
#include "items/usable_item.h"

namespace {

// Compares raw bytes, so every vertex coordinate, colour, texture coordinate and blend field must
// match exactly, not merely within a float tolerance.
bool SameBits(const hgeQuad& a, const hgeQuad& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What the strategies draw, through a copy so that the item's own sprite and
// its kept quad stay untouched.
template <class Sprite>
void DrawAsSprite(const Sprite& sprite, const Entity& entity) {
  // This is the reference drawing: a copy of the sprite, given the entity's colour and drawn with
  // its position, rotation and scale.
  Sprite copy(sprite);
  copy.SetColor(entity.GetColor());
  const hgeVector at = entity.GetPosition();
  copy.RenderEx(at.x, at.y, entity.GetRotation(), entity.GetScaleX(), entity.GetScaleY());
}

class KeptQuadItemsTest : public PanelTest {
 protected:
  KeptQuadItemsTest() {
    PushTable("{ gun_load_anim = 'anim', gun_shoot_anim = 'anim' }");
    Bandit::LoadCommonData(L);
    lua_pop(L, 1);
    PushTable("{ usable_item_clicked_event_name = 'USABLE_CLICKED' }");
    UsableItem::LoadCommonData(L);
    lua_pop(L, 1);
    // Puts the mouse at (110, 110), inside a picture standing at (100, 100), so items that react
    // to hovering draw hovered.
    engine.SetMousePos(110.0f, 110.0f);
  }
  ~KeptQuadItemsTest() override {
    Bandit::ResetCommonData();
    UsableItem::ResetCommonData();
  }

  std::shared_ptr<Entity> SpriteEntity() {
    auto entity = std::make_shared<Entity>();
    entity->SetSprite(sprite.get());
    entity->SetPosition(100.0f, 100.0f);
    return entity;
  }
  std::shared_ptr<Entity> AnimatedEntity() {
    auto entity = std::make_shared<Entity>();
    entity->SetAnimation(animation.get());
    entity->SetPosition(100.0f, 100.0f);
    return entity;
  }
  // Fading in, half way, without effects (no gun at the mouse).
  std::shared_ptr<Bandit> FadingBandit() {
    auto bandit = std::make_shared<Bandit>(false, false);
    PushTable("{ id = 'b1', sprite = 'pic', position = {100, 100}, highlight = 'pic' }");
    bandit->LoadFromLuaTable(L, "loc_a");
    lua_pop(L, 1);
    bandit->SetWaitTime(1.0f);
    bandit->SetAppearTime(1.0f);
    bandit->SetVisibleTime(10.0f);
    bandit->SetState(Bandit::kWaiting);
    // The first update spends the 1 s wait. The second, 0.25 s, falls inside the 1 s appearance,
    // which the check confirms as fading in.
    bandit->Update(1.0f);
    bandit->Update(0.25f);
    EXPECT_EQ(bandit->GetItemState(), Bandit::kFadingIn);
    return bandit;
  }
  std::shared_ptr<UsableItem> HoveredUsable() {
    auto usable = std::make_shared<UsableItem>();
    PushTable("{ id = 'u1', position = {100, 100}, front_anim = 'anim', highlight = 'pic' }");
    usable->LoadFromLuaTable(L, "loc_a");
    lua_pop(L, 1);
    location->usables.push_back(usable);
    return usable;
  }
};

TEST_F(KeptQuadItemsTest, TheFrameAfterAChangeDrawsTheNewState) {
  // Each case pairs a change to an item with the direct draw calls that should reproduce the next
  // frame's quads.
  struct Case {
    const char* what;
    std::shared_ptr<Entity> item;
    std::function<void()> change;
    std::function<void()> direct;
  };
  std::vector<Case> cases;
  const auto spriteCase = [&](const char* what, const std::function<void(Entity&)>& change) {
    auto e = SpriteEntity();
    cases.push_back({what, e, [e, change] { change(*e); },
                     [e] { DrawAsSprite(*e->GetSprite(), *e); }});
  };
  spriteCase("moved", [](Entity& e) { e.SetPosition(130.0f, 90.0f); });
  spriteCase("faded", [](Entity& e) { e.SetColor(0x80FFFFFF); });
  spriteCase("turned", [](Entity& e) { e.SetRotation(0.5f); });
  spriteCase("scaled", [](Entity& e) { e.SetScale(2.0f, 0.5f); });
  // A change made on the shared sprite rather than on the entity must also show in the next frame.
  spriteCase("hot spot moved on the sprite",
             [](Entity& e) { e.GetSprite()->SetHotSpot(0.0f, 0.0f); });
  spriteCase("tinted on the sprite", [](Entity& e) { e.GetSprite()->SetColor(0xFF00FF00); });
  // The entity ends where it began, yet its quads must still equal those of a fresh direct draw.
  spriteCase("moved back and forth", [](Entity& e) {
    e.SetPosition(1.0f, 1.0f);
    e.SetPosition(100.0f, 100.0f);
  });
  {
    auto e = AnimatedEntity();
    // Advancing the animation changes the frame drawn with no setter called on the entity.
    cases.push_back({"animation advancing", e, [e] { e->Update(0.1f); },
                     [e] { DrawAsSprite(*e->GetAnimation(), *e); }});
  }
  {
    auto e = SpriteEntity();
    cases.push_back({"picture switched to the animation", e,
                     [this, e] { e->SetAnimation(animation.get()); },
                     [e] { DrawAsSprite(*e->GetAnimation(), *e); }});
  }
  const auto banditCase = [&](const char* what, const std::function<void(Bandit&)>& change) {
    auto b = FadingBandit();
    // Order matters, since quads are compared by index. The highlight goes first, at the bandit's
    // position plus its offset with the bandit's rotation and scale, then the bandit's own sprite.
    cases.push_back({what, b, [b, change] { change(*b); }, [b] {
                       hgeSprite highlight(*b->GetHighlight());
                       const hgeVector at = b->GetPosition() + b->GetHighlightPos();
                       highlight.RenderEx(at.x, at.y, b->GetRotation(), b->GetScaleX(),
                                          b->GetScaleY());
                       DrawAsSprite(*b->GetSprite(), *b);
                     }});
  };
  banditCase("highlighted bandit fading in", [](Bandit& b) { b.Update(0.25f); });
  banditCase("highlighted bandit moved", [](Bandit& b) { b.SetPosition(104.0f, 102.0f); });
  banditCase("highlighted bandit turned and scaled", [](Bandit& b) {
    b.SetRotation(0.1f);
    b.SetScale(1.5f);
  });
  {
    auto u = HoveredUsable();
    // For the hovered usable item the animation comes first and the highlight second. The
    // highlight uses plain Render, so it gets no rotation or scale.
    cases.push_back({"hovered usable item moved", u, [u] { u->SetPosition(102.0f, 101.0f); },
                     [u] {
                       DrawAsSprite(*u->GetAnimation(), *u);
                       hgeSprite highlight(*u->GetHighlight());
                       const hgeVector at = u->GetPosition() + u->GetHighlightPos();
                       highlight.Render(at.x, at.y);
                     }});
  }

  for (const Case& c : cases) {
    // Two renders before the change, so the second may reuse a kept quad that the change must then
    // invalidate.
    c.item->Render();
    c.item->Render();
    c.change();
    // Cleared so that only the frame after the change is captured, and cleared again before the
    // reference draw.
    engine.quads.clear();
    c.item->Render();
    const std::vector<hgeQuad> drawn = engine.quads;
    engine.quads.clear();
    c.direct();
    ASSERT_EQ(drawn.size(), engine.quads.size()) << c.what;
    // Guards against both sides drawing nothing and the loop passing vacuously.
    ASSERT_FALSE(drawn.empty()) << c.what;
    for (std::size_t i = 0; i < drawn.size(); ++i)
      EXPECT_TRUE(SameBits(drawn[i], engine.quads[i])) << c.what << ", quad " << i;
  }
}

}  // namespace
