// The location and item-state functions of "hge", called from Lua.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/error_click.h"
#include "screens/location/fun_box_effect.h"
#include "screens/location/to_image_effect.h"
#include "location/location_state_fixture.h"
#include "support/crush_text.h"

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// "bare" is a search item with an empty piece list. `loc_hall` has nothing but its place.
const char* kRoom = R"(
  loc_room = location { location_place = 'study',
    search_items = { si('cup', { price = 10 }), si('jar'), { id = 'bare', sprite = 'pic', enable = true, pieces = {} } },
    usable_items = { { id = 'box', front_anim = 'anim', highlight = 'pic', position = {200, 200} } },
    door_items = { { id = 'door', location = 'loc_b', highlight_opened = 'pic', front_anim = 'anim', highlight = 'pic' } },
    bonus_items = { { id = 'gold_bonus', sprite = 'pic', on_event = 'b', handler = 'h' } },
    bandits = { { id = 'bandit', sprite = 'pic', highlight = 'pic' } },
  }
  loc_hall = location { location_place = 'hall' }
)";

}  // namespace

class LocationFunctionsTest : public LocationStateTest {
 protected:
  // `room` becomes the location that id-less calls act on; `hall` is only added, so it answers
  // only when named. `other` is a screen of another kind, used by `Leave`.
  LocationFunctionsTest() {
    Run(kRoom);
    room = Enter("loc_room");
    hall = Make("loc_hall");
    AGameWindow::AddScreen(hall);
    other = std::make_shared<StubLocation>();
  }

  // "" when the code ran, else the error's text.
  std::string Error(const std::string& code) {
    // `luaL_dostring` returns 0 on success; otherwise the message is on top of the stack and is
    // popped here.
    if (luaL_dostring(L, code.c_str()) == 0) return {};
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<not a string>";
    lua_pop(L, 1);
    return text;
  }
  std::string Eval(const std::string& expression) {
    // `tostring` makes numbers and booleans compare as text, such as "0" or "true". A failure
    // comes back prefixed "error: ", so it can never match an expected value.
    const std::string error = Error("result = tostring(" + expression + ")");
    if (!error.empty()) return "error: " + error;
    lua_getglobal(L, "result");
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }
  // Leaves the location: the current screen becomes a screen of another kind.
  void Leave() { AGameWindow::SetCurrentScreen(other); }

  std::shared_ptr<LocationScreen> room;
  std::shared_ptr<LocationScreen> hall;
  std::shared_ptr<StubLocation> other;
};

TEST_F(LocationFunctionsTest, TheOptionalScreenIdPicksTheLocation) {
  EXPECT_EQ(Eval("hge.location_get_place()"), "study");
  EXPECT_EQ(Eval("hge.location_get_place('loc_hall')"), "hall");
  EXPECT_EQ(Eval("hge.location_get_temperature('loc_hall')"), "0");
  // Each function has its own wording for an unknown id; `location_show_hint` shares the "to get
  // place." text.
  EXPECT_THAT(Error("hge.location_get_place('nowhere')"),
              HasSubstr("can't find screen with id: nowhere to get place."));
  EXPECT_THAT(Error("hge.location_show_hint('nowhere')"), HasSubstr("to get place."));
  EXPECT_THAT(Error("hge.screen_get_si_rest('nowhere')"),
              HasSubstr("can't find screen by id: nowhere"));
  EXPECT_EQ(Eval("hge.screen_get_ui_rest('loc_hall')"), "0");
  // Leaving out an id that the function needs gives "Nil value occure".
  EXPECT_THAT(Error("hge.screen_get_si_rest()"), HasSubstr("Nil value occure"));
  // Reports false until the room's only bonus item is shown.
  EXPECT_EQ(Eval("hge.location_is_bonus_enable('loc_room', 'gold')"), "false");
  room->Items().BonusItems()[0]->SetItemState(BonusItem::kShown);
  EXPECT_EQ(Eval("hge.location_is_bonus_enable('loc_room', 'gold')"), "true");
  EXPECT_THAT(Error("hge.location_is_bonus_enable('loc_room')"), HasSubstr("Nil value occure"));
}

