// Two locations built one after the other, as a game builds its next
// location while one is shown: each keeps the class-wide settings its own
// table gave, for every item kind, whatever the other read later.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "items/door_item.h"
#include "items/usable_item.h"
#include "location/location_state_fixture.h"

namespace {

// Each kind's class-wide table names its event after the location ('one',
// 'two'); the first location shows one entry of its list at a time, the
// second two; a bandit waits one or four seconds.
const char kTwoLocations[] = R"(
  function kinds(n, shown, wait)
    return location {
      mark_common_data = { particle_system = 'spark', destenation_position = { {700, 10} },
        mark_fly_animation = 'anim', on_panel_found_spr = 'pic', on_panel_not_found_spr = 'pic',
        fire_event_on_mark_finish_move = 'MARK_LANDED', fire_event_on_mark_clicked = 'MARK_' .. n },
      marks = { { id = 'mark', sprite = 'pic', position = {100, 100} } },
      coin_common_data = { particle_system = 'spark', destenation_position = { {600, 10} },
        coin_fly_animation = 'anim', fire_event_on_coin_finish_move = 'COIN_LANDED',
        fire_event_on_coin_clicked = 'COIN_' .. n },
      coins = { { id = 'coin', sprite = 'pic', enable = true, position = {200, 100} } },
      search_items_common_data = { peace_particles = 'spark', peace_effect_start = 'pick',
        peace_effect_finish = 'drop', peace_clicked_event_name = 'PIECE_' .. n,
        search_item_particles = 'spark', search_item_render_count = shown },
      search_items = { si('cup', { price = 10 }), si('key', { price = 10 }) },
      interactive_items_comon_data = { particle_system = 'spark',
        finish_moving_event_name = 'KEY_' .. n },
      interactive_items = { { id = 'key_twin', id_for_episode = 'key', full_sprite = 'pic',
                              position = {300, 300} } },
      evidence_items_common_data = { particle_system = 'spark',
        finish_moving_event_name = 'NOTE_' .. n },
      evidence_items = { { id = 'note_twin', id_for_episode = 'note', full_sprite = 'pic',
                           position = {300, 400} } },
      usable_items_common_data = { usable_item_clicked_event_name = 'BOX_' .. n },
      usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic',
                         position = {500, 200} } },
      door_items_common_data = { door_item_clicked_event_name = 'DOOR_' .. n },
      door_items = { { id = 'door', location = 'loc_elsewhere', front_anim = 'anim',
                       highlight = 'pic', highlight_opened = 'pic', position = {600, 200} } },
      bandit_common_data = { gun_load_anim = 'anim', gun_shoot_anim = 'anim',
                             wait_time = {wait, wait} },
      bandits = { { id = 'bandit', sprite = 'pic', highlight = 'pic', position = {700, 300} } },
      casual_common_data = { click_event_name = 'VASE_' .. n },
      casual_items = { { id = 'vase', sprite = 'pic', position = {800, 300} } },
    }
  end
  loc_one = kinds('one', 1, 1000)
  loc_two = kinds('two', 2, 4000)
)";

// Fixture that records, for each location, the events its item kinds send: the constructor
// registers the one log under every name EventNames gives, and the destructor removes the same
// names, since the log is a member that ends with the fixture.
class OwnSettingsTest : public LocationStateTest {
 protected:
  OwnSettingsTest() {
    for (const std::string& name : EventNames()) player->AddListener(name, &kindEvents);
  }
  ~OwnSettingsTest() override {
    for (const std::string& name : EventNames()) player->RemoveListener(name, &kindEvents);
  }

  // Builds 16 names, each of the eight kinds with both suffixes, "MARK_one", "MARK_two" and so on;
  // with the other location's names also heard, an event sent under the wrong location's name is
  // logged and fails the comparison instead of going unseen.
  static std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const char* kind : {"MARK", "COIN", "PIECE", "KEY", "NOTE", "BOX", "DOOR", "VASE"})
      for (const char* location : {"_one", "_two"}) names.push_back(std::string(kind) + location);
    return names;
  }

  // The kinds' events the action sent, each "NAME sender".
  std::string EventsOf(const std::function<void()>& action) {
    // Cleared first so the result holds only what this one action sent.
    kindEvents.events.clear();
    action();
    std::string text;
    // Joins entries with ", ": one event gives "MARK_one mark", two give "A x, B y", and none
    // gives the empty string.
    for (const std::string& event : kindEvents.events)
      text += (text.empty() ? "" : ", ") + event;
    return text;
  }

  // A twin activated by its location and at the end of its flight.
  std::string Landed(PanelItemOnLocation& twin) {
    return EventsOf([&] {
      // The click starts the twin's flight; one Update of 100 is meant to carry it to the end, so
      // its finish event is sent within this action and lands in the log.
      twin.OnClick(-1.0f, -1.0f, 1);
      twin.Update(100.0f);
    });
  }
  // An item the script opens once it waits for that.
  std::string Opened(OpenableItem& item, int waiting) {
    return EventsOf([&] {
      // The item is put into its kind's waiting state before Open, since the script opens an item
      // only once it waits for that.
      item.SetItemState(waiting);
      item.Open();
    });
  }

  // Shared log filled by every registered name; each entry reads "NAME sender", e.g. "DOOR_two
  // door".
  EventLog kindEvents;
};

}  // namespace

