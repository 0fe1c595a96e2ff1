/*
 * Checks how a location screen is built from a script table. The fixture's Run executes Lua in the
 * shared state L, Make builds a LocationScreen from the named global, and MakeError returns the
 * text that a failed build gives. Each test runs its table before Make, because the screen reads
 * the global when it is made and again on every LoadCommonSettings call. The assertions read the
 * per-kind lists and the layer-sorted draw list through Items(), the read settings through Hints()
 * and GetSettings(), and what the load sent out through the events recorder and Log(). Some state
 * outlives a screen, such as the static common data of marks, so tests also check that it is reset
 * on the next read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/player.h"
#include "location/location_fixture.h"
#include "hgeparticle.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Holds at least one entry of every kind the loader reads, plus a disabled coin and a disabled
// bonus that must stay out of the lists. Its mark offset (5, 7) and bandit offset (0, 10) let the
// tests trace positions.
const char* kEveryKind = R"(
  loc_all = location {
    hint_particles = { particles = 'sparks', time_emission = 3 },
    on_field_click = 'field', using_interactive_items = true, location_place = 'hall',
    on_search_added_on_panel = 'added',
    mark_common_data = { particle_system = 'spark', destenation_position = { {700, 10} },
      mark_fly_animation = 'anim', on_panel_found_spr = 'pic', on_panel_not_found_spr = 'pic',
      fire_event_on_mark_finish_move = 'MARK_LANDED', field_offset = {5, 7} },
    marks = { { id = 'mark', sprite = 'pic', position = {10, 20}, layer = 2, price = 5,
                on_click = 'mark_click' } },
    coins = { { id = 'coin_off', sprite = 'pic' },
              { id = 'coin', sprite = 'pic', enable = true, position = {1, 2}, layer = 1 } },
    search_items = { { id = 'cup', sprite = 'pic', enable = true, price = 10,
                       evidence_item_on_location_id = 'note_twin', name = 'Cup',
                       pieces = { { id = 'cup_piece', full_sprite = 'pic', position = {50, 60},
                                    layer = 3, rotation = 180, usable_item_id = 'box',
                                    hint_offset = {1, 2},
                                    route = { {70, 80} }, properties = { weight = 2 } } } } },
    interactive_items = { { id = 'key_twin', id_for_episode = 'key', full_sprite = 'pic',
                            position = {300, 300}, layer = 3, usable_item_id = 'box' } },
    evidence_items = { { id = 'note_twin', id_for_episode = 'note', full_sprite = 'pic' } },
    usable_items = { { id = 'box', position = {200, 200}, layer = 2, front_anim = 'anim',
                       highlight = 'pic', back_anim = 'anim', back_layer = 1 },
                     { id = 'chest', position = {400, 200}, layer = 5, front_anim = 'anim',
                       highlight = 'pic' } },
    door_items = { { id = 'door', location = 'loc_b', position = {800, 100}, layer = 1,
                     front_anim = 'anim', highlight = 'pic', highlight_opened = 'pic' } },
    bonus_items = { { id = 'bonus_off', enable = false, sprite = 'pic' },
                    { id = 'bonus', sprite = 'pic', layer = 2, on_event = 'bonus_event',
                      handler = 'bonus_take' } },
    bandit_common_data = { gun_load_anim = 'anim', gun_shoot_anim = 'anim',
                           particle_system = 'spark', field_offset = {0, 10} },
    bandits = { { id = 'bandit', sprite = 'pic', position = {300, 200}, highlight = 'pic' } },
    casual_items = { { id = 'vase', sprite = 'pic', layer = 1 } },
  }
)";

}  // namespace

TEST_F(LocationTest, ATableWithEveryKindFillsEveryListAndASortedDrawList) {
  Run(kEveryKind);
  // The stack height is taken before the build, so the test can see that reading the table leaves
  // the stack as it found it.
  const int top = lua_gettop(L);
  auto screen = Make("loc_all");
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(screen->GetType(), "location");
  EXPECT_EQ(screen->GetSettings().place, "hall");

  EXPECT_THAT(Ids(screen->Items().Marks()), ElementsAre("mark"));
  // coin_off has no enable key and bonus_off has enable = false, so the coin and bonus lists each
  // hold only their enabled entry.
  EXPECT_THAT(Ids(screen->Items().Coins()), ElementsAre("coin"));
  EXPECT_THAT(Ids(screen->Items().SearchItems()), ElementsAre("cup"));
  EXPECT_THAT(Ids(screen->Items().InteractiveItems()), ElementsAre("key_twin"));
  EXPECT_THAT(Ids(screen->Items().EvidenceItems()), ElementsAre("note_twin"));
  EXPECT_THAT(Ids(screen->Items().UsableItems()), ElementsAre("box", "chest"));
  EXPECT_THAT(Ids(screen->Items().DoorItems()), ElementsAre("door"));
  EXPECT_THAT(Ids(screen->Items().BonusItems()), ElementsAre("bonus"));
  EXPECT_THAT(Ids(screen->Items().Bandits()), ElementsAre("bandit"));
  EXPECT_THAT(Ids(screen->Items().CasualItems()), ElementsAre("vase"));

  // Read order: mark(2) coin(1) cup(0) cup_piece(3) key_twin(3) note_twin(0) box's back(1)
  // box(2) chest(5) door(1) bonus(2) vase(1); bandits are drawn apart.
  const auto& draw = screen->Items().GetDrawList();
  // Twelve entries come from the read order above: box's back entity counts apart from box, and
  // both disabled entries and the bandit are left out.
  ASSERT_EQ(draw.size(), 12u);
  std::vector<int> layers;
  for (const auto& entity : draw) layers.push_back(entity->GetLayer());
  // The sort is ascending by layer and keeps read order among equal layers. So the four layer-1
  // entries come out as coin, box's back, door, vase, the order in which they were read.
  EXPECT_THAT(layers, ElementsAre(0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 5));
  EXPECT_EQ(draw[0]->GetId(), "cup");
  EXPECT_EQ(draw[1]->GetId(), "note_twin");
  EXPECT_EQ(draw[2]->GetId(), "coin");
  EXPECT_EQ(draw[3].get(), screen->Items().UsableItems()[0]->GetBackEntity());
  EXPECT_EQ(draw[4]->GetId(), "door");
  EXPECT_EQ(draw[5]->GetId(), "vase");
  EXPECT_THAT(std::vector<std::string>({draw[6]->GetId(), draw[7]->GetId(), draw[8]->GetId(),
                                        draw[9]->GetId(), draw[10]->GetId(), draw[11]->GetId()}),
              ElementsAre("mark", "box", "bonus", "cup_piece", "key_twin", "chest"));

  // The marks' field offset shifts marks, pieces and both twins; coins and
  // bandits have their own.
  EXPECT_EQ(screen->Items().Marks()[0]->GetPosition(), hgeVector(15, 27));
  EXPECT_EQ(screen->Items().Marks()[0]->GetPrice(), 5);
  // The index is the entry's place in its Lua table, counted from one, with disabled entries
  // included. The coin is second after coin_off, so its index is 2 even though it is the only coin
  // listed.
  EXPECT_EQ(screen->Items().Marks()[0]->GetIndex(), 1);
  EXPECT_EQ(screen->Items().Marks()[0]->GetClickHandler(), "mark_click");
  EXPECT_EQ(screen->Items().Coins()[0]->GetIndex(), 2);
  EXPECT_EQ(screen->Items().Coins()[0]->GetPosition(), hgeVector(1, 2));
  // Worked offsets: key_twin goes from (300, 300) to (305, 307), and the evidence twin, which has
  // no position, goes from (0, 0) to (5, 7). The bandit's own offset takes (300, 200) to (300,
  // 210).
  EXPECT_EQ(screen->Items().InteractiveItems()[0]->GetPosition(), hgeVector(305, 307));
  EXPECT_EQ(screen->Items().InteractiveItems()[0]->GetLinkedId(), "key");
  EXPECT_EQ(screen->Items().InteractiveItems()[0]->GetUsableItemId(), "box");
  EXPECT_EQ(screen->Items().EvidenceItems()[0]->GetPosition(), hgeVector(5, 7));
  EXPECT_EQ(screen->Items().Bandits()[0]->GetPosition(), hgeVector(300, 210));

  const SearchItem& cup = *screen->Items().SearchItems()[0];
  EXPECT_EQ(cup.GetPrice(), 10);
  EXPECT_EQ(cup.GetEvidenceLink(), "note_twin");
  EXPECT_EQ(cup.GetName(), "Cup");
  EXPECT_EQ(cup.GetItemState(), SearchItem::kInPlay);
  // A search item's position is its panel place, not a table key. With a single item that place is
  // the corner (100, 600).
  EXPECT_EQ(cup.GetPosition(), hgeVector(100, 600));
  ASSERT_EQ(cup.GetPieceCount(), 1);
  const Piece& piece = *cup.GetPieces()[0];
  EXPECT_EQ(piece.GetItemState(), Piece::kClickable);
  EXPECT_EQ(piece.GetPosition(), hgeVector(55, 67));
  // The table's rotation of 180 is in degrees; the piece keeps it in radians, so it equals pi
  // within 1e-4.
  EXPECT_NEAR(piece.GetRotation(), 3.14159f, 1e-4f);
  EXPECT_EQ(piece.GetUsableItemId(), "box");
  EXPECT_EQ(piece.GetHintOffset(), hgeVector(1, 2));
  EXPECT_EQ(piece.GetRoute().size(), 1u);
  // The piece's owner is the very object the search item list holds.
  EXPECT_EQ(piece.GetOwner().get(), &cup);

  // Blinks are staggered by the list position.
  EXPECT_FLOAT_EQ(screen->Items().UsableItems()[0]->GetBlinkDelay(), 5.0f + 0.5f);
  // The delay starts from a base of 5 and grows by 0.5 per list entry: 5.5 for the first usable
  // item, 6.0 for the second.
  EXPECT_FLOAT_EQ(screen->Items().UsableItems()[1]->GetBlinkDelay(), 5.0f + 1.0f);

  // The hint particles are the screen's own copy.
  ASSERT_NE(screen->Hints().GetHintParticles(), nullptr);
  EXPECT_NE(screen->Hints().GetHintParticles(), particles.get());
  // The table gives no emission, so 50 is the default; the time emission of 3 comes from
  // time_emission.
  EXPECT_EQ(screen->Hints().GetHintEmission(), 50);
  EXPECT_FLOAT_EQ(screen->Hints().GetTimeEmission(), 3.0f);
  // With a hint table but no event keys, the rest events take these default names; the next test
  // shows they stay empty when there is no hint table.
  EXPECT_EQ(screen->Hints().Events().searchItem, "SEARCH_ITEM_REST");
  EXPECT_EQ(screen->Hints().Events().usableItem, "USABLE_ITEM_REST");
  EXPECT_EQ(screen->Hints().Events().sublocation, "SUBLOCATION_REST");
  EXPECT_EQ(screen->Hints().Events().noItem, "NO_ITEM_REST");
  EXPECT_EQ(screen->GetSettings().onAllFound, "FoundAllItemsOnCurrentLocation");
  EXPECT_EQ(screen->GetSettings().onFieldClick.name, "field");
  EXPECT_EQ(screen->GetSettings().onInteractiveItemClick.name, "");
  EXPECT_TRUE(screen->GetSettings().usingInteractiveItems);
  EXPECT_TRUE(screen->Panel().GetOnSearchAddedOnPanel().GetFunction().IsValid());
  EXPECT_EQ(screen->GetListMode(), LocationScreen::kImagesMode);
  // Loading sends exactly one UPDATE_BONUS_ITEMS_EVENT, which is recorded with a trailing space.
  EXPECT_THAT(events.events, ElementsAre("UPDATE_BONUS_ITEMS_EVENT "));
}

// A table with none of the optional keys gives no hint particles, a time emission of 2, the
// default on-all-found name, and the table's own name as the place.
TEST_F(LocationTest, DefaultsWithoutHintTableOrWithoutLocationTable) {
  Run("loc_plain = { }");
  auto screen = Make("loc_plain");
  // Without the hint table the rest events stay unnamed.
  EXPECT_EQ(screen->Hints().Events().searchItem, "");
  EXPECT_EQ(screen->Hints().Events().usableItem, "");
  EXPECT_EQ(screen->Hints().Events().sublocation, "");
  EXPECT_EQ(screen->Hints().Events().noItem, "");
  EXPECT_EQ(screen->Hints().GetHintParticles(), nullptr);
  EXPECT_FLOAT_EQ(screen->Hints().GetTimeEmission(), 2.0f);
  EXPECT_EQ(screen->GetSettings().onAllFound, "FoundAllItemsOnCurrentLocation");
  EXPECT_EQ(screen->GetSettings().place, "loc_plain");
  EXPECT_FALSE(screen->GetSettings().usingInteractiveItems);
  EXPECT_FALSE(screen->Panel().GetOnSearchAddedOnPanel().GetFunction().IsValid());

  // A table gone by the next read: every list empties, names keep their
  // values, the type stays and the bonus event still goes out.
  Run(kEveryKind);
  auto full = Make("loc_all");
  // Events are cleared after the first build, so only what the second read sends is checked.
  events.events.clear();
  Run("loc_all = nil");
  full->LoadCommonSettings();
  EXPECT_TRUE(full->Items().GetDrawList().empty());
  EXPECT_TRUE(full->Items().SearchItems().empty());
  EXPECT_TRUE(full->Items().Marks().empty());
  EXPECT_TRUE(full->Items().Bandits().empty());
  EXPECT_EQ(full->GetType(), "location");
  EXPECT_EQ(full->GetListMode(), LocationScreen::kImagesMode);
  EXPECT_THAT(events.events, ElementsAre("UPDATE_BONUS_ITEMS_EVENT "));
}

// Each event key of the hint table names its rest event, and particles_magic is kept as given.
// on_all_found replaces the default function name.
TEST_F(LocationTest, HintTableNamesItsRestEvents) {
  Run(R"(loc_named = { hint_particles = { particles_magic = 'glow', event_search_item_rest = 'A',
         event_usable_item_rest = 'B', event_sublocation_rest = 'C', event_no_item_rest = 'D' },
         on_all_found = 'done' })");
  auto screen = Make("loc_named");
  EXPECT_EQ(screen->Hints().GetHintParticlesMagic(), "glow");
  EXPECT_EQ(screen->Hints().Events().searchItem, "A");
  EXPECT_EQ(screen->Hints().Events().usableItem, "B");
  EXPECT_EQ(screen->Hints().Events().sublocation, "C");
  EXPECT_EQ(screen->Hints().Events().noItem, "D");
  EXPECT_EQ(screen->GetSettings().onAllFound, "done");
}

// The cases set out this rule. With a non-empty sequences table, an item is enabled exactly when
// search_item_sequence_index is in it, whatever enable says. With no sequences, an empty table or
// a non-table value, enable = true alone enables it. Search items and coins follow the same rule.
TEST_F(LocationTest, EnableRuleOfSearchItemsAndCoins) {
  struct Case {
    const char* keys;
    int sequenceIndex;
    bool enabled;
  };
  // {2.7} matches an index of 2, so a fractional entry counts by its whole part.
  const Case cases[] = {
      {"", 3, false},
      {"enable = true", 3, true},
      {"enable = false", 3, false},
      {"sequences = {2, 3}", 3, true},
      {"sequences = {2, 3}", 4, false},
      {"sequences = {2, 3}, enable = true", 4, false},
      {"sequences = {}, enable = true", 4, true},
      {"sequences = 'x', enable = true", 4, true},
      {"sequences = {2.7}", 2, true},
      // Whole numbers compare in full: 258 is not 2.
      {"sequences = {258}", 2, false},
      {"sequences = {258}", 258, true},
  };
  for (const Case& c : cases) {
    Run("g_user_data.search_item_sequence_index = " + std::to_string(c.sequenceIndex));
    // The keys get a trailing comma only when there are some, so the empty case still builds a
    // valid table.
    const std::string keys = *c.keys ? std::string(c.keys) + ", " : std::string();
    Run("loc_rule = location { search_items = { { id = 'cup', sprite = 'pic', " + keys +
        "pieces = { { id = 'piece', full_sprite = 'pic' } } } }, coins = { { id = " +
        "'coin', " + keys + "sprite = 'pic' } } }");
    auto screen = Make("loc_rule");
    EXPECT_EQ(screen->Items().SearchItems().size(), c.enabled ? 1u : 0u) << c.keys << " " << c.sequenceIndex;
    // All three draw entries sit on layer 0, so the stable sort keeps read order: the coin first,
    // then the search item followed by its piece.
    EXPECT_EQ(screen->Items().Coins().size(), c.enabled ? 1u : 0u) << c.keys << " " << c.sequenceIndex;
    // A disabled item's pieces stay on the scene; the item itself is not drawn.
    if (c.enabled)
      EXPECT_THAT(Ids(screen->Items().GetDrawList()), ElementsAre("coin", "cup", "piece")) << c.keys;
    else
      EXPECT_THAT(Ids(screen->Items().GetDrawList()), ElementsAre("piece")) << c.keys;
  }
}

TEST_F(LocationTest, SearchItemsTakeTheirPlacesOnThePanel) {
  struct Case {
    const char* items;
    std::vector<hgeVector> places;
  };
  const Case cases[] = {
      // Widths 100, 80, 60 from the corner (100, 600) with a gap of (10, 0):
      // the gap is added to every later item, not accumulated.
      {"si('a', {sprite = 'w100'}), si('b', {sprite = 'w80'}), si('c', {sprite = 'w60'})",
       {{100, 600}, {210, 600}, {290, 600}}},
      // A disabled first entry leaves the corner empty and does not move on.
      {"si('a', {sprite = 'w100', enable = false}), si('b', {sprite = 'w80'}), "
       "si('c', {sprite = 'w60'})",
       {{110, 600}, {190, 600}}},
  };
  for (const Case& c : cases) {
    Run(std::string("loc_panel = location { search_items = { ") + c.items + " } }");
    auto screen = Make("loc_panel");
    std::vector<hgeVector> places;
    // Only enabled items are in the list, so the second case yields two places.
    for (const auto& item : screen->Items().SearchItems()) places.push_back(item->GetPosition());
    EXPECT_EQ(places, c.places) << c.items;
  }
}

// search_item_render_count = 2 puts the first two items in play on the panel; the third item and
// its piece wait.
TEST_F(LocationTest, OnlyTheRenderCountOfSearchItemsIsOnThePanel) {
  Run(R"(loc_many = location { search_items = { si('a'), si('b'), si('c') } }
         loc_many.search_items_common_data = { peace_particles = 'spark',
           peace_effect_start = 'pick', peace_effect_finish = 'drop',
           search_item_particles = 'spark', search_item_render_count = 2 })");
  auto screen = Make("loc_many");
  std::vector<int> states;
  for (const auto& item : screen->Items().SearchItems()) states.push_back(item->GetItemState());
  EXPECT_THAT(states, ElementsAre(SearchItem::kInPlay, SearchItem::kInPlay, SearchItem::kWaiting));
  EXPECT_EQ(screen->Items().SearchItems()[2]->GetPieces()[0]->GetItemState(), Piece::kWaiting);
}

// In names mode the first twelve items become captions laid out in columns of three rows. Each
// column is 130 further right and each row 20 further down, starting at the corner (100, 600) plus
// the text offset (4, 5).
TEST_F(LocationTest, NamesModePlacesACaptionGridOfTwelve) {
  Run(R"(
    local items = {}
    for k = 1, 14 do items[k] = si('s' .. k) end
    loc_names = location { location_mode = 'names', search_items = items }
    loc_names.search_items_common_data = { peace_particles = 'spark',
      peace_effect_start = 'pick', peace_effect_finish = 'drop', search_item_particles = 'spark',
      search_item_on_screen_position = {100, 600, 570, 70},
      search_item_on_screen_position_text_offset = {4, 5},
      search_item_on_screen_position_caption_mode_horizontal_step = 130,
      search_item_on_screen_position_caption_mode_vertical_step = 20 }
    image_mode = false
  )");
  auto screen = Make("loc_names");
  // Loading calls the script's IsImageMode with the location's id, as the last logged call shows.
  // With image_mode false the location stays in names mode.
  EXPECT_EQ(Log().back(), "IsImageMode|loc_names");
  EXPECT_EQ(screen->GetListMode(), LocationScreen::kNamesMode);
  const auto& items = screen->Items().SearchItems();
  ASSERT_EQ(items.size(), 14u);
  // Worked case for k = 7: column 7 / 3 = 2 and row 7 % 3 = 1 give (104 + 260, 605 + 20) = (364,
  // 625).
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(items[k]->GetPosition(),
              hgeVector(104.0f + static_cast<float>(k / 3) * 130.0f,
                        605.0f + static_cast<float>(k % 3) * 20.0f))
        << k;
    EXPECT_EQ(items[k]->GetDisplayMode(), SearchItem::kCaptionMode);
    EXPECT_EQ(items[k]->GetItemState(), SearchItem::kInPlay) << k;
  }
  // The thirteenth and fourteenth keep their image-panel places (no gap in
  // this table) and wait.
  EXPECT_EQ(items[12]->GetPosition(), hgeVector(100.0f + 12 * 64.0f, 600.0f));
  // Items past the twelfth keep their image-panel places, here the corner plus twelve steps of 64
  // for the thirteenth, and they wait.
  EXPECT_EQ(items[13]->GetItemState(), SearchItem::kWaiting);

  // A second read lays the fresh items out as captions again.
  screen->LoadCommonSettings();
  // Item 4 is in column 1, row 1: (104 + 130, 605 + 20) = (234, 625), the same grid as the first
  // read.
  EXPECT_EQ(screen->Items().SearchItems()[4]->GetPosition(), hgeVector(234, 625));
  EXPECT_EQ(screen->Items().SearchItems()[4]->GetDisplayMode(), SearchItem::kCaptionMode);

  // The script may keep a location in images mode.
  Run("image_mode = true");
  EXPECT_EQ(Make("loc_names")->GetListMode(), LocationScreen::kImagesMode);
}

// With a render count of 2, names mode puts the third item in play. Switching back lays all three
// out on the image panel from (100, 600), where widths 100 and 80 plus the gap give 210 and 290,
// and the third item goes back to waiting.
TEST_F(LocationTest, ImagesModeComesBackToThePanel) {
  Run(R"(loc_switch = location { search_items = { si('a', {sprite = 'w100'}),
         si('b', {sprite = 'w80'}), si('c', {sprite = 'w60'}) } }
         loc_switch.search_items_common_data.search_item_render_count = 2)");
  auto screen = Make("loc_switch");
  screen->Panel().SetListMode(LocationScreen::kNamesMode);
  EXPECT_EQ(screen->Items().SearchItems()[2]->GetItemState(), SearchItem::kInPlay);
  screen->Panel().SetListMode(LocationScreen::kImagesMode);
  std::vector<hgeVector> places;
  for (const auto& item : screen->Items().SearchItems()) {
    places.push_back(item->GetPosition());
    EXPECT_EQ(item->GetDisplayMode(), SearchItem::kImageMode);
  }
  EXPECT_EQ(places, (std::vector<hgeVector>{{100, 600}, {210, 600}, {290, 600}}));
  EXPECT_EQ(screen->Items().SearchItems()[2]->GetItemState(), SearchItem::kWaiting);
}

// A names-mode table whose mode question the script cannot answer fails to load, and the failure
// text names IsImageMode.
TEST_F(LocationTest, NamesModeWithoutTheScriptTestFailsToLoad) {
  Run("loc_names = { location_mode = 'names' }");
  EXPECT_THAT(MakeError("loc_names"), HasSubstr("IsImageMode"));
}

// Each case's text must start with its first part and contain every part. For marks and coins, the
// kind's message wraps the entry's message, and the entry is named by its place counted from one,
// disabled entries included.
TEST_F(LocationTest, MalformedTablesGiveTheirMessages) {
  struct Case {
    const char* table;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"search_items = { { id = 'cup', pieces = {} } }",
       {"no sprite in searchItem. id of search item: cup on screen with id: loc_bad"}},
      {"search_items = { { id = 'cup', sprite = 'pic', enable = true, pieces = 'x' } }",
       {"no pieces in searchItem."}},
      {"search_items = { { id = 'cup', sprite = 'pic', pieces = { { id = 'p' } } } }",
       {"no full_sprite in piece."}},
      {"marks = { { id = 'ok', sprite = 'pic' }, { sprite = 'pic' } }",
       {"can't load Marks on location: loc_bad couse: ", "can't load Mark with index:2 couse:"}},
      {"coins = { { id = 'off', sprite = 'pic' }, { enable = true, sprite = 'pic' } }",
       {"can't load Coins on location: loc_bad couse: ", "can't load Coin with index:2 couse:"}},
      {"interactive_items = { { id = 'twin', id_for_episode = 'key' } }", {"no full_sprite in"}},
      {"evidence_items = { { id = 'twin', id_for_episode = 'note' } }", {"no full_sprite in"}},
  };
  for (const Case& c : cases) {
    Run(std::string("loc_bad = location { ") + c.table + " }");
    const std::string text = MakeError("loc_bad");
    EXPECT_THAT(text, StartsWith(c.parts[0])) << c.table;
    for (const std::string& part : c.parts) EXPECT_THAT(text, HasSubstr(part)) << c.table;
  }
}

// A kind whose common-data table is missing or not a table is not read at all. Its static common
// data goes back to its start values instead of keeping what the previous location set, so
// loc_first's (5, 7) offset is gone.
TEST_F(LocationTest, AKindWithoutItsClassTableIsSkippedAndTakesTheStartSettings) {
  Run(R"(loc_first = location { }
         loc_first.mark_common_data.field_offset = {5, 7}
         loc_second = location { marks = { { id = 'm', sprite = 'pic' } },
                                 search_items = { si('cup') } }
         loc_second.mark_common_data = nil
         loc_second.search_items_common_data = 'none')");
  Make("loc_first");
  auto screen = Make("loc_second");
  // No marks table: no marks, and not the first location's offset either.
  EXPECT_TRUE(screen->Items().Marks().empty());
  EXPECT_TRUE(screen->Items().SearchItems().empty());
  EXPECT_EQ(MarkItem::GetCommonData()->fieldOffset, hgeVector(0, 0));
  EXPECT_EQ(screen->Items().Common().marks->fieldOffset, hgeVector(0, 0));
}

// Layers 3, 1, 3, 0 sort to d, b, a, c; a and c share layer 3 and keep their input order.
TEST_F(LocationTest, DrawListSortIsStableByLayer) {
  LocationItems::DrawList list;
  const int layers[] = {3, 1, 3, 0};
  const char* ids[] = {"a", "b", "c", "d"};
  for (int k = 0; k < 4; ++k) {
    auto entity = std::make_shared<Entity>();
    entity->SetId(ids[k]);
    entity->SetSprite(sprite.get());
    entity->SetLayer(layers[k]);
    list.push_back(entity);
  }
  LocationItems::SortDrawListByLayer(list);
  EXPECT_THAT(Ids(list), ElementsAre("d", "b", "a", "c"));
}

// Counts the bonus events that reach the screen and ignores every other event.
class CountingLocation : public LocationScreen {
 public:
  using LocationScreen::LocationScreen;
  void OnEvent(const Event& event) override {
    if (event.GetName() == "UPDATE_BONUS_ITEMS_EVENT") ++bonusEvents;
  }
  int bonusEvents = 0;
};

// Two reads send the event twice, yet a later dispatch is counted only once, so a second read does
// not add a second listener. After the screen is destroyed, the last dispatch must reach nothing.
TEST_F(LocationTest, EachReadRegistersForTheBonusEventOnce) {
  Run("loc_all = location { }");
  auto screen = std::make_shared<CountingLocation>(&engine, LocationScript(), "loc_all");
  screen->LoadCommonSettings();
  screen->LoadCommonSettings();
  EXPECT_EQ(screen->bonusEvents, 2);
  player->Dispatch(Event("UPDATE_BONUS_ITEMS_EVENT", "", 0));
  EXPECT_EQ(screen->bonusEvents, 3);
  // A destroyed location hears nothing more.
  screen.reset();
  player->Dispatch(Event("UPDATE_BONUS_ITEMS_EVENT", "", 0));
}

// In marathon mode Make reads no items and sends no event. LoadCommonSettings then reads the
// items, shuffles them with the engine's random ints and places them.
TEST_F(LocationTest, MarathonDefersTheReadAndShufflesEveryItemAway) {
  Run(R"(g_user_data.game_mode = 'marathon'
         loc_run = location { search_items = { si('a', {sprite = 'w100'}),
           si('b', {sprite = 'w80'}), si('c', {sprite = 'w60'}) } })");
  auto screen = Make("loc_run");
  EXPECT_EQ(screen->GetType(), "location");
  EXPECT_TRUE(screen->Items().SearchItems().empty());
  EXPECT_TRUE(events.events.empty());

  // i = 2 draws from 0..1, i = 1 from 0..0: a b c -> a c b -> c a b.
  engine.QueueRandomInts({1, 0});
  screen->LoadCommonSettings();
  EXPECT_THAT(Ids(screen->Items().SearchItems()), ElementsAre("c", "a", "b"));
  // The three panel places are the same as without the shuffle: they go by list slot, and only the
  // items in those slots change.
  std::vector<hgeVector> places;
  for (const auto& item : screen->Items().SearchItems()) places.push_back(item->GetPosition());
  EXPECT_EQ(places, (std::vector<hgeVector>{{100, 600}, {210, 600}, {290, 600}}));

  // One item: nothing is drawn from the engine.
  Run("loc_run = location { search_items = { si('a') } }");
  // With one item no random int is drawn, so the queued 7 is still the next one returned.
  engine.QueueRandomInts({7});
  screen->LoadCommonSettings();
  EXPECT_EQ(engine.Random_Int(0, 100), 7);
}

// A disabled search item is kept out of the list, but its piece is still drawn and holds the item
// as its owner, so the screen keeps the item alive until the next read.
TEST_F(LocationTest, SearchItemsOfTheLastReadOutliveTheirListForTheirPieces) {
  Run("loc_keep = location { search_items = { si('a'), si('b', {enable = false}) } }");
  auto screen = Make("loc_keep");
  const auto& draw = screen->Items().GetDrawList();
  ASSERT_THAT(Ids(draw), ElementsAre("a", "p_a", "p_b"));
  auto disabledPiece = std::dynamic_pointer_cast<Piece>(draw[2]);
  ASSERT_NE(disabledPiece, nullptr);
  ASSERT_NE(disabledPiece->GetOwner(), nullptr);
  EXPECT_EQ(disabledPiece->GetOwner()->GetId(), "b");
  // The next read lets the old items go.
  std::weak_ptr<SearchItem> old = disabledPiece->GetOwner();
  // After the next read, only the test's piece pointer keeps b alive; resetting it lets b go.
  screen->LoadCommonSettings();
  disabledPiece.reset();
  EXPECT_TRUE(old.expired());
}

// The extended animations of the location's items hold no link to the
// location but its mark: once it is released (deleted, kept alive until the
// content running has ended) they hear no more events.
TEST_F(LocationTest, TheItemsExtendedAnimationsHearNoEventOnceTheLocationIsReleased) {
  Run(R"(
    function walker(name)
      return { name = name, on_event = { event_names = { 'PING' }, handler = 'walker_heard' },
               sequences = { { name = 'walk', hge_anim = 'anim' } } }
    end
    function walker_heard(name, sender) note('heard') return 'pause' end
    loc_released = location {
      usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', position = {200, 200},
                         front_anim_ex = walker('box') } },
      casual_items = { { id = 'vase', animation_ex = walker('vase') } },
      bandits = { { id = 'bandit', highlight = 'pic', animation_ex = walker('bandit') } } })");
  auto screen = Make("loc_released");
  DispatchProgramEvent("PING");
  // Each of the three items' extended animations hears PING once while the location is live.
  EXPECT_EQ(Log(), (std::vector<std::string>{"heard", "heard", "heard"}));
  Run("log = {}");
  screen->SetReleased();
  DispatchProgramEvent("PING");
  EXPECT_EQ(Log(), std::vector<std::string>{});
}