TEST_F(LocationFunctionsTest, AnotherKindOfScreenIsReportedNotActedOn) {
  AGameWindow::AddScreen(other);
  Leave();
  const char* const notLocation = "Current screen is not Location.";
  for (const char* code :
       {"hge.location_get_place()", "hge.location_make_si_found('cup')",
        "hge.location_is_over_si()", "hge.location_piece_blink('p_cup')",
        "hge.letter_set_position('cup', 1, 2)", "hge.bandits_enable(false)",
        "hge.show_bandit('bandit')", "hge.door_item_set_state('door', 2)",
        "hge.door_item_get_state('door')", "hge.usable_item_set_state('box', 2)",
        "hge.usable_item_get_state('box')", "hge.finish_dragging_interactive_item(true)",
        "hge.location_add_error_click(500, {})", "hge.location_open_usable_item('box')",
        "hge.location_to_image_mode(500)", "hge.location_funbox_effect({})"}) {
    // With another kind of screen current, each of these calls fails with the same text instead of
    // acting.
    EXPECT_THAT(Error(code), HasSubstr(notLocation)) << code;
  }
  EXPECT_THAT(Error("hge.location_usable_blink('box')"),
              EndsWith("Screen type is not Location\n"));
  EXPECT_THAT(Error("hge.location_open_waiting_door('door')"),
              HasSubstr("Could not open Door. Screen type is not Location"));
  // show_bandit reads its id first.
  EXPECT_THAT(Error("hge.show_bandit()"), HasSubstr("Nil value occure"));
  // The any-item test only runs on a location.
  EXPECT_EQ(Error("hge.test_if_user_can_found_any_item_on_current_location()"), "");
  // The named location is still reachable from elsewhere.
  EXPECT_EQ(Eval("hge.location_get_place('loc_room')"), "study");
  // A named screen of another kind is named, whichever screen is current.
  ASSERT_EQ(other->GetId(), "loc_a");
  for (const char* code :
       {"hge.location_get_place('loc_a')", "hge.location_show_hint('loc_a')",
        "hge.location_get_temperature('loc_a')", "hge.location_is_bonus_enable('loc_a', 'b')"}) {
    EXPECT_EQ(WithoutLineNumbers(Error(code)),
              "src\\lua_support(N):Current screen is not Location. screen id: 'loc_a'\n")
        << code;
  }
}

TEST_F(LocationFunctionsTest, DoorAndUsableStatesByIdOnTheCurrentLocation) {
  // The door starts in state 0, and a state set by id reads back as the same number.
  EXPECT_EQ(Eval("hge.door_item_get_state('door')"), "0");
  EXPECT_EQ(Error("hge.door_item_set_state('door', 3)"), "");
  EXPECT_EQ(Eval("hge.door_item_get_state('door')"), "3");
  // Opening an unknown door id raises no error; the known door moves to `kOpening`.
  EXPECT_EQ(Error("hge.location_open_waiting_door('door') hge.location_open_waiting_door('x')"),
            "");
  EXPECT_EQ(room->Items().DoorItems()[0]->GetItemState(), DoorItem::kOpening);
  EXPECT_EQ(Error("hge.usable_item_set_state('box', 4)"), "");
  EXPECT_EQ(Eval("hge.usable_item_get_state('box')"), "4");
  EXPECT_THAT(Error("hge.door_item_get_state('gate')"),
              HasSubstr("can't find door item with id:'gate'."));
  EXPECT_THAT(Error("hge.usable_item_set_state('bag', 1)"),
              HasSubstr("can't find usable item with id:'bag'."));

  // Both calls act on the current location and leave the items blinking.
  EXPECT_EQ(Error("hge.location_usable_blink('box') hge.location_door_blink('door')"), "");
  EXPECT_TRUE(room->Items().UsableItems()[0]->IsBlinking());
  EXPECT_TRUE(room->Items().DoorItems()[0]->IsBlinking());

  EXPECT_EQ(Error("hge.bandits_enable(false)"), "");
  EXPECT_FALSE(room->AreBanditsEnabled());
  EXPECT_EQ(Error("hge.show_bandit('bandit')"), "");
  EXPECT_TRUE(room->Items().Bandits()[0]->IsShown());
}

TEST_F(LocationFunctionsTest, LettersAndFoundSearchItems) {
  EXPECT_EQ(Error("hge.letter_set_position('jar', 41.6, 7)"), "");
  // 41.6 comes out as 42, so the position is rounded, not truncated. "jar" is the second search
  // item.
  EXPECT_EQ(room->Items().SearchItems()[1]->GetPieces()[0]->GetPosition(), hgeVector(42, 7));
  EXPECT_EQ(Error("hge.letter_continue_moving('jar')"), "");
  EXPECT_EQ(room->Items().SearchItems()[1]->GetPieces()[0]->GetItemState(), Piece::kFlying);
  // A letter without pieces is as missing as an unknown one.
  for (const char* id : {"mug", "bare"})
    EXPECT_THAT(Error(std::string("hge.letter_continue_moving('") + id + "')"),
                HasSubstr(std::string("Can't find letter with id '") + id +
                          "' on 'loc_room' location."));

  // Blinking an unknown piece id raises no error.
  EXPECT_EQ(Error("hge.location_piece_blink('p_cup') hge.location_piece_blink('none')"), "");
  EXPECT_TRUE(room->Items().SearchItems()[0]->GetPieces()[0]->IsBlinking());

  // Found from the program: the first piece is clicked; a bare item is skipped.
  EXPECT_EQ(Error("hge.location_make_si_found('bare') hge.location_make_si_found('cup')"), "");
  // Only the cup's first piece is checked, and it has left `kClickable`.
  EXPECT_NE(room->Items().SearchItems()[0]->GetPieces()[0]->GetItemState(), Piece::kClickable);
}

