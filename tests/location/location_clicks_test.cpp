/*
 * Checks how a location screen handles activations of the field control (10) and the inventory
 * panel control (11). Each test sets the mouse position and activates a control, then reads the
 * outcome from three places: the notes left by the Lua click handlers, the USER_CLICK events the
 * player hears, and the "not found sound" lines the audio manager writes to the engine log. The
 * fixture loads two class-wide inventories, one interactive and one evidence, before any screen is
 * built. The destructor empties those inventories and clears the HeldItem return hooks, so no
 * carried entry leaks into the next test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/program_services.h"
#include "items/evidence_item.h"
#include "items/held_item.h"
#include "items/interactive_item.h"
#include "location/location_fixture.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "screens/location/location_post_effect.h"
#include "support/crush_text.h"
#include "support/scratch_folder.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The id of the location's field control, the default control for `Click`.
const int kField = 10;
// The id of the inventory panel control.
const int kPanel = 11;

// A post effect that claims every click. `OnClick` returns true for presses and releases alike but
// counts only presses; `Update` returns false and `Render` draws nothing.
class ClickEffect : public ILocationPostEffect {
 public:
  bool Update(float) override { return false; }
  void Render() override {}
  bool OnClick(bool down, const hgeVector&) override {
    clicks += down ? 1 : 0;
    return true;
  }
  int clicks = 0;
};

// Locations whose scripts note every click; an inventory of two columns
// ("key", "lamp" in the first row, "rope" below) and an evidence panel, and a
// sound manager whose plays show in the engine log.
class LocationClickTest : public LocationTest {
 protected:
  LocationClickTest() {
    // Each handler writes a note of its arguments joined by "|". `found` goes through `tostring`,
    // and `kind` comes last, so an empty kind leaves a trailing "|".
    Run(R"(
      function field(screen, found, x, y, kind)
        note('field|' .. screen .. '|' .. tostring(found) .. '|' .. x .. '|' .. y .. '|' .. kind)
      end
      function inventory(screen, clicked, x, y, kind)
        note('panel|' .. screen .. '|' .. tostring(clicked) .. '|' .. x .. '|' .. y .. '|' .. kind)
      end
    )");
    // Both outcomes of a field click are heard, so `Reported` can tell a right click from a wrong
    // one.
    for (const char* name : {"USER_CLICK_ON_FIELD_RIGHT", "USER_CLICK_ON_FIELD_WRONG"})
      player->AddListener(name, &events);
    // The effects file holds only a comment line, so no sound is ever found. Every effect played
    // therefore leaves a "not found sound(PlayEffect): name" line in the engine log, which
    // `Sounds` reads.
    audio = std::make_unique<AudioManager>("ambient/", "env/",
                                           folder.Write("effects.ini", "; none\n"));
    GetProgramServices().audio = audio.get();
    cursors = std::make_unique<CursorManager>();
    GetProgramServices().cursors = cursors.get();

    // Two inventory columns, at (853, 220) and (928, 220). 'thud' is the effect that `Sounds`
    // reports when a miss sends an entry back.
    PushTable(
        "{ position_columns_pairs = { {853, 220}, {928, 220} }, back_sprite = 'pic', "
        "empty_click_effect = 'thud' }");
    InteractiveItem::InitStaticResources(L);
    // Each loader reads the table on top of the stack, so the stack is emptied after every load.
    lua_settop(L, 0);
    // The evidence panel's two columns, at (20, 600) and (90, 600).
    PushTable(
        "{ position_columns_pairs = { {20, 600}, {90, 600} }, hilight_sprite = 'pic' }");
    EvidenceItem::InitStaticResources(L);
    lua_settop(L, 0);
    // Three inventory entries for two slots: "key" and "lamp" take the slots, and "rope" has none.
    // The evidence list reuses the id "key", which lets a test tell the two lists apart by type.
    PushTable("{ " + Entry("key") + ", " + Entry("lamp") + ", " + Entry("rope") + " }");
    InteractiveItem::LoadItems(L);
    lua_settop(L, 0);
    PushTable("{ " + Entry("key") + " }");
    EvidenceItem::LoadItems(L);
    lua_settop(L, 0);
  }
  // The item lists and return hooks are class-wide, so they must be cleared here or they would
  // carry into the next test.
  ~LocationClickTest() override {
    InteractiveItem::Reset();
    EvidenceItem::Reset();
    HeldItem::SetReturnHook("InteractiveItem", nullptr);
    HeldItem::SetReturnHook("EvidenceItem", nullptr);
  }

  // Builds a Lua table literal for an entry with the given id, using the picture 'pic' for every
  // sprite field.
  static std::string Entry(const std::string& id) {
    return "{ id = '" + id +
           "', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'pic' }";
  }

  // The click notes of the scripts and the click events since the last call.
  std::vector<std::string> Reported() {
    // The script notes come first and the events after them, so `ElementsAre(note, event)` follows
    // this order and not the order in which things happened.
    std::vector<std::string> result;
    for (const std::string& note : Log())
      if (note.rfind("field|", 0) == 0 || note.rfind("panel|", 0) == 0) result.push_back(note);
    // Both sources are drained, so the next call sees only what happened after this one.
    Run("log = {}");
    for (const std::string& event : events.events)
      if (event.rfind("USER_CLICK", 0) == 0) result.push_back(event.substr(0, event.size() - 1));
    events.events.clear();
    return result;
  }

  // Returns the names of the effects played since the last call, in order.
  std::vector<std::string> Sounds() {
    static const std::string mark = "not found sound(PlayEffect): ";
    std::vector<std::string> names;
    for (const std::string& line : engine.log) {
      const std::size_t at = line.find(mark);
      if (at == std::string::npos) continue;
      std::string name = line.substr(at + mark.size());
      // A name made only of spaces becomes empty, because `erase(0, npos)` removes everything.
      name.erase(0, name.find_first_not_of(' '));
      names.push_back(name);
    }
    // The whole engine log is cleared, other lines included, so `Sounds()` can be called once just
    // to discard what came before.
    engine.log.clear();
    return names;
  }

  // Fails the test unless the screen reports the activation as handled, which holds for both the
  // field and the panel control.
  std::shared_ptr<LocationScreen> Click(const std::shared_ptr<LocationScreen>& screen, float x,
                                        float y, int control = kField) {
    engine.SetMousePos(x, y);
    EXPECT_TRUE(screen->OnControlActivated(control));
    return screen;
  }

  ScratchFolder folder;
  std::unique_ptr<AudioManager> audio;
  std::unique_ptr<CursorManager> cursors;
  ScopedProgramServices installed;
};

}  // namespace

TEST_F(LocationClickTest, MissesAreWrongOnlyOnTheSceneAndTheStripsBesideThePanel) {
  Run("loc_c = location { on_field_click = 'field' }");
  auto screen = Make("loc_c");
  struct Case {
    float x, y;
    bool wrong;
  };
  // The cases trace the miss zones. Above y 660, a miss is wrong for any x below 1023. In the
  // strip from y 660 up to 690, it is wrong left of x 212 and from x 810 on. Between x 212 and 810
  // in that strip, at y 690 and below, and at x 1023 and beyond, it is not reported at all.
  const Case cases[] = {
      {0.0f, 0.0f, true},        {1022.9f, 659.9f, true}, {1023.0f, 300.0f, false},
      {300.0f, 660.0f, false},   {100.0f, 675.0f, true},  {211.9f, 689.9f, true},
      {212.0f, 675.0f, false},   {500.0f, 675.0f, false}, {809.9f, 670.0f, false},
      {810.0f, 660.0f, true},    {1000.0f, 690.0f, false}, {100.0f, 700.0f, false},
  };
  for (const Case& c : cases) {
    Click(screen, c.x, c.y);
    const std::vector<std::string> reported = Reported();
    if (!c.wrong) {
      EXPECT_THAT(reported, IsEmpty()) << c.x << "," << c.y;
      continue;
    }
    // The handler receives whole pixels: 1022.9, 659.9 arrives as "1022|659". The kind is empty
    // because no item was hit.
    const std::string note = "field|loc_c|false|" + std::to_string(static_cast<int>(c.x)) + "|" +
                             std::to_string(static_cast<int>(c.y)) + "|";
    EXPECT_THAT(reported, ElementsAre(note, "USER_CLICK_ON_FIELD_WRONG")) << c.x << "," << c.y;
  }
  // Other controls are the base's.
  EXPECT_FALSE(screen->OnControlActivated(12));
  EXPECT_FALSE(screen->OnControlActivated(1));
}

TEST_F(LocationClickTest, APieceTakesTheClickAndTheScriptLearnsItsKind) {
  // The `pieces` passed as `extra` replaces the default piece list of `si`, putting the cup's only
  // piece at (10, 20).
  Run(R"(loc_p = location { on_field_click = 'field', search_items = {
      si('cup', { price = 10, pieces = { { id = 'cup_piece', full_sprite = 'pic', position = {10, 20} } } }) } })");
  auto screen = Make("loc_p");
  Click(screen, 10.9f, 20.2f);
  // A piece hit is reported as found, with the kind "piece" and the coordinates truncated.
  EXPECT_THAT(Reported(), Contains("field|loc_p|true|10|20|piece"));
  EXPECT_THAT(events.events, IsEmpty());
  const auto& piece = screen->Items().SearchItems()[0]->GetPieces()[0];
  EXPECT_EQ(piece->GetItemState(), Piece::kFlying);
}

// A name the location's table gives for a click's call is taken as it is;
// where no function has it as the click comes, the error says which field
// of what gave it.
TEST_F(LocationClickTest, AClickHandlerNoFunctionHasNamesTheFieldThatGaveIt) {
  // Each case names a handler that is missing in Lua. The expected error traces where the name
  // came from, down to the owning piece and search item; a piece fails the same way whether the
  // name was given as `on_click` or as `handler`.
  const struct {
    const char* location;
    float x, y;
    const char* text;
  } cases[] = {
      {"location { on_field_click = 'Missing' }", 0.0f, 0.0f,
       "src\\lua_support.cpp(N):Can't find Lua function:'Missing'. (given as on_field_click of "
       "location loc_n)\n"},
      {"location { coins = { { id = 'c', sprite = 'pic', enable = true, position = {100, 100}, "
       "on_click = 'Missing' } } }",
       105.0f, 105.0f,
       "src\\lua_support.cpp(N):Can't find Lua function:'Missing'. (given as on_click of coin c on "
       "screen loc_n)\n"},
      {"location { search_items = { si('cup', { pieces = { { id = 'cup_piece', full_sprite = 'pic', "
       "position = {10, 20}, on_click = 'Missing' } } }) } }",
       10.9f, 20.2f,
       "src\\lua_support.cpp(N):Can't find Lua function:'Missing'. (given as on_click of piece "
       "cup_piece of search item cup on screen loc_n)\n"},
      {"location { search_items = { si('cup', { pieces = { { id = 'cup_piece', full_sprite = 'pic', "
       "position = {10, 20}, handler = 'Missing' } } }) } }",
       10.9f, 20.2f,
       "src\\lua_support.cpp(N):Can't find Lua function:'Missing'. (given as handler of piece "
       "cup_piece of search item cup on screen loc_n)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    Run(std::string("loc_n = ") + c.location);
    auto screen = Make("loc_n");
    engine.SetMousePos(c.x, c.y);
    // The thrown text is compared with every digit run inside parentheses replaced by "N", so the
    // expected strings do not depend on source line numbers.
    EXPECT_EQ(WithoutLineNumbers(CrushWholeText([&] { screen->OnControlActivated(kField); })),
              c.text);
  }
}

TEST_F(LocationClickTest, OnlyTheTopmostHitIsAskedAndTheListIsResortedAfterARightClick) {
  // "low" (layer 1) and "high" (layer 5) overlap at (100, 100), while "far" (layer 3) stands
  // apart. `loc_quiet` has no `on_field_click`.
  Run(R"(
    loc_o = location { on_field_click = 'field', coins = {
      { id = 'low', sprite = 'pic', enable = true, position = {100, 100}, layer = 1 },
      { id = 'high', sprite = 'pic', enable = true, position = {100, 100}, layer = 5 },
      { id = 'far', sprite = 'pic', enable = true, position = {600, 100}, layer = 3 } } }
    loc_quiet = location { coins = { { id = 'c', sprite = 'pic', enable = true, position = {100, 100} } } }
  )");
  auto screen = Make("loc_o");
  const auto coins = screen->Items().Coins();
  // `coins` keeps the listed order, so index 1 is "high". Marked done, it is still the topmost
  // hit.
  coins[1]->SetItemState(SlotItem::kDone);
  Click(screen, 105.0f, 105.0f);
  // The done coin on top takes the click without counting it, and "low" beneath is never asked, so
  // the click is a wrong miss.
  EXPECT_THAT(Reported(), ElementsAre("field|loc_o|false|105|105|", "USER_CLICK_ON_FIELD_WRONG"));
  EXPECT_EQ(coins[0]->GetItemState(), SlotItem::kUntouched);

  coins[1]->SetItemState(SlotItem::kUntouched);
  Click(screen, 105.0f, 105.0f);
  EXPECT_THAT(Reported(), ElementsAre("field|loc_o|true|105|105|", "USER_CLICK_ON_FIELD_RIGHT"));
  EXPECT_EQ(coins[1]->GetItemState(), SlotItem::kFlying);
  EXPECT_EQ(coins[0]->GetItemState(), SlotItem::kUntouched);
  // After the right click the draw list is in layer order 1, 3, 5.
  EXPECT_THAT(Ids(screen->Items().GetDrawList()), ElementsAre("low", "far", "high"));

  // Without a script function the events still go out.
  auto quiet = Make("loc_quiet");
  // With no script handler there is no note, yet the right-click event is still sent.
  Click(quiet, 105.0f, 105.0f);
  EXPECT_THAT(Reported(), ElementsAre("USER_CLICK_ON_FIELD_RIGHT"));
}

TEST_F(LocationClickTest, AQueuedPostEffectTakesTheClickInsteadOfTheItems) {
  Run(R"(loc_e = location { on_field_click = 'field', coins = {
      { id = 'c', sprite = 'pic', enable = true, position = {100, 100} } } })");
  auto screen = Make("loc_e");
  auto effect = std::make_shared<ClickEffect>();
  screen->AddPostEffect(effect);
  Click(screen, 105.0f, 105.0f);
  EXPECT_EQ(effect->clicks, 1);
  EXPECT_EQ(screen->Items().Coins()[0]->GetItemState(), SlotItem::kUntouched);
  // The effect consumed the click and the coin stayed untouched, yet the script and the player are
  // told of a right click with an empty kind.
  EXPECT_THAT(Reported(), ElementsAre("field|loc_e|true|105|105|", "USER_CLICK_ON_FIELD_RIGHT"));
}

TEST_F(LocationClickTest, AShotBanditReportsNothing) {
  Run(R"(loc_b = location { on_field_click = 'field',
      bandits = { { id = 'b', sprite = 'pic', position = {300, 200}, highlight = 'pic' } },
      coins = { { id = 'c', sprite = 'pic', enable = true, position = {300, 200} } } })");
  auto screen = Make("loc_b");
  const auto& bandit = screen->Items().Bandits()[0];
  bandit->SetState(Bandit::kVisible);
  engine.SetMousePos(305.0f, 215.0f);
  // The pixel under the click must be opaque, or the click would not reach the bandit at all.
  ASSERT_TRUE(bandit->HitTestPixel(305.0f, 215.0f));
  Click(screen, 305.0f, 215.0f);
  EXPECT_EQ(bandit->GetItemState(), Bandit::kShot);
  EXPECT_THAT(Reported(), IsEmpty());
  // The shot bandit takes the click, so the coin at the same spot is untouched and neither the
  // script nor the player hear of it.
  EXPECT_EQ(screen->Items().Coins()[0]->GetItemState(), SlotItem::kUntouched);
}

TEST_F(LocationClickTest, AMissSendsTheCarriedEntryBackByItsKind) {
  Run("loc_m = location { on_field_click = 'field' }");
  auto screen = Make("loc_m");
  // Both lists hold an entry with the id "key"; `HeldItem`'s type decides which of the two a miss
  // sends back.
  const auto key = InteractiveItem::FindById("key");
  const auto clue = EvidenceItem::FindById("key");
  key->SetState(InteractiveItem::kFounded);
  clue->SetState(EvidenceItem::kFounded);
  // Drains the log lines from the state changes, so only the miss's sound is checked below.
  Sounds();

  // An evidence entry with the id of an inventory entry: the evidence one goes back.
  clue->SetState(EvidenceItem::kHeld);
  HeldItem::Set("EvidenceItem", "key");
  // (100, 675) lies in the strip left of x 212, so this miss is also reported as wrong.
  Click(screen, 100.0f, 675.0f);
  EXPECT_EQ(clue->GetItemState(), EvidenceItem::kFlyingBack);
  EXPECT_EQ(key->GetItemState(), InteractiveItem::kFounded);
  EXPECT_EQ(HeldItem::Type() + "/" + HeldItem::Id(), "/");
  EXPECT_THAT(Sounds(), ElementsAre("thud"));
  EXPECT_THAT(Reported(), ElementsAre("field|loc_m|false|100|675|", "USER_CLICK_ON_FIELD_WRONG"));

  // Over the panel strip: back and silent for the scripts, yet the sound plays.
  ASSERT_TRUE(key->OnClick(860.0f, 230.0f, 1));
  // (500, 675) is over the panel part of the strip: the carried entry still flies back and 'thud'
  // still plays.
  Click(screen, 500.0f, 675.0f);
  EXPECT_EQ(key->GetItemState(), InteractiveItem::kFlyingBack);
  EXPECT_EQ(HeldItem::Type() + "/" + HeldItem::Id(), "/");
  EXPECT_THAT(Sounds(), ElementsAre("thud"));
  EXPECT_THAT(Reported(), IsEmpty());
}

TEST_F(LocationClickTest, PanelClicksPickUpEntriesKeepTheSlotOrderAndReachTheScript) {
  Run("loc_i = location { on_interactive_item_click = 'inventory' }");
  auto screen = Make("loc_i");
  for (const auto& item : InteractiveItem::GetItems()) item->SetState(InteractiveItem::kFounded);
  const auto lamp = InteractiveItem::FindById("lamp");
  const auto rope = InteractiveItem::FindById("rope");
  Sounds();

  // 935.4, 230 falls in the second column's slot, at (928, 220), which holds "lamp"; the handler
  // gets 935, and the kind "interactive_item".
  Click(screen, 935.4f, 230.0f, kPanel);
  EXPECT_EQ(lamp->GetItemState(), InteractiveItem::kHeld);
  EXPECT_EQ(HeldItem::Id(), "lamp");
  EXPECT_THAT(Reported(), ElementsAre("panel|loc_i|true|935|230|interactive_item"));
  std::vector<std::string> order;
  for (const auto& item : InteractiveItem::GetItems()) order.push_back(item->GetId());
  // Picking an entry up leaves the class-wide order of the list unchanged.
  EXPECT_THAT(order, ElementsAre("key", "lamp", "rope"));

  // The third entry has no slot of its own: a click on it is a miss, and the
  // carried entry goes back without a sound.
  rope->SetPosition(600.0f, 400.0f);
  // The panel click finds no slot under the mouse, so it counts as not clicked. Unlike a miss on
  // the field, 'thud' does not play here.
  Click(screen, 605.0f, 405.0f, kPanel);
  EXPECT_EQ(rope->GetItemState(), InteractiveItem::kFounded);
  EXPECT_EQ(lamp->GetItemState(), InteractiveItem::kFlyingBack);
  EXPECT_EQ(HeldItem::Id(), "");
  EXPECT_THAT(Sounds(), IsEmpty());
  EXPECT_THAT(Reported(), ElementsAre("panel|loc_i|false|605|405|interactive_item"));
}

TEST_F(LocationClickTest, LeavingWithACarriedEntryLandsItAndFreesTheMouse) {
  Run("loc_l = location {}");
  auto screen = Make("loc_l");
  const auto key = InteractiveItem::FindById("key");
  key->SetState(InteractiveItem::kFounded);
  ASSERT_TRUE(key->OnClick(860.0f, 230.0f, 1));
  ASSERT_EQ(HeldItem::Id(), "key");
  // With a zero time step, leaving still finishes the flight, so the key ends up found and the
  // mouse holds nothing.
  screen->FinishPendingAnimations(0.0f);
  EXPECT_EQ(key->GetItemState(), InteractiveItem::kFounded);
  EXPECT_EQ(HeldItem::Type() + "/" + HeldItem::Id(), "/");
}

// An entry so slow that its flight back would outlast any leave: leaving
// puts it in its slot, found (state 3) and recorded so, and says which one.
TEST_F(LocationClickTest, LeavingPutsAnEntryWhoseFlightBackNeverEndsInItsSlot) {
  // The near-zero speed means the flight from (100, 500) back to the panel cannot end within the
  // step limit that leaving allows.
  PushTable(
      "{ position_columns_pairs = { {853, 220}, {928, 220} }, back_sprite = 'pic', "
      "speed_move_to_panel = 0.000001 }");
  InteractiveItem::InitStaticResources(L);
  lua_settop(L, 0);
  // Entries keep the settings they were laid out with: laid out again.
  PushTable("{ " + Entry("key") + " }");
  InteractiveItem::LoadItems(L);
  lua_settop(L, 0);
  Run("loc_slow = location {}");
  auto screen = Make("loc_slow");
  const auto key = InteractiveItem::FindById("key");
  key->SetState(InteractiveItem::kFounded);
  ASSERT_TRUE(key->OnClick(860.0f, 230.0f, 1));
  key->SetPosition(100.0f, 500.0f);
  // Clears the script log, so only the notes written while leaving are left to check.
  Run("log = {}");
  screen->FinishPendingAnimations(0.0f);
  EXPECT_EQ(key->GetItemState(), 3);
  // The position is set straight to the slot instead of finishing the flight.
  EXPECT_EQ(key->GetPosition(), key->GetPanelPosition());
  EXPECT_EQ(HeldItem::Type() + "/" + HeldItem::Id(), "/");
  EXPECT_THAT(Log(), ElementsAre("|interactive_items|key|moving to menu",
                                 "|interactive_items|key|founded"));
  // The cap is 10000 steps, and the entry's id is named in the log.
  EXPECT_THAT(engine.log,
              Contains("location: key did not finish its animation in 10000 steps"));
}
