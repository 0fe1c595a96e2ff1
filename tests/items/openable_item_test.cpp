// Door and usable items on the stub location. The highlight is the 64 x 32
// picture (left half opaque, hot spot (8, 4)): an item at (100, 100) is hit at
// (110, 110) and not at (140, 110). The front picture is the fixture's
// two-frame animation at 10 fps, set not to loop so that an opening ends.
#include <gtest/gtest.h>

#include <cmath>

#include "entities/animation_ex.h"
#include "items/door_item.h"
#include "items/panel_fixture.h"
#include "items/usable_item.h"
#include "support/crush_text.h"
#include "support/borrowed_share.h"

namespace {

// Fixture for door and usable items. The constructor sets up script functions, event listeners and
// a panel holding two entries, key and rope, that an item can ask to be used on it.
class OpenableTest : public PanelTest {
 protected:
  OpenableTest() {
    animation->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
    // Door settings that name 'gears' for the cursor find the fixture animation here. The hover
    // test checks that the "hand" cursor built from it holds its own copy, not this pointer.
    lookup.animations["gears"] = animation.get();
    // Each script function leaves a note in the log, so a test can see which one ran and with what
    // arguments. wait_for_script answers 1, go_on answers 0, and broken raises an error whose text
    // the callback test looks for.
    Run(R"(
      function fade(location) note("fade|" .. location) end
      function wait_for_script(id, screen) note("click|" .. id .. "|" .. screen) return 1 end
      function go_on(id, screen) note("click|" .. id .. "|" .. screen) return 0 end
      function opened(id) note("opened|" .. id) end
      function broken(id) error("boom") end
    )");
    // The listener records each of these events as its name and argument, such as "DOOR_CLICKED
    // x". ItemEvents reads them back.
    for (const char* name : {"DOOR_CLICKED", "USABLE_CLICKED", "DOOR_ITEM_ANIMATION_FINISH",
                             "USABLE_ITEM_ANIMATION_FINISH", "LOC_EMPTY_USABLEITEM_CLICK"})
      player->AddListener(name, &events);
    // 'nope' is the sound a refused click plays, so a refusal shows in Sounds() as "nope".
    InitInteractive(", bad_click_effect = 'nope'");
    // Entry gives each entry a good-click effect 'used_<id>'. That is why an accepted key shows
    // "used_key" among the sounds.
    LoadInteractive(Entries({"key", "rope"}));
    // Entries start as founded so that Hold can put them in the hand. ClickMatrix sets the key
    // back to founded after a case deletes it.
    for (const auto& item : InteractiveItem::GetItems()) item->SetState(InteractiveItem::kFounded);
    // Reading both logs here throws away the sounds and notes from setup, so each test starts with
    // nothing new to read.
    Sounds();
    Log();
  }
  // Common data belongs to the class and stays loaded until it is reset. Without these resets, one
  // test's settings would reach the next test.
  ~OpenableTest() override {
    DoorItem::ResetCommonData();
    UsableItem::ResetCommonData();
  }

  // extra is placed before the closing brace, so it must begin with a comma. The table is popped
  // after the loader has read it from the top of the stack.
  void LoadDoorCommon(const std::string& extra = "") {
    PushTable("{ fade_to_location = 'fade', door_item_clicked_event_name = 'DOOR_CLICKED'" + extra +
              " }");
    DoorItem::LoadCommonData(L);
    lua_pop(L, 1);
  }
  void LoadUsableCommon(const std::string& extra = "") {
    PushTable("{ usable_item_clicked_event_name = 'USABLE_CLICKED'" + extra + " }");
    UsableItem::LoadCommonData(L);
    lua_pop(L, 1);
  }

  // Builds one item of either kind from a table shared by all tests: target location loc_b,
  // current screen loc_a, and an opening sound 'open_<id>' that tells the items' sounds apart.
  template <class T>
  std::shared_ptr<T> Make(const std::string& id, const std::string& extra = "") {
    auto item = std::make_shared<T>();
    PushTable("{ id = '" + id +
              "', position = {100, 100}, layer = 2, location = 'loc_b', front_anim = 'anim', "
              "highlight = 'pic', highlight_opened = 'pic', sound_effect = 'creak', "
              "open_sound_effect = 'open_" + id + "'" + extra + " }");
    // The loader must leave the Lua stack as it found it. If it does not, the check fails the
    // test, but the pop below still runs.
    const int top = lua_gettop(L);
    item->LoadFromLuaTable(L, "loc_a");
    EXPECT_EQ(lua_gettop(L), top);
    lua_pop(L, 1);
    return item;
  }
  // Registering the item on the stub location lets lookups by id, such as prev_click_on_items,
  // find it.
  std::shared_ptr<DoorItem> Door(const std::string& id, const std::string& extra = "") {
    auto door = Make<DoorItem>(id, extra);
    location->doors.push_back(door);
    return door;
  }
  std::shared_ptr<UsableItem> Usable(const std::string& id, const std::string& extra = "") {
    auto usable = Make<UsableItem>(id, extra);
    location->usables.push_back(usable);
    return usable;
  }
  // The item lives only during this call. CrushWhole returns the whole failure text the loader
  // produced, which the error test compares.
  template <class T>
  std::string LoadError(const std::string& table) {
    T item;
    PushTable(table);
    const std::string text = CrushWhole([&] { item.LoadFromLuaTable(L, "loc_a"); });
    lua_pop(L, 1);
    return text;
  }

