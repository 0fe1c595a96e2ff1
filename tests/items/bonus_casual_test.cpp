/*
 * Tests BonusItem and CasualItem on the panel fixture. A bonus asks a Lua on_event function for
 * its state on each UPDATE_BONUS_ITEMS_EVENT, and a click on it goes through a Lua handler whose
 * result decides whether it is taken. A taken bonus then becomes final on its next update. A
 * casual item uses class-wide common data (over effect, click sound, click event): one click hides
 * it, and the save record follows on its next update. Both kinds of test check that the Lua stack
 * depth is unchanged. They also check that script notes and save records show up in the fixture's
 * Log().
 */
#include <gtest/gtest.h>

#include "items/bonus_item.h"
#include "items/casual_item.h"
#include "items/panel_fixture.h"
#include "support/crush_text.h"

namespace {

using Strings = std::vector<std::string>;

// The whole text, source and line included.
template <class F>
std::string Thrown(F&& f) {
  try {
    f();
  } catch (const crush_exception& e) {
    return e.what();
  }
  return "<none>";
}

class BonusTest : public PanelTest {
 protected:
  BonusTest() {
    // bonus_on_event returns the global bonus_state, and bonus_take returns bonus_taken; tests
    // change both through Run. The take note records type(x) and type(y), so it shows whether the
    // coordinates reach the script as numbers.
    Run(R"(
      bonus_state = 2
      function bonus_on_event(name, sender, screen)
        note('ask|' .. name .. '|' .. sender .. '|' .. screen)
        return bonus_state
      end
      function bonus_take(screen, id, x, y, key, param)
        note('take|' .. screen .. '|' .. id .. '|' .. type(x) .. ' ' .. x .. '|' ..
             type(y) .. ' ' .. y .. '|' .. key .. '|' .. param)
        return bonus_taken
      end
    )");
  }
  // The extra text is spliced before the closing brace. The table is popped after loading.
  std::unique_ptr<BonusItem> MakeBonus(const std::string& extra = "") {
    auto bonus = std::make_unique<BonusItem>();
    PushTable("{ id = 'gem', sprite = 'pic', position = {100, 100}, on_event = 'bonus_on_event', "
              "handler = 'bonus_take', param = 'p1'" + extra + " }");
    bonus->LoadFromLuaTable(L, "loc_a");
    lua_pop(L, 1);
    return bonus;
  }
  // The event is addressed to loc_a, the location the bonus loads with.
  static Event Update() { return Event("UPDATE_BONUS_ITEMS_EVENT", "loc_a", 0); }
};

TEST_F(BonusTest, ScriptDecidesTheStateUntilTheBonusIsTaken) {
  auto bonus = MakeBonus();
  EXPECT_EQ(bonus->GetState(), BonusItem::kLoaded);
  const int top = lua_gettop(L);
  // A script answer of 2 shows the bonus, and the stack depth stays the same after the call.
  bonus->UpdateStateFromHandler(Update());
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(bonus->GetState(), BonusItem::kShown);
  engine.quads.clear();
  bonus->Render();
  EXPECT_EQ(PictureQuads().size(), 1u);

  // An answer of 0 hides the bonus: nothing is drawn, and a click never reaches bonus_take.
  Run("bonus_state = 0");
  bonus->UpdateStateFromHandler(Update());
  EXPECT_EQ(bonus->GetState(), 0);
  engine.quads.clear();
  bonus->Render();
  EXPECT_TRUE(PictureQuads().empty());
  // Hidden: a click calls no script.
  EXPECT_FALSE(bonus->OnClick(110, 110, 1));

  // The bonus is shown again. The Log() call discards that update's note, so the check below sees
  // only the take notes.
  Run("bonus_state = 2 bonus_taken = 0");
  bonus->UpdateStateFromHandler(Update());
  Log();
  // The handler returns 0, so the take is refused: OnClick returns false and no founded record is
  // written. The next click, with the handler returning 1, is taken. The log shows the third
  // OnClick argument 0 arriving as 0 and 7 arriving as 1, and x keeping its fraction 110.5.
  EXPECT_FALSE(bonus->OnClick(110.5f, 120, 0));
  Run("bonus_taken = 1");
  EXPECT_TRUE(bonus->OnClick(110.5f, 120, 7));
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(Log(), (Strings{"take|loc_a|gem|number 110.5|number 120|0|p1",
                            "take|loc_a|gem|number 110.5|number 120|1|p1",
                            "loc_a|founded_bonus|gem|"}));
  EXPECT_EQ(bonus->GetState(), BonusItem::kTaken);
  // The next update moves a taken bonus to kFinal. After that, update events no longer call the
  // script, which is why the log stays empty.
  bonus->Update(0.01f);
  EXPECT_EQ(bonus->GetState(), BonusItem::kFinal);
  bonus->UpdateStateFromHandler(Update());
  EXPECT_EQ(bonus->GetState(), BonusItem::kFinal);
  EXPECT_TRUE(Log().empty());
}

// A Lua error from on_event hides the bonus (state 0). The stack depth is unchanged, and the error
// text reaches engine.log.
TEST_F(BonusTest, FailingScriptHidesTheBonusAndKeepsTheStack) {
  auto bonus = MakeBonus();
  bonus->UpdateStateFromHandler(Update());
  ASSERT_EQ(bonus->GetState(), BonusItem::kShown);
  Run("function bonus_on_event() error('broken') end");
  const int top = lua_gettop(L);
  bonus->UpdateStateFromHandler(Update());
  EXPECT_EQ(bonus->GetState(), 0);
  EXPECT_EQ(lua_gettop(L), top);
  bool logged = false;
  for (const std::string& line : engine.log) logged |= line.find("broken") != std::string::npos;
  EXPECT_TRUE(logged);
}

// Errors here carry the source file and line, so Thrown is used instead of CrushText. on_event is
// checked before handler.
TEST_F(BonusTest, OnEventAndHandlerAreRequired) {
  BonusItem bonus;
  PushTable("{ id = 'gem', sprite = 'pic', handler = 'bonus_take' }");
  EXPECT_EQ(Thrown([&] { bonus.LoadFromLuaTable(L, "loc_a"); }),
            "src\\items\\bonus_item.cpp(85):no on_event for BonusItem: gem\n");
  lua_pop(L, 1);
  PushTable("{ id = 'gem', sprite = 'pic', on_event = 'bonus_on_event' }");
  EXPECT_EQ(Thrown([&] { bonus.LoadFromLuaTable(L, "loc_a"); }),
            "src\\items\\bonus_item.cpp(92):no handler for BonusItem: gem\n");
  lua_pop(L, 1);
}

class CasualTest : public PanelTest {
 protected:
  // An empty over-effect name leaves the over effect uninitialized. The click sound and the click
  // event are the same in every test.
  void LoadCommon(const std::string& over) {
    PushTable("{ on_over_effect = '" + over +
              "', click_effect = 'clack', click_event_name = 'CASUAL_CLICKED' }");
    CasualItem::LoadCommonData(L);
    lua_pop(L, 1);
  }
  std::unique_ptr<CasualItem> MakeCasual() {
    auto casual = std::make_unique<CasualItem>();
    PushTable("{ id = 'vase', sprite = 'pic', position = {200, 200} }");
    casual->LoadFromLuaTable(L, "loc_a");
    lua_pop(L, 1);
    return casual;
  }
  // The common data is class-wide, so it is reset after every test.
  ~CasualTest() override { CasualItem::ResetCommonData(); }
  // Particle quads are those not drawn with the test picture.
  std::size_t EffectQuads() const { return engine.quads.size() - PictureQuads().size(); }
};

TEST_F(CasualTest, OverEffectShowsOnlyUnderTheMouseWithoutADialog) {
  LoadCommon("glow_loop");
  auto casual = MakeCasual();
  ASSERT_TRUE(casual->GetOverEffect().IsInitialized());
  engine.SetMousePos(205, 205);
  // Twenty frames at 60 fps with the mouse over the vase give the over effect time to emit
  // particles.
  for (int i = 0; i < 20; ++i) casual->Update(1.0f / 60.0f);
  engine.quads.clear();
  casual->Render();
  EXPECT_TRUE(casual->IsMouseOver());
  EXPECT_EQ(PictureQuads().size(), 1u);
  EXPECT_GT(EffectQuads(), 0u);

  // A dialog freezes the hover and hides the effect.
  location->dialog = true;
  engine.SetMousePos(900, 700);
  casual->Update(1.0f / 60.0f);
  EXPECT_TRUE(casual->IsMouseOver());
  engine.quads.clear();
  casual->Render();
  EXPECT_EQ(EffectQuads(), 0u);

  location->dialog = false;
  // After the dialog closes, the first update picks up that the mouse has left.
  casual->Update(1.0f / 60.0f);
  EXPECT_FALSE(casual->IsMouseOver());
  engine.quads.clear();
  casual->Render();
  EXPECT_EQ(EffectQuads(), 0u);
}

// The click plays the sound and sends the event with the vase's id at once, then hides the vase.
// The save record is written only on the next update, which also moves the vase to kFound. After
// that the vase takes no further click.
TEST_F(CasualTest, ClickSoundsAnnouncesVanishesAndSavesOnTheNextUpdate) {
  LoadCommon("");
  auto casual = MakeCasual();
  EXPECT_FALSE(casual->GetOverEffect().IsInitialized());
  ASSERT_TRUE(casual->OnClick(205, 205, 1));
  EXPECT_EQ(casual->GetItemState(), CasualItem::kClicked);
  EXPECT_EQ(Sounds(), Strings{"clack"});
  EXPECT_EQ(events.events, Strings{"CASUAL_CLICKED vase"});
  EXPECT_TRUE(Log().empty());
  engine.quads.clear();
  casual->Render();
  EXPECT_TRUE(engine.quads.empty());
  casual->Update(0.01f);
  EXPECT_EQ(casual->GetItemState(), CasualItem::kFound);
  EXPECT_EQ(Log(), Strings{"loc_a|founded_casual_item|vase|"});
  EXPECT_FALSE(casual->OnClick(205, 205, 1));
}

TEST_F(CasualTest, ClickWithAnInventoryItemInHandOnlyReturnsIt) {
  LoadCommon("");
  InitInteractive();
  LoadInteractive(Entries({"key"}));
  auto key = InteractiveItem::FindById("key");
  key->SetState(InteractiveItem::kFounded);
  // Clicking the found key at its panel position picks it up. The sounds and events that pickup
  // produced are then cleared.
  ASSERT_TRUE(key->OnClick(860, 230, 1));
  Sounds();
  events.events.clear();
  auto casual = MakeCasual();
  // The click on the vase only sends the key flying back. The vase stays kShown, plays no sound
  // and sends no CASUAL event.
  EXPECT_FALSE(casual->OnClick(205, 205, 1));
  EXPECT_EQ(key->GetItemState(), InteractiveItem::kFlyingBack);
  EXPECT_EQ(Held(), "/");
  EXPECT_EQ(casual->GetItemState(), CasualItem::kShown);
  EXPECT_TRUE(Sounds().empty());
  for (const std::string& event : events.events) EXPECT_EQ(event.find("CASUAL"), std::string::npos);
}

}  // namespace
