// A location's load starts every item kind from the program's start values:
// a kind whose table the location leaves out, or a key its table leaves out,
// is never what the location loaded before it read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "location/location_fixture.h"

namespace {

std::string PlaceOf(const Entity& entity) {
  const hgeVector at = entity.GetPosition();
  return std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y));
}

// The piece and the two twins, as "x,y" each.
std::string FieldPlaces(const LocationScreen& screen) {
  return PlaceOf(*screen.Items().SearchItems().at(0)->GetPieces().at(0)) + " " +
         PlaceOf(*screen.Items().InteractiveItems().at(0)) + " " +
         PlaceOf(*screen.Items().EvidenceItems().at(0));
}

// Both locations lay the same piece and twins out; only loc_shifted has marks,
// and so a marks table, whose offset moves its field 40 px to the right.
const char kShiftedAndPlain[] = R"(
  function field(t)
    t.search_items = { si('cup', { pieces = { { id = 'cup_piece', full_sprite = 'pic',
                                                position = {300, 200} } } }) }
    t.interactive_items = { { id = 'key_twin', id_for_episode = 'key', full_sprite = 'pic',
                              position = {400, 300} } }
    t.evidence_items = { { id = 'note_twin', id_for_episode = 'note', full_sprite = 'pic',
                           position = {500, 350} } }
    return location(t)
  end
  loc_shifted = field { marks = { { id = 'mark', sprite = 'pic', position = {100, 100} } } }
  loc_shifted.mark_common_data.field_offset = {40, 0}
  loc_plain = field { }
  loc_plain.mark_common_data = nil
)";

TEST_F(LocationTest, ALocationWithoutMarksHasItsPiecesAndTwinsAtTheirTablePositions) {
  Run(kShiftedAndPlain);
  const std::string table = "300,200 400,300 500,350";
  EXPECT_EQ(FieldPlaces(*Make("loc_plain")), table) << "visited first";
  const auto shifted = Make("loc_shifted");
  EXPECT_EQ(FieldPlaces(*shifted), "340,200 440,300 540,350") << "its own marks' offset";

  const auto plain = Make("loc_plain");
  EXPECT_EQ(FieldPlaces(*plain), table) << "after the shifted location";
  EXPECT_EQ(plain->Items().Common().marks->fieldOffset, hgeVector(0.0f, 0.0f));
  // Hit where it is drawn: at its spot, not 40 px to the right of it.
  Piece& piece = *plain->Items().SearchItems().at(0)->GetPieces().at(0);
  EXPECT_TRUE(piece.HitTest(310.0f, 210.0f));
  EXPECT_FALSE(piece.HitTest(350.0f, 210.0f));
  EXPECT_EQ(FieldPlaces(*shifted), "340,200 440,300 540,350") << "the first keeps its own";
}

// loc_set sets every key below; loc_left_out has the same kinds with tables
// that leave them out, loc_bare none of those kinds' tables.
const char kSetAndLeftOut[] = R"(
  local function items(t)
    t.search_items = { si('cup') }
    t.usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic',
                         position = {500, 200} } }
    t.bandits = { { id = 'bandit', sprite = 'pic', highlight = 'pic', position = {700, 300} } }
    return location(t)
  end
  local caption = 'search_item_on_screen_position_caption_mode_'
  local search = { peace_particles = 'spark', peace_effect_start = 'pick',
    peace_effect_finish = 'drop', search_item_particles = 'spark', search_item_render_count = 2 }
  search[caption .. 'horizontal_step'] = 111
  search[caption .. 'vertical_step'] = 22
  search[caption .. 'strike_sprite_line_width'] = 9
  search[caption .. 'strike_sprite_line_margin'] = 8
  search[caption .. 'strike_particle_aligment'] = 1
  loc_set = items {
    search_items_common_data = search,
    usable_items_common_data = { time_for_blink = 0.25, blink_factor = 7 },
    bandit_common_data = { gun_load_anim = 'anim', gun_shoot_anim = 'anim',
      wait_time = {10, 20}, appear_time = 30, visible_time = {40, 50} },
  }
  loc_left_out = items { usable_items_common_data = { } }
  loc_bare = location { }
  loc_bare.search_items_common_data = nil
  loc_bare.usable_items_common_data = nil
  loc_bare.bandit_common_data = nil
)";

TEST_F(LocationTest, KeysATableLeavesOutTakeTheProgramStartValues) {
  Run(kSetAndLeftOut);
  using Value = std::function<float(const LocationScreen&)>;
  const auto bandit = [](const LocationScreen& s) -> const Bandit::CommonData& {
    return s.Items().Bandits().at(0)->Common();
  };
  const auto usable = [](const LocationScreen& s) -> const OpenableItem::CommonData& {
    return s.Items().UsableItems().at(0)->Common();
  };
  const auto search = [](const LocationScreen& s) -> const SearchItem::CommonData& {
    return s.Items().SearchItems().at(0)->Common();
  };
  const struct {
    const char* key;
    Value value;
    float set;
    float start;
  } keys[] = {
      {"bandit wait_time, least", [&](auto& s) { return bandit(s).waitTime.x; }, 10, 3000},
      {"bandit wait_time, most", [&](auto& s) { return bandit(s).waitTime.y; }, 20, 5000},
      {"bandit appear_time", [&](auto& s) { return bandit(s).appearTime; }, 30, 500},
      {"bandit visible_time, least", [&](auto& s) { return bandit(s).visibleTime.x; }, 40, 1500},
      {"bandit visible_time, most", [&](auto& s) { return bandit(s).visibleTime.y; }, 50, 2500},
      {"usable time_for_blink", [&](auto& s) { return usable(s).timeForBlink; }, 0.25f, 2},
      {"usable blink_factor", [&](auto& s) { return usable(s).blinkFactor; }, 7, 2},
      {"caption horizontal step", [&](auto& s) { return search(s).horizontalStep; }, 111, 130},
      {"caption vertical step", [&](auto& s) { return search(s).verticalStep; }, 22, 30},
      {"strike line width", [&](auto& s) { return search(s).strikeLineWidth; }, 9, 5},
      {"strike line margin", [&](auto& s) { return search(s).strikeLineMargin; }, 8, 5},
      {"strike particle alignment",
       [&](auto& s) { return static_cast<float>(search(s).strikeParticleAlignment); }, 1, 2},
  };
  const auto set = Make("loc_set");
  const auto leftOut = Make("loc_left_out");
  for (const auto& key : keys) {
    EXPECT_EQ(key.value(*set), key.set) << key.key;
    EXPECT_EQ(key.value(*leftOut), key.start) << key.key << " after a location that set it";
  }
  // A location's first usable item first blinks after the start delay and one
  // blink of the start length.
  EXPECT_FLOAT_EQ(leftOut->Items().UsableItems().at(0)->GetBlinkDelay(), 5.0f + 2.0f);

  // No table at all: the kind's start values, not loc_set's.
  Make("loc_set");
  const auto bare = Make("loc_bare");
  const ItemCommonData& common = bare->Items().Common();
  EXPECT_EQ(common.bandits->waitTime, hgeVector(3000.0f, 5000.0f));
  EXPECT_EQ(common.bandits->appearTime, 500.0f);
  EXPECT_EQ(common.usableItems->timeForBlink, 2.0f);
  EXPECT_EQ(common.searchItems->horizontalStep, 130.0f);
  EXPECT_EQ(bare->GetSearchItemsShown(), 6) << "loc_set shows two";
}

}  // namespace