  // The events of the items, without the save-data changes.
  std::vector<std::string> ItemEvents() const {
    std::vector<std::string> result;
    // rfind with start position 0 can only match at the front of the string, so this is a prefix
    // test.
    for (const std::string& event : events.events)
      if (event.rfind("CHANGE_USER_PROPERTY", 0) != 0) result.push_back(event);
    return result;
  }

  void MouseOn() { engine.SetMousePos(110.0f, 110.0f); }
  static bool ClickOn(Entity& item) { return item.OnClick(110.0f, 110.0f, 1); }

  // Runs an opening to its end; the number of updates it took.
  template <class T>
  int RunOpening(T& item) {
    int updates = 0;
    // The loop stops after 600 updates, 10 s at 60 per second, so an opening that never ends fails
    // the comparison instead of hanging. Rendering at each step matters because a door with a
    // burst stays opening until the burst has been drawn.
    while (item.GetItemState() == T::kOpening && updates < 600) {
      item.Update(1.0f / 60.0f);
      item.Render();
      ++updates;
    }
    return updates;
  }
};

// Loads a door with every optional field and checks that each one lands where its getter reads it.
TEST_F(OpenableTest, LoadingReadsTheTableAndShowsTheFrontClosedOrOpen) {
  LoadDoorCommon();
  auto door = Door("d1", ", highlight_pos = {2, 3}, hint_offset = {5, 6}, "
                         "back_anim = 'anim', properties = { kind = 'oak' }, "
                         "prev_click_on_items = { 'u1' }");
  EXPECT_EQ(door->GetItemState(), DoorItem::kClosed);
  EXPECT_EQ(door->GetPosition().x, 100.0f);
  EXPECT_EQ(door->GetLayer(), 2);
  EXPECT_EQ(door->GetLocation(), "loc_b");
  EXPECT_EQ(door->GetHintOffset().y, 6.0f);
  EXPECT_EQ(door->GetHighlightPos().x, 2.0f);
  EXPECT_EQ(door->GetProperty("kind"), "oak");
  EXPECT_EQ(door->GetPrevClickOnItems(), std::vector<std::string>{"u1"});
  ASSERT_NE(door->GetBackEntity(), nullptr);
  // The back picture sits one layer above the door's own layer 2.
  EXPECT_EQ(door->GetBackEntity()->GetLayer(), 3);
  EXPECT_NE(door->GetHighlight(), sprite.get()) << "own copy";
  // A closed door shows its first frame and does not play its opening.
  ASSERT_NE(door->GetAnimation(), nullptr);
  EXPECT_FALSE(door->GetAnimation()->IsPlaying());
  door->Update(0.5f);
  EXPECT_EQ(door->GetAnimation()->GetFrame(), 0);
  EXPECT_EQ(door->GetPictureSize().x, 32.0f);
  EXPECT_TRUE(door->HitTest(128.0f, 110.0f)) << "on the front picture, beside the highlight";
  EXPECT_FALSE(door->HitTest(140.0f, 110.0f));

  // state = 2 loads as open: the door shows the last of its two frames, and the animation stays
  // still.
  auto open = Door("d2", ", state = 2");
  EXPECT_EQ(open->GetItemState(), DoorItem::kOpen);
  EXPECT_EQ(open->GetAnimation()->GetFrame(), 1);
  EXPECT_FALSE(open->GetAnimation()->IsPlaying());

  LoadUsableCommon();
  auto usable = Usable("u1", ", hidden_item_idies = { 's1', 's2' }, hidden_item_id = 's0'");
  EXPECT_FALSE(usable->GetAnimation()->IsPlaying());
  EXPECT_EQ(usable->GetHiddenItemIdies(), (std::vector<std::string>{"s1", "s2"}));
  EXPECT_EQ(usable->GetHiddenItemId(), "s0");
}

// A door checks location, then front_anim, highlight and highlight_opened, in that order. Each
// table below is the one before plus the field the last message named.
TEST_F(OpenableTest, LoadErrors) {
  LoadDoorCommon();
  const std::string door = "src\\items\\door_item(N):";
  const std::string usable = "src\\items\\usable_item(N):";
  EXPECT_EQ(LoadError<DoorItem>("{ id = 'd', front_anim = 'anim', highlight = 'pic' }"),
            door + "Incorect location id for door item.\n");
  EXPECT_EQ(LoadError<DoorItem>("{ id = 'd', location = 'x', highlight = 'pic' }"),
            door + "Can't load front_anim for item with id 'd' on location :loc_a.\n");
  EXPECT_EQ(LoadError<DoorItem>("{ id = 'd', location = 'x', front_anim = 'anim' }"),
            door + "Can't load highlight for Door Item with id 'd' on location :loc_a.\n");
  EXPECT_EQ(
      LoadError<DoorItem>("{ id = 'd', location = 'x', front_anim = 'anim', highlight = 'pic' }"),
      door + "Can't load highlight_opened for Door Item with id 'd' on location :loc_a.\n");
  // A usable item needs no location, and it reports a missing id as 'no id'.
  EXPECT_EQ(LoadError<UsableItem>("{ front_anim = 'anim' }"),
            usable + "Can't load highlight for Usable Item with id 'no id' on location :loc_a.\n");
  // A bad element of a string list names the kind's loader.
  EXPECT_EQ(LoadError<UsableItem>(
                "{ id = 'u', front_anim = 'anim', highlight = 'pic', prev_click_on_items = { {} } }"),
            "UsableItem::LoadFromLuaTable(N):Nil value occure key: 'prev_click_on_items' "
            "element: 1\n");
  // Elements are counted from 1, and any value that is not a string counts as bad: here true at 2,
  // a table at 1 above, and a function at 3 below.
  EXPECT_EQ(LoadError<UsableItem>("{ id = 'u', front_anim = 'anim', highlight = 'pic', "
                                  "hidden_item_idies = { 's1', true } }"),
            "UsableItem::LoadFromLuaTable(N):Nil value occure key: 'hidden_item_idies' "
            "element: 2\n");
  EXPECT_EQ(LoadError<DoorItem>("{ id = 'd', location = 'x', front_anim = 'anim', "
                                "highlight = 'pic', highlight_opened = 'pic', "
                                "prev_click_on_items = { 'a', 'b', function() end } }"),
            "DoorItem::LoadFromLuaTable(N):Nil value occure key: 'prev_click_on_items' "
            "element: 3\n");
}

// Loading without a key resets it to the kind's start value rather than keeping the last table's
// value. Doors start at 1 s and factor 2; usable items at 2 s, factor 2 and 5 s between blinks.
TEST_F(OpenableTest, CommonDataDefaultsPerKind) {
  LoadDoorCommon(", time_for_blink = 3, blink_factor = 4");
  LoadDoorCommon();
  EXPECT_EQ(DoorItem::GetCommonData()->timeForBlink, 1.0f);
  EXPECT_EQ(DoorItem::GetCommonData()->blinkFactor, 2.0f);
  // The usable defaults hold even before usable settings have been loaded.
  EXPECT_EQ(UsableItem::GetCommonData()->timeForBlink, 2.0f);
  LoadUsableCommon(", time_for_blink = 3, blink_factor = 4, time_before_next_blink = 9");
  EXPECT_EQ(UsableItem::GetCommonData()->blinkFactor, 4.0f);
  // Each item starts from the class-wide factor and may have its own.
  auto usable = Usable("u1");
  EXPECT_EQ(usable->GetBlinkFactor(), 4.0f);
  LoadUsableCommon();
  // Left out: the start values, not those of the table read before.
  EXPECT_EQ(UsableItem::GetCommonData()->timeForBlink, 2.0f);
  EXPECT_EQ(UsableItem::GetCommonData()->blinkFactor, 2.0f);
  EXPECT_EQ(UsableItem::GetCommonData()->timeBeforeNextBlink, 5.0f);
  EXPECT_EQ(Usable("u2")->GetBlinkFactor(), 2.0f);
  EXPECT_EQ(usable->GetBlinkFactor(), 4.0f) << "built before: its own";
  usable->SetBlinkFactor(1.0f);
  EXPECT_EQ(usable->GetBlinkFactor(), 1.0f);
}

// Who holds what against what the item needs.
TEST_F(OpenableTest, ClickMatrix) {
  // pending adds 'first', a closed usable item, to the door's prev_click_on_items. sounds and
  // events are what is expected to be new after the click.
  struct Case {
    const char* name;
    const char* interactOn;
    const char* held;
    bool pending;
    bool accepted;
    std::vector<std::string> sounds;
    std::vector<std::string> events;
  };
  // In these five cases a click is accepted only when the hand matches what interact_on_id asks
  // for and nothing is pending. An empty hand against a needed item raises
  // LOC_EMPTY_USABLEITEM_CLICK with the door's id.
  const Case cases[] = {
      {"empty hand, none needed", "", "", false, true, {"open_x"}, {"DOOR_CLICKED x"}},
      {"the right item", "key", "key", false, true, {"open_x", "used_key"}, {"DOOR_CLICKED x"}},
      {"a wrong item", "key", "rope", false, false, {"nope"}, {}},
      {"empty hand, an item needed", "key", "", false, false, {"nope"},
       {"LOC_EMPTY_USABLEITEM_CLICK x"}},
      {"the right item, another item first", "key", "key", true, false, {"nope"}, {}},
  };
  LoadDoorCommon();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the lists makes this case's 'first' and 'x' the only items the location can look
    // up.
    location->doors.clear();
    location->usables.clear();
    auto first = Usable("first");
    auto door = Door("x", std::string(", interact_on_id = '") + c.interactOn + "'" +
                              (c.pending ? ", prev_click_on_items = { 'first' }" : ""));
    // *c.held is false for an empty string, so the empty-hand cases hold nothing.
    if (*c.held) Hold("InteractiveItem", c.held);
    events.events.clear();
    Sounds();
    Log();

    EXPECT_EQ(ClickOn(*door), c.accepted);
    EXPECT_EQ(door->GetItemState(), c.accepted ? DoorItem::kOpening : DoorItem::kClosed);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(ItemEvents(), c.events);
    if (c.accepted) {
      // An accepted click empties the hand, starts the animation and saves the id under
      // founded_door_items for screen loc_a.
      EXPECT_EQ(Held(), "/") << "the hand is emptied";
      EXPECT_TRUE(door->GetAnimation()->IsPlaying());
      EXPECT_EQ(Log().back(), "loc_a|founded_door_items|x|");
    } else {
      EXPECT_EQ(Held(), *c.held ? std::string("InteractiveItem/") + c.held : "/");
    }
    if (std::string(c.held) == "key") {
      EXPECT_EQ(InteractiveItem::FindById("key")->GetItemState(),
                c.accepted ? InteractiveItem::kDeleted : InteractiveItem::kFounded);
    }
    // The accepted key case deletes the key, so the hand and the key's state are restored before
    // the next case.
    Hold("", "");
    InteractiveItem::FindById("key")->SetState(InteractiveItem::kFounded);
  }
}

