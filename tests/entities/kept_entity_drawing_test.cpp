// A kept draw pass calls only the entities it could not keep while nothing
// reports a change, and falls back to drawing each entity whenever
// something does.
#include "entities/kept_entity_drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "entities/entity_fixture.h"

namespace {

// Draws its own picture; kept or live as told, and counts its draws.
class Drawn : public Entity {
 public:
  Drawn(hgeSprite* sprite, float x, bool keep) : keep(keep) {
    SetSprite(sprite);
    SetPosition(x, 0.0f);
  }
  void Render() override {
    ++draws;
    Entity::Render();
  }
  bool KeepDrawing(const HGE* engine, std::vector<hgeQuad>* quads) override {
    if (!keep || !CanKeepOwnDrawing(engine)) return false;
    ReportDrawingChanges();
    AppendOwnDrawing(quads);
    return true;
  }
  void Touch() { NoteChange(); }

  bool keep;
  int draws = 0;
};

class KeptEntityDrawingTest : public EntityTest {
 protected:
  KeptEntityDrawingTest() {
    for (int i = 0; i < 4; ++i)
      list.push_back(std::make_shared<Drawn>(sprite.get(), 100.0f * i, i != 2));
  }
  // The left edges drawn by one pass.
  std::vector<float> Pass() {
    engine.ClearRecords();
    drawing.Draw(&engine, list, [](const Drawn&) { return true; });
    std::vector<float> lefts;
    for (const hgeQuad& quad : engine.quads) lefts.push_back(quad.v[0].x);
    return lefts;
  }
  std::vector<int> Draws() const {
    std::vector<int> draws;
    for (const auto& entity : list) draws.push_back(entity->draws);
    return draws;
  }

  std::vector<std::shared_ptr<Drawn>> list;
  KeptEntityDrawing drawing;
};

TEST_F(KeptEntityDrawingTest, OnlyLiveEntitiesAreCalledUntilAChangeIsReported) {
  const std::vector<float> all = {0.0f, 100.0f, 200.0f, 300.0f};
  EXPECT_EQ(Pass(), all);
  EXPECT_EQ(Pass(), all);
  EXPECT_EQ(Pass(), all);
  EXPECT_EQ(Draws(), (std::vector<int>{1, 1, 3, 1}));

  // Moved: reported through the strategy, drawn anew and kept again.
  list[1]->SetPosition(150.0f, 0.0f);
  EXPECT_EQ(Pass(), (std::vector<float>{0.0f, 150.0f, 200.0f, 300.0f}));
  EXPECT_EQ(Pass(), (std::vector<float>{0.0f, 150.0f, 200.0f, 300.0f}));
  EXPECT_EQ(Draws(), (std::vector<int>{2, 2, 5, 2}));

  // A kept entity's own picture changed through its sprite.
  list[0]->GetSprite()->SetHotSpot(8.0f, 0.0f);
  EXPECT_EQ(Pass().front(), -8.0f);
  EXPECT_EQ(Draws()[0], 3);

  // A change an entity notes itself.
  list[3]->Touch();
  Pass();
  EXPECT_EQ(Draws()[3], 4);
}

TEST_F(KeptEntityDrawingTest, ALiveEntityThatChangesAKeptOneHandsTheRestOfThePassBack) {
  // Live, and moves the last entity while it is drawn once armed.
  class Mover : public Drawn {
   public:
    using Drawn::Drawn;
    void Render() override {
      Drawn::Render();
      if (target) target->SetPosition(500.0f, 0.0f);
    }
    Drawn* target = nullptr;
  };
  auto mover = std::make_shared<Mover>(sprite.get(), 200.0f, false);
  list[2] = mover;
  Pass();
  Pass();
  mover->target = list[3].get();
  EXPECT_EQ(Pass(), (std::vector<float>{0.0f, 100.0f, 200.0f, 500.0f}));
}

TEST_F(KeptEntityDrawingTest, AListThatGrewOrShrankIsDrawnAnew) {
  Pass();
  Pass();
  list.pop_back();
  EXPECT_EQ(Pass(), (std::vector<float>{0.0f, 100.0f, 200.0f}));
  list.push_back(std::make_shared<Drawn>(sprite.get(), 700.0f, true));
  list.push_back(std::make_shared<Drawn>(sprite.get(), 800.0f, true));
  EXPECT_EQ(Pass(), (std::vector<float>{0.0f, 100.0f, 200.0f, 700.0f, 800.0f}));
}

}  // namespace
