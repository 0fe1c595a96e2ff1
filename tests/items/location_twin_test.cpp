/*
 * Tests the twins that stand on a location for an inventory entry or an evidence entry. A twin
 * stays hidden and unclickable until the activation call OnClick(-1, -1, 1). It then flies toward
 * its entry, easing its scale and rotation. On arrival it marks the entry founded, saves records,
 * fires its finish event and notifies the location. TwinTest readies one contour entry of each
 * kind and both twins' common data, then reads the log and sounds once so each test sees only what
 * it causes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/math_2d.h"
#include "items/panel_fixture.h"
#include "support/crush_text.h"
#include "support/borrowed_share.h"

namespace {

using Strings = std::vector<std::string>;

class TwinTest : public PanelTest {
 protected:
  TwinTest() {
    InitInteractive();
    LoadInteractive(Entries({"key"}));
    InteractiveItem::FindById("key")->SetState(InteractiveItem::kContour);
    InitEvidence();
    LoadEvidence(Entries({"clue"}));
    EvidenceItem::FindById("clue")->SetState(EvidenceItem::kContour);
    PushTable(
        "{ particle_system = 'spark', click_effect = 'whoosh', finish_moving_effect = 'land', "
        "item_moving_speed = 400, finish_moving_event_name = 'KEY_LANDED' }");
    InteractiveItemOnLocation::LoadCommonData(L);
    lua_pop(L, 1);
    PushTable(
        "{ particle_system = 'spark', finish_moving_event_name = 'CLUE_LANDED' }");
    EvidenceItemOnLocation::LoadCommonData(L);
    lua_pop(L, 1);
    Log();
    Sounds();
  }

  template <class Twin>
  void FlyToTheEnd(Twin& twin) {
    // Runs at most 600 frames of 1/60 s, about ten seconds, stopping once the twin reaches kDone.
    for (int i = 0; i < 600 && twin.GetItemState() != PanelItemOnLocation::kDone; ++i) {
      twin.Update(1.0f / 60.0f);
      twin.Render();
    }
  }
};

TEST_F(TwinTest, TwinWaitsHiddenAndTakesOnlyTheActivationCall) {
  InteractiveItemOnLocation twin("key_loc", "key", hgeVector(100, 500), Borrowed(sprite.get()), nullptr,
                                 1.0f, 0.5f, 0.3f, 2);
  EXPECT_EQ(twin.GetLinkedId(), "key");
  // While waiting, the twin neither hits nor draws.
  EXPECT_FALSE(twin.HitTest(110, 510));
  engine.quads.clear();
  twin.Render();
  EXPECT_TRUE(engine.quads.empty());
  // These calls are refused: a real click on its picture, (-1, -1) with button 0, and a point with
  // only x at -1.
  EXPECT_FALSE(twin.OnClick(110, 510, 1));
  EXPECT_FALSE(twin.OnClick(-1, -1, 0));
  EXPECT_FALSE(twin.OnClick(-1, 510, 1));
  EXPECT_EQ(twin.GetItemState(), PanelItemOnLocation::kWaiting);

  ASSERT_TRUE(twin.OnClick(-1, -1, 1));
  EXPECT_EQ(twin.GetItemState(), PanelItemOnLocation::kFlying);
  // A flying twin moves to layer 128, starts its particle system and plays the click effect.
  EXPECT_EQ(twin.GetLayer(), 128);
  EXPECT_TRUE(twin.GetParticles().IsInitialized());
  EXPECT_EQ(Sounds(), Strings{"whoosh"});
  // A second activation while flying is refused.
  EXPECT_FALSE(twin.OnClick(-1, -1, 1));
}

TEST_F(TwinTest, FlightEndsInTheEntryWithRecordsEventAndTwoNotices) {
  InteractiveItemOnLocation twin("key_loc", "key", hgeVector(0, 0), Borrowed(sprite.get()), sprite.get(),
                                 1.0f, 0.5f, 0.3f, 2);
  // The flight starts from this point, not from the position the twin was built at.
  twin.SetFlightStart(hgeVector(100, 500));
  twin.SetUsableItemId("chest");
  EXPECT_EQ(twin.GetUsableItemId(), "chest");
  ASSERT_TRUE(twin.OnClick(-1, -1, 1));
  // Drains the click sound, so the later check sees only the landing sounds.
  Sounds();
  EXPECT_EQ(twin.GetPosition(), hgeVector(100, 500));
  // The flight time the test assumes: the distance from (100, 500) to (800, 300) is about 728,
  // which at speed 400 takes about 1.82 s.
  const float flight = Distance(hgeVector(800, 300), hgeVector(100, 500)) / 400.0f;

  // Half way: toward the entry's slot, shifted by half its picture times
  // (1 - end scale).
  twin.Update(flight / 2.0f);
  // (853, 220) plus (32, 16) times 0.5 gives (869, 228); half way from (100, 500) toward it is
  // (484.5, 364).
  const hgeVector target = hgeVector(853, 220) + hgeVector(32, 16) * 0.5f;
  const hgeVector expected = hgeVector(100, 500) + (target - hgeVector(100, 500)) * 0.5f;
  EXPECT_NEAR(twin.GetPosition().x, expected.x, 0.01f);
  EXPECT_NEAR(twin.GetPosition().y, expected.y, 0.01f);
  // 0.75 lies midway between the 1.0 and 0.5 passed in, and 0.15 midway between 0 and 0.3.
  EXPECT_NEAR(twin.GetScaleX(), 0.75f, 1e-4f);
  EXPECT_NEAR(twin.GetRotation(), 0.15f, 1e-4f);
  engine.quads.clear();
  twin.Render();
  EXPECT_FALSE(PictureQuads().empty());

  FlyToTheEnd(twin);
  EXPECT_EQ(InteractiveItem::FindById("key")->GetItemState(), InteractiveItem::kFounded);
  // The twin's own record has an empty value. The entry's founded record is expected twice: once
  // with an empty screen part and once under loc_a.
  EXPECT_EQ(Log(), (Strings{"loc_a|interactive_items_on_location|key_loc|",
                            "|interactive_items|key|founded",
                            "loc_a|interactive_items|key|founded"}));
  EXPECT_EQ(Sounds(), (Strings{"land", "settle_key"}));
  EXPECT_EQ(events.events, Strings{"KEY_LANDED key_loc"});
  // The second notice has an empty kind, hence the two spaces before the command in the stub's
  // format.
  EXPECT_EQ(location->notices, (Strings{"key_loc interactive_item_on_location",
                                        "key_loc  check_if_user_can_click_any_item"}));
  // Once done, the twin runs no strategy.
  EXPECT_EQ(twin.GetStrategyType(), Entity::kNone);
}

TEST_F(TwinTest, TwinOfAMissingEntryStillFliesAndRecordsItself) {
  InteractiveItemOnLocation twin("lost_loc", "lost", hgeVector(100, 500), Borrowed(sprite.get()), nullptr,
                                 1.0f, 1.0f, 0.0f, 2);
  ASSERT_TRUE(twin.OnClick(-1, -1, 1));
  const float flight = Distance(hgeVector(800, 300), hgeVector(100, 500)) / 400.0f;
  twin.Update(flight / 2.0f);
  // With no entry to aim at and an end scale of 1, the half-way point is the plain midpoint of
  // (100, 500) and (800, 300), which is (450, 400).
  EXPECT_NEAR(twin.GetPosition().x, 450.0f, 0.01f);
  EXPECT_NEAR(twin.GetPosition().y, 400.0f, 0.01f);
  FlyToTheEnd(twin);
  // Only the twin's own record is saved, since there is no entry to mark founded.
  EXPECT_EQ(Log(), Strings{"loc_a|interactive_items_on_location|lost_loc|"});
  EXPECT_EQ(location->notices.size(), 2u);
}

TEST_F(TwinTest, EvidenceTwinFillsItsEntryAndReportsOnceWithTheInteractiveWord) {
  EvidenceItemOnLocation twin("clue_loc", "clue", hgeVector(300, 300), Borrowed(sprite.get()), nullptr,
                              1.0f, 1.0f, 0.0f, 2);
  ASSERT_TRUE(twin.OnClick(-1, -1, 1));
  // After 0.1 s of flight the twin draws its picture.
  twin.Update(0.1f);
  engine.quads.clear();
  twin.Render();
  EXPECT_FALSE(PictureQuads().empty());
  FlyToTheEnd(twin);
  EXPECT_EQ(EvidenceItem::FindById("clue")->GetItemState(), EvidenceItem::kFounded);
  // Here the entry's founded record appears twice, both times under loc_a.
  EXPECT_EQ(Log(), (Strings{"loc_a|evidence_items_on_location|clue_loc|",
                            "loc_a|evidence_items|clue|founded",
                            "loc_a|evidence_items|clue|founded"}));
  EXPECT_EQ(events.events, Strings{"CLUE_LANDED clue_loc"});
  // Only one notice, and its kind is the interactive word rather than an evidence one.
  EXPECT_EQ(location->notices, Strings{"clue_loc interactive_item_on_location"});
}

// The note was used on the safe in the mini-game before its twin here was
// collected: the twin lands and records itself, and the entry stays used
// (states by number: an inventory entry 6, an evidence entry 8).
TEST_F(TwinTest, ATwinLandingOnAUsedEntryLeavesItUsed) {
  // By the state table, 6 is a deleted inventory entry and 8 a deleted evidence entry.
  InteractiveItem::FindById("key")->SetItemState(6);
  EvidenceItem::FindById("clue")->SetItemState(8);
  InteractiveItemOnLocation key("key_loc", "key", hgeVector(100, 500), Borrowed(sprite.get()), nullptr,
                                1.0f, 1.0f, 0.0f, 2);
  EvidenceItemOnLocation clue("clue_loc", "clue", hgeVector(300, 300), Borrowed(sprite.get()), nullptr,
                              1.0f, 1.0f, 0.0f, 2);
  const struct {
    const char* name;
    PanelItemOnLocation* twin;
    std::function<int()> entryState;
    int used;
    Strings log;
    Strings events;
  } cases[] = {
      {"inventory", &key, [] { return InteractiveItem::FindById("key")->GetItemState(); }, 6,
       {"loc_a|interactive_items_on_location|key_loc|"}, {"KEY_LANDED key_loc"}},
      {"evidence", &clue, [] { return EvidenceItem::FindById("clue")->GetItemState(); }, 8,
       {"loc_a|evidence_items_on_location|clue_loc|"}, {"CLUE_LANDED clue_loc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only events are cleared per case. Each case still expects Log() to hold just its own record,
    // as it does after the constructor's read.
    events.events.clear();
    ASSERT_TRUE(c.twin->OnClick(-1, -1, 1));
    FlyToTheEnd(*c.twin);
    EXPECT_EQ(c.twin->GetItemState(), PanelItemOnLocation::kDone);
    // Landing leaves the used state in place instead of setting founded.
    EXPECT_EQ(c.entryState(), c.used);
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(events.events, c.events);
  }
}

TEST_F(TwinTest, TwinSettingsAndPicturesAreRequired) {
  PushTable("{ click_effect = 'x' }");
  // The table lacks particle_system, so LoadCommonData crushes for both kinds, each message naming
  // its kind and the Lua table to look at.
  EXPECT_NE(CrushText([&] { InteractiveItemOnLocation::LoadCommonData(L); })
                .find("can't load particle_system for InteractiveItemOnLocation. look at "
                      "iteractive_item_common_data."),
            std::string::npos);
  EXPECT_NE(CrushText([&] { EvidenceItemOnLocation::LoadCommonData(L); })
                .find("can't load particle_system for EvidenceItemOnLocation. look at "
                      "evidence_items_common_data."),
            std::string::npos);
  // One pop, for the single table that both loads read.
  lua_pop(L, 1);
  EXPECT_NE(CrushText([&] {
              // A twin built without its picture crushes with a message that names its id, here
              // "bare".
              InteractiveItemOnLocation twin("bare", "key", hgeVector(0, 0), nullptr,
                                             sprite.get(), 1, 1, 0, 0);
            }).find("bare"),
            std::string::npos);
}

}  // namespace