// The click handler receives the item id and the screen. An answer of 1 leaves the item waiting,
// with its animation stopped, until Open is called; an answer of 0 lets it start opening at once.
TEST_F(OpenableTest, AHandlerAnswering1KeepsTheItemWaitingForTheScript) {
  LoadDoorCommon();
  LoadUsableCommon();
  auto waiting = Door("d1", ", on_click_handler = 'wait_for_script'");
  auto going = Door("d2", ", on_click_handler = 'go_on'");
  EXPECT_TRUE(ClickOn(*waiting));
  EXPECT_EQ(waiting->GetItemState(), DoorItem::kWaiting);
  EXPECT_FALSE(waiting->GetAnimation()->IsPlaying());
  EXPECT_EQ(Log(), std::vector<std::string>{"click|d1|loc_a"});
  waiting->Open();
  EXPECT_EQ(waiting->GetItemState(), DoorItem::kOpening);
  EXPECT_TRUE(waiting->GetAnimation()->IsPlaying());

  EXPECT_TRUE(ClickOn(*going));
  EXPECT_EQ(going->GetItemState(), DoorItem::kOpening);

  auto usable = Usable("u1", ", on_click_handler = 'wait_for_script'");
  EXPECT_TRUE(ClickOn(*usable));
  EXPECT_EQ(usable->GetItemState(), UsableItem::kWaiting);
  Log();
  usable->Open();
  EXPECT_EQ(usable->GetItemState(), UsableItem::kOpening);
  // Opening a waiting usable item saves it under founded_usable_items.
  EXPECT_EQ(Log(), std::vector<std::string>{"loc_a|founded_usable_items|u1|"});
  // Calling the handlers leaves nothing on the Lua stack.
  EXPECT_EQ(lua_gettop(L), 0);
}