TEST_F(LocationFunctionsTest, HitTestsTakeThePointOrTheMouse) {
  // The usable item's highlight covers (200, 200) to (264, 232); the left half is opaque.
  engine.SetMousePos(210.0f, 210.0f);
  EXPECT_EQ(Eval("hge.location_is_over_ui()"), "true");
  // Given explicit coordinates, the test uses them instead of the mouse: (10, 10) is outside the
  // highlight.
  EXPECT_EQ(Eval("hge.location_is_over_ui(10, 10)"), "false");
  engine.SetMousePos(10.0f, 10.0f);
  EXPECT_EQ(Eval("hge.location_is_over_ui(210, 210)"), "true");
  EXPECT_EQ(Eval("hge.location_is_over_ui()"), "false");
  EXPECT_EQ(Eval("hge.location_is_over_ii()"), "false");
  EXPECT_EQ(Eval("hge.location_is_over_si(900, 900)"), "false");
}

TEST_F(LocationFunctionsTest, ErrorClicksAndTableArguments) {
  // A second argument that is not a table is refused with the function's name in the message.
  EXPECT_THAT(Error("hge.location_add_error_click(500, 'x')"),
              HasSubstr("not table. location_add_error_click."));
  EXPECT_EQ(Error("hge.location_add_error_click(500, { id = 'cross', sprite = 'pic', position = {5, 6} })"),
            "");
  ASSERT_EQ(room->ErrorClicks().size(), 1u);
  EXPECT_EQ(room->ErrorClicks()[0]->GetEntity()->GetPosition(), hgeVector(5, 6));
  // Updates of 0.49 and then 0.02 seconds bound the mark's life to more than 0.49 and at most 0.51
  // seconds.
  room->ErrorClicks()[0]->Update(0.49f);
  EXPECT_FALSE(room->ErrorClicks()[0]->IsFinished());
  room->ErrorClicks()[0]->Update(0.02f);
  EXPECT_TRUE(room->ErrorClicks()[0]->IsFinished());

  // Each loader refuses a non-table argument and names itself in the error.
  for (const char* name : {"load_interactive_items_common", "load_interactive_items",
                           "load_evidence_items_common", "load_evidence_items"})
    EXPECT_THAT(Error(std::string("hge.") + name + "(1)"),
                HasSubstr(std::string("not table. ") + name + "."));
}

TEST_F(LocationFunctionsTest, PostEffectsJoinTheCurrentLocationsQueue) {
  EXPECT_EQ(Error("hge.location_to_image_mode(500)"), "");
  ASSERT_EQ(room->PostEffects().size(), 1u);
  auto* toImage = dynamic_cast<ToImageEffect*>(room->PostEffects()[0].get());
  ASSERT_NE(toImage, nullptr);
  // The 500 passed in is held as 0.5 seconds of delay.
  EXPECT_FLOAT_EQ(toImage->GetDelayLeft(), 0.5f);

  EXPECT_EQ(Error("hge.location_funbox_effect({ id = 'box_fx', sprite = 'pic' })"), "");
  // Effects join the queue in call order, so the fun-box effect is second.
  ASSERT_EQ(room->PostEffects().size(), 2u);
  EXPECT_NE(dynamic_cast<FunBoxEffect*>(room->PostEffects()[1].get()), nullptr);

  EXPECT_THAT(Error("hge.location_photo_effect('x')"),
              HasSubstr("param not table. location_photo_effect."));
  EXPECT_THAT(Error("hge.location_funbox_effect(1)"),
              HasSubstr("param not table. location_funbox_effect."));
  // A photo table without its keys is refused before it joins the queue.
  EXPECT_NE(Error("hge.location_photo_effect({})"), "");
  EXPECT_EQ(room->PostEffects().size(), 2u);
  // So is one with a value of another kind than the effect reads, which can
  // never be right (its first frame ended the game).
  Run(R"(
    function photo_params(extra)
      local t = { magic_particles = 'spark', time_to_fade = 1, color = 'FF102030',
        part_x = 10, part_y = 20, show_search_item_count = 5, sound = '',
        photo_sprite = 'photo', photo_hotspot_x = 16, photo_hotspot_y = 16,
        scale_min = 1, scale_max = 1, rotation_min = 0, rotation_max = 0,
        time_to_fade_photos_delay = 2, full_screen_flash_spr = 'flash',
        full_screen_flash_spr_x = 0, full_screen_flash_spr_y = 0 }
      for k, v in pairs(extra) do t[k] = v end
      return t
    end)");
  const struct {
    const char* extra;
    const char* error;
  } kinds[] = {
      {"{ color = 5 }", "can't cast to type string from type float param with key = color"},
      {"{ time_to_fade = 'long' }",
       "can't cast to type float from type string param with key = time_to_fade"},
      {"{ part_x = '10' }", "can't cast to type float from type string param with key = part_x"},
      {"{ sound = true }", "can't cast to type string from type bool param with key = sound"},
  };
  for (const auto& c : kinds) {
    SCOPED_TRACE(c.extra);
    EXPECT_EQ(Error(std::string("hge.location_photo_effect(photo_params(") + c.extra + "))"),
              std::string("src\\effects\\alocation_effect(41):") + c.error + "\n");
    EXPECT_EQ(room->PostEffects().size(), 2u);
  }
  // Nor is a number that is no place, size, angle or time.
  const struct {
    const char* extra;
    const char* error;
  } numbers[] = {
      {"{ part_y = 0/0 }", "part_y is not a number: nan"},
      {"{ scale_max = 1/0 }", "scale_max is not a number: inf"},
      {"{ time_to_fade = -1/0 }", "time_to_fade is not a number: -inf"},
  };
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.extra);
    // NaN and the infinities are refused by name and value, and the queue does not grow.
    EXPECT_THAT(Error(std::string("hge.location_photo_effect(photo_params(") + c.extra + "))"),
                EndsWith(std::string(c.error) + "\n"));
    EXPECT_EQ(room->PostEffects().size(), 2u);
  }
  // The full default table is accepted and becomes the third effect.
  EXPECT_EQ(Error("hge.location_photo_effect(photo_params({}))"), "");
  EXPECT_EQ(room->PostEffects().size(), 3u);
}

