// Entity lists: drawing in list and layer order, the drawing offset, the
// topmost hit, the dragged entity, and removal while the list updates.
#include <gtest/gtest.h>

#include "managers/entity_manager.h"
#include "entity_fixture.h"

namespace {

// The fixture adds sprite entities at given places. Its destructor clears the cursor entity source
// so that a dragged entity set by one test does not reach later ones.
class EntityManagerTest : public EntityTest {
 protected:
  ~EntityManagerTest() override { SetCursorEntitySource(nullptr); }

  // A new entity's hot spot is (0, 0) when it takes the sprite, so each entity covers x to x + 64,
  // with the left 32 columns opaque.
  std::shared_ptr<Entity> SpriteAt(const std::string& id, float x, float y, int layer = 0) {
    auto e = std::make_shared<Entity>();
    e->SetId(id);
    e->SetSprite(sprite.get());
    e->SetPosition(x, y);
    e->SetLayer(layer);
    return e;
  }
  // The x of the top-left corner of each picture quad drawn, in order.
  std::vector<float> DrawnX() const {
    // Only quads with the test texture count, so the drawn x values show which entities rendered
    // and in what order.
    std::vector<float> xs;
    for (const hgeQuad& q : PictureQuads()) xs.push_back(q.v[0].x);
    return xs;
  }

  EntityManager manager;
};

// Removes an entity from a manager when it updates, as a Lua handler may.
class RemovingEntity : public Entity {
 public:
  RemovingEntity(EntityManager& manager, std::string victim)
      : m_manager(manager), m_victim(std::move(victim)) {}
  // The victim is removed before this entity's own update, so the manager must tolerate its list
  // changing while it iterates.
  bool Update(float dt) override {
    ++updates;
    m_manager.RemoveEntity(m_victim);
    return Entity::Update(dt);
  }
  int updates = 0;

 private:
  EntityManager& m_manager;
  std::string m_victim;
};

}  // namespace

// Rendering first follows insertion order. After sorting, layers -1, 2 and 5 give x values 2, 3
// and 1.
TEST_F(EntityManagerTest, DrawsInListOrderAndAfterSortingInLayerOrder) {
  manager.AddEntity(SpriteAt("a", 1, 0, 5));
  manager.AddEntity(SpriteAt("b", 2, 0, -1));
  manager.AddEntity(SpriteAt("c", 3, 0, 2));
  manager.Render();
  EXPECT_EQ(DrawnX(), (std::vector<float>{1, 2, 3}));
  engine.ClearRecords();
  manager.SortByLayer();
  manager.Render();
  EXPECT_EQ(DrawnX(), (std::vector<float>{2, 3, 1}));
  EXPECT_EQ(manager.GetId(), "Entity Manager");
}

// An x1 of 5 in the rect draws the entity at 10 + 5 = 15. Its position and the child attached at
// the same point are both back at 10 after rendering.
TEST_F(EntityManagerTest, OffsetShiftsTheDrawingOnlyAndMovesAttachedChildrenBack) {
  auto e = SpriteAt("a", 10, 10);
  auto child = std::make_shared<Entity>();
  e->AttachEntity(child, Entity::kAttachSamePoint);
  manager.AddEntity(e);
  manager.SetRect(hgeRect(5, 0, 0, 0));
  manager.Render();
  EXPECT_EQ(DrawnX(), (std::vector<float>{15}));
  EXPECT_EQ(e->GetPosition().x, 10.0f);
  EXPECT_EQ(e->GetPosition().y, 10.0f);
  EXPECT_EQ(child->GetPosition().x, 10.0f);
}

// At x = 20 both boxes contain the point, and second (texel 10, opaque) is later in the list, so
// it wins. At x = 60 first's texel 60 and second's texel 50 are both transparent, so nothing is
// hit.
TEST_F(EntityManagerTest, TopmostHitWinsAndMoveToTopChangesIt) {
  auto first = SpriteAt("first", 0, 0);
  auto second = SpriteAt("second", 10, 0);
  manager.AddEntity(first);
  manager.AddEntity(second);
  EXPECT_EQ(manager.GetEntityAt(hgeVector(20, 5)), second);
  EXPECT_EQ(manager.GetEntityAt(hgeVector(5, 5)), first);
  EXPECT_EQ(manager.GetEntityAt(hgeVector(60, 5)), nullptr);  // transparent half of both
  manager.MoveToTop(first);
  EXPECT_EQ(manager.GetEntityAt(hgeVector(20, 5)), first);
  EXPECT_EQ(manager.GetEntities().back(), first);
  // MoveToTop on an entity that is not listed leaves the list unchanged.
  manager.MoveToTop(SpriteAt("stranger", 0, 0));
  EXPECT_EQ(manager.GetEntities().size(), 2u);
  first->SetHidden(true);
  EXPECT_EQ(manager.GetEntityAt(hgeVector(20, 5)), first);  // hidden entities are hit too
}

TEST_F(EntityManagerTest, TheDraggedEntityIsNeitherDrawnNorHitThoughItStaysListed) {
  auto dragged = SpriteAt("dragged", 0, 0);
  auto below = SpriteAt("below", 1, 0);
  manager.AddEntity(below);
  manager.AddEntity(dragged);
  // The cursor source marks the top entity as dragged, so rendering and hit tests skip it even
  // though it stays in the list.
  SetCursorEntitySource([&] { return dragged; });
  manager.Render();
  EXPECT_EQ(DrawnX(), (std::vector<float>{1}));
  EXPECT_EQ(manager.GetEntityAt(hgeVector(5, 5)), below);
  EXPECT_EQ(manager.GetEntities().size(), 2u);
}

// Both entities share the id "twin". Removing by pointer needs the same object, so a look-alike
// removes nothing, and removing by id takes out only the first, a.
TEST_F(EntityManagerTest, RemovalByPointerAndByIdTakesTheFirstMatchOnly) {
  auto a = SpriteAt("twin", 0, 0);
  auto b = SpriteAt("twin", 0, 0);
  manager.AddEntity(a);
  manager.AddEntity(b);
  manager.RemoveEntity(SpriteAt("twin", 0, 0));  // not listed: nothing
  EXPECT_EQ(manager.GetEntities().size(), 2u);
  manager.RemoveEntity("twin");
  ASSERT_EQ(manager.GetEntities().size(), 1u);
  EXPECT_EQ(manager.GetEntities()[0], b);
  manager.RemoveEntity("nobody");
  manager.RemoveEntity(b);
  EXPECT_TRUE(manager.GetEntities().empty());
}

TEST_F(EntityManagerTest, AnUpdateMayRemoveEntitiesFromTheSameList) {
  // The two entities target each other, so the first update decides which of them survives.
  auto remover = std::make_shared<RemovingEntity>(manager, "later");
  remover->SetId("remover");
  auto later = std::make_shared<RemovingEntity>(manager, "remover");
  later->SetId("later");
  manager.AddEntity(remover);
  manager.AddEntity(later);
  manager.Update(0.1f);
  EXPECT_EQ(remover->updates, 1);
  EXPECT_EQ(later->updates, 0);  // removed before its turn
  ASSERT_EQ(manager.GetEntities().size(), 1u);
  // This entity keeps the default id and targets "remover". That entity has already updated
  // earlier in the same pass, so the list ends with one entry.
  auto self = std::make_shared<RemovingEntity>(manager, "remover");
  manager.AddEntity(self);
  manager.Update(0.1f);  // the remover takes itself out mid-pass
  EXPECT_EQ(manager.GetEntities().size(), 1u);
}