// Open on a closed door does not open it, yet it still writes the save record. On a closed usable
// item it writes nothing.
TEST_F(OpenableTest, DoorOpenOutsideItsWaitingStateOnlySaves) {
  LoadDoorCommon();
  auto door = Door("d1");
  events.events.clear();
  door->Open();
  EXPECT_EQ(door->GetItemState(), DoorItem::kClosed);
  EXPECT_FALSE(door->GetAnimation()->IsPlaying());
  EXPECT_TRUE(ItemEvents().empty());
  EXPECT_EQ(Log(), std::vector<std::string>{"loc_a|founded_door_items|d1|"});

  auto usable = Usable("u1");
  usable->Open();
  EXPECT_EQ(usable->GetItemState(), UsableItem::kClosed);
  EXPECT_TRUE(Log().empty());
}

// Setting the opening state directly has the same side effects as a click: a door deletes the held
// linked item, empties the hand and saves. kComplete then shows the last frame.
TEST_F(OpenableTest, SetStateSideEffects) {
  LoadDoorCommon();
  auto door = Door("d1", ", interact_on_id = 'key'");
  Hold("InteractiveItem", "key");
  door->SetState(DoorItem::kOpening);
  EXPECT_EQ(InteractiveItem::FindById("key")->GetItemState(), InteractiveItem::kDeleted);
  EXPECT_EQ(Held(), "/");
  EXPECT_EQ(Log().back(), "loc_a|founded_door_items|d1|");
  door->SetState(DoorItem::kComplete);
  EXPECT_EQ(door->GetAnimation()->GetFrame(), 1);

  auto usable = Usable("u1", ", interact_on_id = 'rope'");
  Hold("InteractiveItem", "rope");
  usable->SetState(UsableItem::kOpening);
  EXPECT_EQ(Held(), "/");
  EXPECT_EQ(InteractiveItem::FindById("rope")->GetItemState(), InteractiveItem::kFounded)
      << "a usable item's state 1 only empties the hand";
  EXPECT_EQ(Log(), std::vector<std::string>{"loc_a|founded_usable_items|u1|"});
}