TEST_F(LocationFunctionsTest, TheClassWideInventoryList) {
  Inventory({{"key", InteractiveItem::kContour},
             {"rope", InteractiveItem::kDeleted},
             {"lamp", InteractiveItem::kHeld}});
  // The mouse selection in `g_user_data` names the carried entry that release acts on.
  Run("g_user_data.mouse_selection_type = 'InteractiveItem' g_user_data.mouse_selection_id = 'lamp'");
  EXPECT_EQ(Eval("hge.location_release_interactive_item()"), "true");
  EXPECT_EQ(InteractiveItem::FindById("lamp")->GetItemState(), InteractiveItem::kFlyingBack);
  // Nothing is held any more, so a second release returns false.
  EXPECT_EQ(Eval("hge.location_release_interactive_item()"), "false");

  // Only entries still in `kContour` become found; the deleted rope stays deleted.
  EXPECT_EQ(Error("hge.location_found_all_interactives()"), "");
  EXPECT_EQ(InteractiveItem::FindById("key")->GetItemState(), InteractiveItem::kFounded);
  EXPECT_EQ(InteractiveItem::FindById("rope")->GetItemState(), InteractiveItem::kDeleted);

  InteractiveItem::FindById("key")->SetItemState(InteractiveItem::kHeld);
  Run("g_user_data.mouse_selection_id = 'key'");
  // With false the held key flies back and the selection id is emptied.
  EXPECT_EQ(Error("hge.finish_dragging_interactive_item(false)"), "");
  EXPECT_EQ(InteractiveItem::FindById("key")->GetItemState(), InteractiveItem::kFlyingBack);
  EXPECT_EQ(Eval("g_user_data.mouse_selection_id"), "");
}

TEST_F(LocationFunctionsTest, TheAnyItemTestFromAScript) {
  Run(R"(
    loc_stuck = location { hint_particles = rest,
      search_items = { si('cup', { pieces = { { id = 'p', full_sprite = 'pic',
                                               usable_item_id = 'gone' } } }) } }
  )");
  Enter("loc_stuck");
  // Cleared so that only the events raised by the test below are checked.
  events.events.clear();
  EXPECT_EQ(Error("hge.test_if_user_can_found_any_item_on_current_location()"), "");
  EXPECT_THAT(events.events, ElementsAre("UI_REST "));
}

TEST_F(LocationFunctionsTest, OnScreenTimeAndParticlesNeedNoLocation) {
  Leave();
  // With no location current, the on-screen time reads 0 and particles still fire without an
  // error.
  EXPECT_EQ(Eval("hge.location_get_on_screen_time()"), "0");
  EXPECT_EQ(Error("hge.fire_particles('no such system', 1, 2)"), "");
  EXPECT_THAT(Error("hge.fire_particles()"), HasSubstr("Nil value occure"));
}
