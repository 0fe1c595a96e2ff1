// The order in which one frame of a location updates its kinds of item: every
// kind leaves a mark when it is updated, and one frame is run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/error_click.h"
#include "core/itransform.h"
#include "items/piece.h"
#include "location/location_state_fixture.h"
#include "screens/location/location_post_effect.h"

using ::testing::ElementsAre;

namespace {

// Steps are appended in call order by the marks, the post effect and the scripts' step calls. It
// is cleared just before the frame, so only that frame's steps are compared.
std::vector<std::string> g_steps;

// Marks each update of the entity it runs on.
class StepMark : public ITransform {
 public:
  explicit StepMark(std::string name) : m_name(std::move(name)) {}
  void Reset() override {}
  // Logs its name on every update of its entity. IsFinished always answers false, and Reset and
  // OnFinish do nothing.
  void Update(float) override { g_steps.push_back(m_name); }
  void OnFinish() override {}
  bool IsFinished() override { return false; }

 private:
  std::string m_name;
};

class StepEffect : public ILocationPostEffect {
 public:
  // Logs each update of the screen's post effects. Its expected place in the log is after every
  // item kind and before the error click.
  bool Update(float) override {
    g_steps.push_back("post-effect");
    return false;
  }
  void Render() override {}
  bool OnClick(bool, const hgeVector&) override { return false; }
};

// step(name) from the scripts.
int LuaStep(lua_State* L) {
  // Takes the first script argument as the step's name. SaveDataToUserData below passes category
  // .. ' entry', so an interactive_items record gives "interactive_items entry".
  g_steps.push_back(lua_tostring(L, 1));
  return 0;
}

void Mark(Entity& entity, const std::string& name) {
  // Each call attaches a new transform, so marking one entity twice would log it twice per frame.
  entity.AddTransform(std::make_shared<StepMark>(name));
}

}  // namespace

TEST_F(LocationStateTest, AFrameUpdatesTheKindsInTheirFixedOrder) {
  // Registered before Run, because the script's SaveDataToUserData calls step.
  lua_register(L, "step", LuaStep);
  Run(R"(
    loc_order = location {
      interactive_items = { { id = 'key_twin', id_for_episode = 'key', full_sprite = 'pic' } },
      evidence_items = { { id = 'note_twin', id_for_episode = 'note', full_sprite = 'pic' } },
      coins = { { id = 'coin_1', sprite = 'pic', enable = true },
                { id = 'coin_2', sprite = 'pic', enable = true } },
      marks = { { id = 'mark', sprite = 'pic' } },
      search_items = { si('cup') },
      usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic' } },
      door_items = { { id = 'door', location = 'loc_b', highlight_opened = 'pic',
                       front_anim = 'anim', highlight = 'pic' } },
      bonus_items = { { id = 'bonus_1', sprite = 'pic', on_event = 'b', handler = 'h' },
                      { id = 'bonus_2', sprite = 'pic', on_event = 'b', handler = 'h' } },
      bandits = { { id = 'bandit', sprite = 'pic', highlight = 'pic' } },
      casual_items = { { id = 'vase', sprite = 'pic' } },
    }
    hge.load_evidence_items_common({ position_columns_pairs = { {20, 600} }, back_sprite = 'pic' })
    hge.load_evidence_items({ { id = 'note', contur_sprite = 'pic', founded_sprite = 'pic',
                                with_mouse_sprite = 'pic' } })
    -- The panel entries show their landing in their records.
    function SaveDataToUserData(screen, category, id, value)
      if value == 'founded' then step(category .. ' entry') end
    end
  )");
  // The key's entry starts unknown so that it can be moved through founded to flying back below.
  Inventory({{"key", InteractiveItem::kUnknown}});
  auto screen = Enter("loc_order");
  screen->RestoreFoundState();

  Mark(*screen->Items().InteractiveItems()[0], "interactive twin");
  // Founded and then flying back. The expected log puts the entry's "founded" record right after
  // its twin's update, so the record is written during the frame.
  InteractiveItem::FindById("key")->SetState(InteractiveItem::kFounded);
  InteractiveItem::FindById("key")->SetState(InteractiveItem::kFlyingBack);
  Mark(*screen->Items().EvidenceItems()[0], "evidence twin");
  EvidenceItem::FindById("note")->SetState(EvidenceItem::kFounded);
  EvidenceItem::FindById("note")->SetState(EvidenceItem::kFlyingBack);
  Mark(*screen->Items().Coins()[0], "coin 1");
  Mark(*screen->Items().Coins()[1], "coin 2");
  Mark(*screen->Items().Marks()[0], "mark");
  Mark(*screen->Items().SearchItems()[0]->GetPieces()[0], "piece");
  // The box is set to opening and the door to open before they are marked. These are the states in
  // which the expected log shows them updated.
  screen->Items().UsableItems()[0]->SetItemState(UsableItem::kOpening);
  Mark(*screen->Items().UsableItems()[0], "usable");
  screen->Items().DoorItems()[0]->SetItemState(DoorItem::kOpen);
  Mark(*screen->Items().DoorItems()[0], "door");
  Mark(*screen->Items().BonusItems()[0], "bonus 1");
  Mark(*screen->Items().BonusItems()[1], "bonus 2");
  Mark(*screen->Items().Bandits()[0], "bandit");
  Mark(*screen->Items().CasualItems()[0], "casual");
  screen->AddPostEffect(std::make_shared<StepEffect>());
  // A bare entity with its own mark stands in for the clicked spot. The expected log shows the
  // error click updated last.
  auto clicked = std::make_shared<Entity>();
  Mark(*clicked, "error click");
  screen->AddErrorClick(std::make_shared<ErrorClick>(1.0f, clicked));
  // Drops any steps logged while the items were restored and put into their states.
  g_steps.clear();

  // Runs one frame of 1/60 s. Its log shows coin 2 before coin 1, while bonus 1 comes before bonus
  // 2.
  screen->OnFrame(1.0f / 60.0f);
  // Lists run last to first, but for bonus and casual items.
  EXPECT_THAT(g_steps,
              ElementsAre("interactive twin", "interactive_items entry", "evidence twin",
                          "evidence_items entry", "coin 2", "coin 1", "mark", "piece", "usable",
                          "door", "bonus 1", "bonus 2", "bandit", "casual", "post-effect",
                          "error click"));
}