// StaggerBlinkDelays gives d1 and d2 delays of 6 s and 7 s. With steps of 0.25 s, the first step
// that reports a blink is step 24 for d1 (6.0 s) and step 28 for d2 (7.0 s).
TEST_F(OpenableTest, BlinksAreStaggeredAndPulse) {
  LoadDoorCommon();
  std::vector<std::shared_ptr<DoorItem>> doors = {Door("d1"), Door("d2")};
  StaggerBlinkDelays(doors);
  EXPECT_EQ(doors[0]->GetBlinkDelay(), 6.0f);
  EXPECT_EQ(doors[1]->GetBlinkDelay(), 7.0f);
  float started[2] = {-1.0f, -1.0f};
  for (int step = 1; step <= 32; ++step) {
    for (int i = 0; i < 2; ++i) {
      doors[i]->Update(0.25f);
      if (started[i] < 0.0f && doors[i]->IsBlinking()) started[i] = step * 0.25f;
    }
  }
  EXPECT_EQ(started[0], 6.0f);
  EXPECT_EQ(started[1], 7.0f);

  // One blink of 1 s and factor 2: two pulses, transparent at both ends.
  auto door = Door("d3");
  // With a zero delay, the next update starts the blink.
  door->SetBlinkDelay(0.0f);
  door->Update(0.0f);
  ASSERT_TRUE(door->IsBlinking());
  // Alpha is 0 at 0 s, 1 at 0.25 s and 0 at 0.5 s: one pulse takes half of the 1 s blink.
  EXPECT_NEAR(door->GetBlinkAlpha(), 0.0f, 1e-5);
  door->Update(0.25f);
  EXPECT_NEAR(door->GetBlinkAlpha(), 1.0f, 1e-5);
  door->Update(0.25f);
  EXPECT_NEAR(door->GetBlinkAlpha(), 0.0f, 1e-5);
  // The mouse is moved off the item so that the highlight drawn is the blink's, not the hover's.
  engine.SetMousePos(0.0f, 0.0f);
  engine.quads.clear();
  door->Update(0.125f);
  door->Render();
  ASSERT_EQ(PictureQuads().size(), 2u) << "the door, then the highlight";
  // At 0.625 s the second pulse is a quarter of the way through, at half opacity, which is 0x80 in
  // the top byte of the colour.
  EXPECT_EQ(PictureQuads()[1].v[0].col >> 24, 0x80u);
  // At 1.125 s the blink is over: the highlight is opaque again and the next blink waits 5 s.
  door->Update(0.5f);
  EXPECT_FALSE(door->IsBlinking());
  EXPECT_EQ(door->GetHighlight()->GetColor() >> 24, 0xFFu) << "opaque again";
  EXPECT_EQ(door->GetBlinkDelay(), 5.0f);

  // SetBlink(true) after a finished blink has no time left: it ends at once.
  door->SetBlink(true);
  door->Update(0.01f);
  EXPECT_FALSE(door->IsBlinking());
}