// Enters loc_one and then builds loc_two; if either location read the class-wide tables only at
// build time, the first location would show the second location's values.
TEST_F(OwnSettingsTest, TwoLocationsBuiltOneAfterTheOtherEachKeepTheirOwnClassWideSettings) {
  Run(kTwoLocations);
  const auto one = Enter("loc_one");
  // Built while the first is shown; its tables put other settings in force.
  const auto two = Make("loc_two");
  // Added to the window so the second location can be made current below.
  AGameWindow::AddScreen(two);

  using Action = std::function<std::string(LocationScreen&)>;
  // Each row holds an action that can run on either screen, plus the text each location must give;
  // the row's kind name labels a failure.
  const struct {
    const char* kind;
    Action action;
    const char* one;
    const char* two;
  } kinds[] = {
      {"a mark clicked",
       [&](LocationScreen& s) { return EventsOf([&] { Click(*s.Items().Marks()[0]); }); },
       "MARK_one mark", "MARK_two mark"},
      {"a coin clicked",
       [&](LocationScreen& s) { return EventsOf([&] { Click(*s.Items().Coins()[0]); }); },
       "COIN_one coin", "COIN_two coin"},
      {"a piece clicked",
       [&](LocationScreen& s) {
         // The first piece of the first list entry, 'cup', whose piece id reads "p_cup".
         return EventsOf([&] { Click(*s.Items().SearchItems()[0]->GetPieces()[0]); });
       },
       "PIECE_one p_cup", "PIECE_two p_cup"},
      {"the list's entries in play",
       [](LocationScreen& s) {
         // The found state is restored before counting, so the number in play comes from the
         // location's search_item_render_count: 1 for the first location and 2 for the second.
         s.RestoreFoundState();
         int inPlay = 0;
         for (const auto& item : s.Items().SearchItems())
           inPlay += item->GetItemState() == SearchItem::kInPlay;
         return std::to_string(inPlay);
       },
       "1", "2"},
      {"an inventory twin landed",
       [&](LocationScreen& s) { return Landed(*s.Items().InteractiveItems()[0]); },
       "KEY_one key_twin", "KEY_two key_twin"},
      {"an evidence twin landed",
       [&](LocationScreen& s) { return Landed(*s.Items().EvidenceItems()[0]); },
       "NOTE_one note_twin", "NOTE_two note_twin"},
      {"a usable item opened",
       [&](LocationScreen& s) { return Opened(*s.Items().UsableItems()[0], UsableItem::kWaiting); },
       "BOX_one box", "BOX_two box"},
      {"a door opened",
       [&](LocationScreen& s) { return Opened(*s.Items().DoorItems()[0], DoorItem::kWaiting); },
       "DOOR_one door", "DOOR_two door"},
      {"a bandit sent out",
       [](LocationScreen& s) {
         // A zero-time update sends the bandit out; wait_time is {wait, wait}, so the table's 1000
         // or 4000 leaves no range and shows as 1 or 4, printed by std::to_string with six
         // decimals.
         s.UpdateBandits(0.0f);
         return "waits " + std::to_string(s.Items().Bandits()[0]->GetWaitTime());
       },
       "waits 1.000000", "waits 4.000000"},
      {"a casual item clicked",
       [&](LocationScreen& s) {
         // (810, 310) lies 10 pixels inside the vase placed at (800, 300).
         return EventsOf([&] { s.Items().CasualItems()[0]->OnClick(810.0f, 310.0f, 1); });
       },
       "VASE_one vase", "VASE_two vase"},
  };
  // Each row switches between the two locations, so every check runs right after the same kind
  // acted on the other location, and a shared setting would show up as the wrong value.
  for (const auto& kind : kinds) {
    // The screen is made current before its action, so the action runs on the location that is
    // shown.
    AGameWindow::SetCurrentScreen(one);
    EXPECT_EQ(kind.action(*one), kind.one) << kind.kind << " on the first location";
    AGameWindow::SetCurrentScreen(two);
    EXPECT_EQ(kind.action(*two), kind.two) << kind.kind << " on the second location";
  }
}