// The burst is set in the door common data. On an accepted click the door starts it, and d1 also
// calls 'opened' when its opening finishes.
TEST_F(OpenableTest, ADoorHandsOverToFadeToLocationOncePerOpening) {
  LoadDoorCommon(", particles = '+10'");
  auto door = Door("d1", ", lua_call_back_handler = 'opened'");
  EXPECT_TRUE(ClickOn(*door));
  EXPECT_TRUE(door->GetOpenParticles().IsInitialized());
  Log();
  events.events.clear();
  // The animation runs out; the burst has not been drawn since it started,
  // so the door waits for it over several updates.
  door->Update(0.0f);
  // Two frames at 10 fps last 0.2 s, so 0.25 s runs the animation out.
  door->Update(0.25f);
  EXPECT_FALSE(door->GetAnimation()->IsPlaying());
  for (int i = 0; i < 5; ++i) door->Update(0.01f);
  EXPECT_EQ(door->GetItemState(), DoorItem::kOpening);
  // The fade is asked for once, when the animation ends, while the door is still opening. MayLeave
  // stays false until the burst has been drawn.
  EXPECT_EQ(Log(), std::vector<std::string>{"fade|loc_b"});
  EXPECT_FALSE(door->MayLeave());
  door->Render();
  // After one render, the next update finishes the opening: the state becomes open, the callback
  // runs, and the door sends the finish event with an empty argument and a notice to the location.
  door->Update(0.01f);
  EXPECT_EQ(door->GetItemState(), DoorItem::kOpen);
  EXPECT_EQ(Log(), std::vector<std::string>{"opened|d1"}) << "no second fade";
  EXPECT_EQ(ItemEvents(), std::vector<std::string>{"DOOR_ITEM_ANIMATION_FINISH "});
  EXPECT_EQ(location->notices, std::vector<std::string>{"d1 door_item"});
  // Further updates of an open door add nothing to the log.
  for (int i = 0; i < 10; ++i) door->Update(1.0f / 60.0f);
  EXPECT_TRUE(Log().empty());

  // The open door: an empty hand leads on, a held entry goes back to its panel.
  Sounds();
  // Clicking an open door with an empty hand fades again and plays its sound_effect, 'creak'.
  EXPECT_TRUE(ClickOn(*door));
  EXPECT_EQ(Log(), std::vector<std::string>{"fade|loc_b"});
  EXPECT_EQ(Sounds(), std::vector<std::string>{"creak"});
  InteractiveItem::FindById("rope")->SetState(InteractiveItem::kHeld);
  Hold("InteractiveItem", "rope");
  // A held interactive entry is refused: it flies back to its panel and the hand empties.
  EXPECT_FALSE(ClickOn(*door));
  EXPECT_EQ(InteractiveItem::FindById("rope")->GetItemState(), InteractiveItem::kFlyingBack);
  EXPECT_EQ(Held(), "/");
  Hold("EvidenceItem", "ghost");
  EXPECT_FALSE(ClickOn(*door)) << "an evidence entry nobody has is dropped, not looked up";
  EXPECT_EQ(Held(), "/");
  // None of the refused clicks starts a fade.
  for (const std::string& line : Log()) EXPECT_EQ(line.find("fade"), std::string::npos);
}

// At 0.1 s the 0.2 s animation is still on its first frame. After two more updates (0.3 s in all)
// it has ended, and with no burst to wait for the door is open and has faded.
TEST_F(OpenableTest, WithoutABurstTheDoorOpensAndLeavesInTheSameUpdate) {
  LoadDoorCommon();
  auto door = Door("d1");
  EXPECT_TRUE(ClickOn(*door));
  Log();
  door->Update(0.0f);
  door->Update(0.1f);
  EXPECT_EQ(door->GetItemState(), DoorItem::kOpening);
  door->Update(0.1f);
  door->Update(0.1f);
  EXPECT_EQ(door->GetItemState(), DoorItem::kOpen);
  EXPECT_EQ(Log(), std::vector<std::string>{"fade|loc_b"});
}

// A missing callback fails with a message naming the function, the door and the screen. A Lua
// error passes its own text through. Neither leaves values on the stack.
TEST_F(OpenableTest, AnimationFinishCallbackFailures) {
  LoadDoorCommon();
  auto missing = Door("d1", ", lua_call_back_handler = 'nope'");
  EXPECT_EQ(CrushText([&] { missing->OnAnimationFinished(); }),
            "can't find global function by name:nope (given as lua_call_back_handler of door item "
            "d1 on screen loc_a)");
  auto broken = Door("d2", ", lua_call_back_handler = 'broken'");
  const std::string text = CrushText([&] { broken->OnAnimationFinished(); });
  EXPECT_NE(text.find("boom"), std::string::npos) << text;
  EXPECT_EQ(lua_gettop(L), 0);
}

// A usable item's click plays its sound_effect, then the key's good-click effect twice, and raises
// only its clicked event. When the opening ends, the location gets two notices.
TEST_F(OpenableTest, UsableItemOpeningUsesTheLinkedItemUpTwice) {
  LoadUsableCommon();
  auto usable = Usable("u1", ", interact_on_id = 'key'");
  Hold("InteractiveItem", "key");
  events.events.clear();
  EXPECT_TRUE(ClickOn(*usable));
  EXPECT_EQ(usable->GetItemState(), UsableItem::kOpening);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"creak", "used_key", "used_key"}));
  EXPECT_EQ(ItemEvents(), std::vector<std::string>{"USABLE_CLICKED u1"});
  RunOpening(*usable);
  EXPECT_EQ(usable->GetItemState(), UsableItem::kOpen);
  EXPECT_EQ(location->notices,
            (std::vector<std::string>{"u1 usable_item", "u1  check_if_user_can_click_any_item"}));
  EXPECT_EQ(ItemEvents().back(), "USABLE_ITEM_ANIMATION_FINISH ");
  // Once open, the item refuses clicks.
  EXPECT_FALSE(ClickOn(*usable)) << "open and inert";
}

// An item hiding a search item stays inert until that item is listed. At index 6 it counts as not
// listed and at 5 as listed; an id gone from the index no longer hides it.
TEST_F(OpenableTest, UsableItemWaitsForItsHiddenSearchItemsToBeListed) {
  LoadUsableCommon();
  auto hidden = Usable("u1", ", hidden_item_id = 's1', particles = '+10'");
  location->searchIndex["s1"] = 6;
  MouseOn();
  engine.quads.clear();
  hidden->Render();
  EXPECT_EQ(PictureQuads().size(), 1u) << "no hover highlight";
  EXPECT_FALSE(hidden->IsHovered());
  EXPECT_FALSE(ClickOn(*hidden));

  location->searchIndex["s1"] = 5;
  engine.quads.clear();
  hidden->Render();
  EXPECT_EQ(PictureQuads().size(), 2u);
  EXPECT_TRUE(hidden->IsHovered());

  // Found and gone from the list: nothing hides it any more, and no throw.
  location->searchIndex.clear();
  hidden->Render();
  EXPECT_TRUE(ClickOn(*hidden));

  // With several hidden items, all of them must be listed: a at 0 and b at 7 fails, while b at 2
  // passes.
  auto several = Usable("u2", ", hidden_item_idies = { 'a', 'b' }");
  location->searchIndex = {{"a", 0}, {"b", 7}};
  EXPECT_FALSE(several->AreHiddenItemsListed());
  location->searchIndex["b"] = 2;
  EXPECT_TRUE(several->AreHiddenItemsListed());
}

// A pending predecessor suppresses the hover highlight and the blink, here 0.3 s into what would
// otherwise be a blink, and makes a click refuse with 'nope'. Once 'first' is open, second accepts
// the click.
TEST_F(OpenableTest, PendingItemsSuppressHoverAndBlink) {
  LoadUsableCommon();
  auto first = Usable("first");
  auto second = Usable("second", ", prev_click_on_items = { 'first' }");
  second->SetBlinkDelay(0.0f);
  second->Update(0.3f);
  MouseOn();
  engine.quads.clear();
  second->Render();
  EXPECT_EQ(PictureQuads().size(), 1u) << "only the item itself";
  EXPECT_FALSE(ClickOn(*second)) << "opens with an empty hand, but another item first";
  EXPECT_EQ(Sounds(), std::vector<std::string>{"nope"});
  EXPECT_EQ(second->GetItemState(), UsableItem::kClosed);
  first->SetState(UsableItem::kOpen);
  EXPECT_FALSE(second->HasPendingPrevClicks());
  EXPECT_TRUE(ClickOn(*second));
}

// The pixel test of the mouse is kept between frames: moving the item under a
// still mouse, or the mouse over a still item, must test again.
TEST_F(OpenableTest, HoverFollowsTheItemAndTheMouse) {
  LoadUsableCommon();
  LoadDoorCommon();
  // Both kinds go through the same hover checks through their shared base type.
  std::vector<std::shared_ptr<OpenableItem>> items = {Usable("u1"), Door("d1")};
  for (const std::shared_ptr<OpenableItem>& item : items) {
    SCOPED_TRACE(item->GetId());
    MouseOn();
    item->Render();
    EXPECT_TRUE(item->IsHovered());
    item->SetPosition(300.0f, 300.0f);
    item->Render();
    EXPECT_FALSE(item->IsHovered()) << "moved away from a still mouse";
    engine.SetMousePos(310.0f, 310.0f);
    item->Render();
    EXPECT_TRUE(item->IsHovered()) << "the mouse followed";
    // Rendering again with nothing moved keeps the item hovered.
    item->Render();
    EXPECT_TRUE(item->IsHovered()) << "nothing changed";
    item->SetPosition(100.0f, 100.0f);
    engine.SetMousePos(0.0f, 0.0f);
    item->Render();
    EXPECT_FALSE(item->IsHovered());
  }
}

// Loading door settings with gears makes a "hand" cursor from a copy of that animation. Hovering a
// door selects it, and leaving restores the cursor that was current before.
TEST_F(OpenableTest, HoverSwitchesToTheHandCursorOfTheGears) {
  LoadDoorCommon(", gears_for_cursor_anim = 'gears'");
  ASSERT_NE(cursors->Find("hand"), nullptr);
  EXPECT_NE(cursors->Find("hand")->GetAnimation(), animation.get()) << "the class's own copy";
  auto door = Door("d1");
  // A "default" cursor is added and selected so that there is a known cursor for the door to
  // return to.
  cursors->Add(std::make_shared<Helpers::Cursor>("default", Borrowed(animation.get()), -1.0f));
  cursors->Select("default");
  Helpers::Cursor* standard = cursors->GetCurrent();
  MouseOn();
  door->Render();
  EXPECT_EQ(cursors->GetCurrent(), cursors->Find("hand"));
  EXPECT_TRUE(door->HitTest(110.0f, 110.0f));
  engine.SetMousePos(140.0f, 110.0f);
  door->Render();
  EXPECT_EQ(cursors->GetCurrent(), standard);

  // A later location's own gears make the "hand"; its items hover with them.
  hgeAnimation otherGears(texture, 3, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f);
  lookup.animations["gears"] = &otherGears;
  LoadDoorCommon(", gears_for_cursor_anim = 'gears'");
  ASSERT_NE(cursors->Find("hand"), nullptr);
  EXPECT_EQ(cursors->Find("hand")->GetAnimation()->GetFrames(), 3);
  EXPECT_EQ(Door("d2")->Common().gears->GetFrames(), 3);

  // A location without gears has none: its doors keep the standard cursor.
  lookup.animations.erase("gears");
  LoadDoorCommon(", gears_for_cursor_anim = 'gears'");
  auto plain = Door("d3");
  EXPECT_EQ(plain->Common().gears, nullptr);
  cursors->Select("default");
  MouseOn();
  plain->Render();
  EXPECT_TRUE(plain->IsHovered());
  EXPECT_EQ(cursors->GetCurrent(), standard);
  // The last "hand" outlives the settings and doors that had its gears.
  door.reset();
  location->doors.clear();
  DoorItem::ResetCommonData();
  cursors->Select("hand");
  // With the door, the location's doors and the common data all gone, the "hand" cursor still runs
  // its three-frame animation.
  cursors->Update(0.25f);
  EXPECT_EQ(cursors->GetCurrent()->GetAnimation()->GetFrames(), 3);
}

}  // namespace

namespace {

// With an extended front, front_anim may name nothing: the item uses the extended strategy and
// plays its first sequence.
TEST_F(OpenableTest, UsableItemWithAnExtendedAnimationFront) {
  LoadUsableCommon();
  auto usable = Usable("u1", ", front_anim = 'missing', front_anim_ex = { name = 'box', "
                             "sequences = {{ name = 'closed', hge_anim = 'anim' }} }");
  ASSERT_EQ(usable->GetStrategyType(), Entity::kAnimationEx);
  EXPECT_TRUE(usable->GetAnimationEx()->IsPlaying()) << "its first sequence is the closed pose";
  EXPECT_EQ(usable->GetPictureSize().x, 32.0f);
  // Only the highlight counts: the picture is not a plain animation.
  EXPECT_TRUE(usable->HitTest(110.0f, 110.0f));
  // The hot spot puts the left edge at 92 and the opaque half ends at 124, so 128 misses the
  // highlight. There is no plain animation front to hit instead.
  EXPECT_FALSE(usable->HitTest(128.0f, 110.0f));
  EXPECT_TRUE(ClickOn(*usable));
  EXPECT_EQ(usable->GetItemState(), UsableItem::kOpening);
  usable->SetState(UsableItem::kOpen);
  // Setting the open state stops the extended animation.
  EXPECT_FALSE(usable->GetAnimationEx()->IsPlaying());
}

}  // namespace
