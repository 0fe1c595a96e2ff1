// The shooting gallery: pop-up sequencing with scripted random numbers, the
// streak's time ranges, the gun's states, pistols and the cursor.
#include <gtest/gtest.h>

#include <algorithm>

#include "minigame/mini_game_fixture.h"
#include "screens/location/location_screen.h"

namespace {

using Fire = MiniGameScreen::SubGameBanditsFire;
using Lines = std::vector<std::string>;

class BanditsFireTest : public MiniGameTest {
 protected:
  // Appeared, with no target out yet.
  Fire& Start(int pistols = 2) {
    BuildWith(kFireEntry, pistols);
    screen->Load(0.0f);
    screen->SetCurrentSubGameIndex(0);
    screen->StartCurrentSubGameAppear();
    screen->StartCurrentSubGame();
    Frame(0.6f);  // the appearance runs out
    Reports();
    return static_cast<Fire&>(*screen->GetCurrentSubGame());
  }
  static std::string Active(const Fire& fire) {
    std::string ids;
    for (const auto& bandit : fire.GetBandits())
      if (bandit->GetItemState() != Bandit::kIdle) ids += bandit->GetId() + " ";
    return ids;
  }
  static void RestAll(const Fire& fire) {
    for (const auto& bandit : fire.GetBandits()) bandit->SetState(Bandit::kIdle);
  }
  // One pop-up frame: the wait and visible draws, the chance, then the picks.
  void PopUp(float chance, const std::vector<int>& picks) {
    engine.QueueRandomFloats({4000.0f, 2000.0f, chance});
    engine.QueueRandomInts(picks);
    Frame(0.01f);
  }
  void Settle(int frames) {
    for (int i = 0; i < frames; ++i) Frame(0.1f);
  }
  // The target shown for good and shot at (x, y): the gun aims, fires and
  // the shot is resolved.
  void ShootShown(Bandit& target, float x, float y) {
    target.SetVisibleTime(100.0f);
    target.SetState(Bandit::kVisible);
    engine.SetMousePos(x, y);
    Frame(0.1f);
    ASSERT_TRUE(screen->OnControlActivated(10));
    Frame(0.1f);
  }
};

TEST_F(BanditsFireTest, TheFirstPopUpIsLoneAndPairsNeverFollowEachOther) {
  Fire& fire = Start();
  const float pair = 1.0f - 0.55f;
  PopUp(0.0f, {0});
  EXPECT_EQ(Active(fire), "b1 ") << "the first is always lone";
  EXPECT_EQ(fire.GetLastPicked(), 0);
  EXPECT_FLOAT_EQ(fire.GetBandits()[0]->GetWaitTime(), 4.0f);
  EXPECT_FLOAT_EQ(fire.GetBandits()[0]->GetVisibleTime(), 2.0f);
  EXPECT_FLOAT_EQ(fire.GetBandits()[0]->GetAppearTime(), 0.5f);

  RestAll(fire);
  // b1 again is refused (last picked), a bandit as the partner is refused.
  PopUp(pair, {0, 1, 0, 1, 2});
  EXPECT_EQ(Active(fire), "b2 c1 ") << "exactly 1 - probability gives a pair";
  EXPECT_FLOAT_EQ(fire.GetBandits()[2]->GetWaitTime(), 4.0f) << "one draw for both";
  EXPECT_FLOAT_EQ(fire.GetBandits()[2]->GetVisibleTime(), 2.0f);

  RestAll(fire);
  PopUp(0.0f, {0});
  EXPECT_EQ(Active(fire), "b1 ") << "no two pairs in a row";
  RestAll(fire);
  PopUp(0.9f, {1});
  EXPECT_EQ(Active(fire), "b2 ");
  RestAll(fire);
  PopUp(0.1f, {0, 2});
  EXPECT_EQ(Active(fire), "b1 c1 ");

  // A table with nothing that fits still yields an index.
  engine.QueueRandomInts(std::vector<int>(1001, 0));
  engine.QueueRandomInts({0});
  EXPECT_EQ(fire.PickBandit(0, false), 0);
}

TEST_F(BanditsFireTest, TheStreakMovesTheRangesTowardTheMaxOnes) {
  const std::string ranges =
      ", wait_time_min = {1000, 2000}, wait_time_max = {3000, 6000}, "
      "visible_time_min = {100, 200}, visible_time_max = {300, 400}, kills_to_max = ";
  const struct {
    int killsToMax;
    int streak;
    hgeVector wait;
    hgeVector visible;
  } cases[] = {
      {4, 0, {1000, 2000}, {100, 200}}, {4, 2, {2000, 4000}, {200, 300}},
      {4, 4, {3000, 6000}, {300, 400}}, {4, 9, {3000, 6000}, {300, 400}},
      {0, 0, {3000, 6000}, {300, 400}},  // never divides
  };
  for (const auto& c : cases) {
    Build(CommonTables(2, ranges + std::to_string(c.killsToMax)) + "sub_games = { " +
          kFireEntry + " }");
    screen->SetCurrentSubGameIndex(0);
    const Fire& fire = static_cast<const Fire&>(*screen->GetCurrentSubGame());
    hgeVector wait, visible;
    fire.TimeRanges(c.streak, &wait, &visible);
    EXPECT_FLOAT_EQ(wait.x, c.wait.x) << c.killsToMax << " " << c.streak;
    EXPECT_FLOAT_EQ(wait.y, c.wait.y) << c.killsToMax << " " << c.streak;
    EXPECT_FLOAT_EQ(visible.x, c.visible.x) << c.killsToMax << " " << c.streak;
    EXPECT_FLOAT_EQ(visible.y, c.visible.y) << c.killsToMax << " " << c.streak;
  }
}

TEST_F(BanditsFireTest, WithOnePistolEveryShotIsFollowedByTheRecharge) {
  Fire& fire = Start(1);
  Bandit& b1 = *fire.GetBandits()[0];
  b1.SetVisibleTime(100.0f);
  b1.SetState(Bandit::kVisible);
  engine.SetMousePos(110.0f, 110.0f);
  Frame(0.1f);
  EXPECT_EQ(fire.GetGunState(), Fire::kAiming);
  EXPECT_TRUE(fire.IsCursorHidden());
  EXPECT_TRUE(cursors->IsHidden());

  EXPECT_TRUE(screen->OnControlActivated(10));
  EXPECT_EQ(fire.GetGunState(), Fire::kShot);
  Frame(0.1f);
  EXPECT_EQ(Reports(), (Lines{"kill|b1|110|110", "pistols|0"}));
  EXPECT_EQ(fire.GetKillStreak(), 1);
  EXPECT_EQ(fire.GetStars().size(), 1u);
  EXPECT_EQ(fire.GetGunState(), Fire::kShooting);
  Frame(0.1f);  // the shot's last frame
  EXPECT_EQ(fire.GetGunState(), Fire::kRecharging);
  EXPECT_TRUE(screen->OnControlActivated(10)) << "taken, but no shot";
  EXPECT_EQ(fire.GetGunState(), Fire::kRecharging);
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(fire.GetGunState(), Fire::kReady);
  EXPECT_EQ(fire.GetPistols(), 1);
  EXPECT_EQ(Reports(), Lines{"pistols|1"});

  // A miss costs the pistol and the streak.
  engine.SetMousePos(900.0f, 500.0f);
  Frame(0.1f);
  EXPECT_TRUE(screen->OnControlActivated(10));
  Frame(0.1f);
  EXPECT_EQ(fire.GetKillStreak(), 0);
  EXPECT_EQ(fire.GetPistols(), 0);
  EXPECT_EQ(Reports(), Lines{"pistols|0"});

  // Outside the gun's rectangle the click is not the sub-game's.
  engine.SetMousePos(500.0f, 700.0f);
  Frame(0.1f);
  EXPECT_FALSE(screen->OnControlActivated(10));
  EXPECT_FALSE(fire.IsCursorHidden());
  EXPECT_FALSE(cursors->IsHidden());
}

TEST_F(BanditsFireTest, ACitizenHitResetsTheStreakAndIsReported) {
  Fire& fire = Start();
  Bandit& c1 = *fire.GetBandits()[2];
  c1.SetVisibleTime(100.0f);
  c1.SetState(Bandit::kVisible);
  engine.SetMousePos(510.0f, 110.0f);
  Frame(0.1f);
  screen->OnControlActivated(10);
  Frame(0.1f);
  EXPECT_EQ(Reports(), (Lines{"citizen|c1|510|110", "pistols|1"}));
  EXPECT_EQ(fire.GetKillStreak(), 0);
  EXPECT_TRUE(fire.GetStars().empty());
}

TEST_F(BanditsFireTest, TheHiddenCursorComesBackWhenTheSubGameIsLeftOrReloaded) {
  BuildWith(std::string(kFireEntry) + ", " + kSearchEntry);
  screen->Load(0.0f);
  screen->SetCurrentSubGameIndex(0);
  auto& fire = static_cast<Fire&>(*screen->GetCurrentSubGame());
  screen->StartCurrentSubGameAppear();
  engine.SetMousePos(900.0f, 500.0f);
  Frame(0.6f);
  Frame(0.1f);
  ASSERT_TRUE(cursors->IsHidden());
  screen->SetCurrentSubGameIndex(1);
  EXPECT_FALSE(fire.IsCursorHidden());
  EXPECT_FALSE(cursors->IsHidden());

  // A dialog hides the targets and the gun.
  screen->SetCurrentSubGameIndex(0);
  Frame(0.1f);
  ASSERT_TRUE(fire.IsMouseInGunRect());
  SetDialog(true);
  Frame(0.1f);
  EXPECT_FALSE(fire.IsMouseInGunRect());
  EXPECT_EQ(Active(fire), "");
  EXPECT_FALSE(screen->OnControlActivated(10));

  screen->FreeResources(0.0f);
  screen->Load(0.0f);
  EXPECT_FALSE(fire.IsCursorHidden());
  EXPECT_EQ(fire.GetControls().size(), 3u);
  EXPECT_EQ(screen->FindControlId("b1_bandit_control"), fire.GetControls()[0]->id);
}

TEST_F(BanditsFireTest, TheBanditControlMovesAndScalesItsBandit) {
  Fire& fire = Start();
  MiniGameScreen::BanditControl& control = *fire.GetControls()[0];
  Bandit& b1 = *fire.GetBandits()[0];
  EXPECT_FALSE(control.bVisible);
  EXPECT_FLOAT_EQ(control.rect.x2 - control.rect.x1, 64.0f);
  control.MoveBy(10.0f, 5.0f);
  EXPECT_FLOAT_EQ(b1.GetPosition().x, 110.0f);
  EXPECT_FLOAT_EQ(b1.GetPosition().y, 105.0f);
  control.SetBounds(
      hgeRect(control.rect.x1, control.rect.y1, control.rect.x1 + 128.0f, control.rect.y2));
  control.FitToSize(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(b1.GetScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(control.rect.y2 - control.rect.y1, 64.0f);
  control.FitToSize(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(b1.GetScaleX(), 2.0f);
  b1.SetScale(1e30f);
  EXPECT_NE(control.Dump().find("scale: 1000000"), std::string::npos);
}

// What a gallery's tables leave out is the program's start value: not what an
// earlier gallery's table gave, nor the bandit settings of the location loaded
// before it (the gallery has no bandit table of its own).
TEST_F(BanditsFireTest, WhatTheTablesLeaveOutTakesTheStartValues) {
  PushTable("{ gun_load_anim = 'anim', gun_shoot_anim = 'anim', appear_time = 50, "
            "wait_time = {10, 20}, particle_system = 'spark', miss_effect = 'boom' }");
  Bandit::LoadCommonData(L);  // as a location's load does
  lua_pop(L, 1);
  Build(std::string(kHandlerKeys) +
        CommonTables(3, ", probability = 0.9, kills_to_max = 3, wait_time_min = {10, 20}, "
                        "visible_time_max = {30, 40}") +
        "sub_games = { " + kFireEntry + " }");
  screen->SetCurrentSubGameIndex(0);
  EXPECT_FLOAT_EQ(static_cast<const Fire&>(*screen->GetCurrentSubGame()).Common().probability,
                  0.9f);

  Build(std::string(kHandlerKeys) +
        "star_common_data = { particle_system = 'glow_loop', destenation_position = { {980, 40} }, "
        "  coin_fly_animation = 'anim', fire_event_on_coin_finish_move = 'STAR_LANDED' }, "
        "fire_common_data = { gun_load_anim = 'anim', gun_shoot_anim = 'anim', "
        "  gun_recharge_anim = 'anim' }, "
        "sub_games = { " + std::string(kFireEntry) + " }");
  screen->Load(0.0f);
  screen->SetCurrentSubGameIndex(0);
  screen->StartCurrentSubGameAppear();
  screen->StartCurrentSubGame();
  Frame(0.6f);
  Reports();
  Fire& fire = static_cast<Fire&>(*screen->GetCurrentSubGame());
  const Fire::CommonData& gallery = fire.Common();
  EXPECT_FLOAT_EQ(gallery.probability, 0.55f);
  EXPECT_EQ(gallery.killsToMax, 10);
  EXPECT_EQ(gallery.pistolsCount, 6);
  EXPECT_EQ(fire.GetPistols(), 6);
  hgeVector wait, visible;
  fire.TimeRanges(0, &wait, &visible);
  EXPECT_EQ(wait, hgeVector(3000.0f, 5000.0f));
  fire.TimeRanges(10, &wait, &visible);
  EXPECT_EQ(visible, hgeVector(1500.0f, 2500.0f));

  const Bandit::CommonData& bandits = fire.GetBandits()[0]->Common();
  EXPECT_EQ(bandits.appearTime, 500.0f);
  EXPECT_EQ(bandits.waitTime, hgeVector(3000.0f, 5000.0f));
  EXPECT_EQ(bandits.particleSystem, "");
  EXPECT_EQ(bandits.missEffect, "");
  PopUp(0.0f, {0});
  EXPECT_FLOAT_EQ(fire.GetBandits()[0]->GetAppearTime(), 0.5f);

  // No handlers in this table: a kill reports nothing.
  ShootShown(*fire.GetBandits()[0], 110.0f, 110.0f);
  EXPECT_EQ(fire.GetKillStreak(), 1);
  for (const std::string& report : Reports())
    EXPECT_TRUE(report.rfind("kill", 0) != 0 && report.rfind("pistols", 0) != 0) << report;
}

// The gallery's reward stars are coins with the screen's star settings: a
// location built after the mini-game (its coins' settings then in force)
// changes neither where a star flies nor what it tells on landing.
TEST_F(BanditsFireTest, StarsLandWhereTheStarDataSaysAfterALocationLoad) {
  Fire& fire = Start();
  Run("g_user_data.game_mode = 'normal'");
  const std::string script = folder.Write(
      "loc.lua",
      "loc = { coin_common_data = { particle_system = 'glow_loop', "
      "destenation_position = { {128, 692} }, coin_fly_animation = 'anim', "
      "fire_event_on_coin_finish_move = 'COIN_LANDED', fire_event_on_coin_clicked = 'COIN' }, "
      "coins = { { id = 'coin', sprite = 'pic', enable = true, position = {100, 100} } } }\n");
  const auto location = std::make_shared<LocationScreen>(&engine, script, "loc");
  player->AddListener("STAR_LANDED", &events);

  ShootShown(*fire.GetBandits()[0], 110.0f, 110.0f);
  ASSERT_EQ(fire.GetStars().size(), 1u);
  const CoinItem& star = *fire.GetStars()[0];
  EXPECT_EQ(star.GetDestination(), hgeVector(980.0f, 40.0f));
  events.events.clear();
  for (int i = 0; i < 100 && star.GetCoinState() == SlotItem::kFlying; ++i) Frame(0.1f);
  EXPECT_EQ(events.events, Lines{"STAR_LANDED empty entity"});
}

}  // namespace

// A star's landing reaches the scripts, which may start the part again and
// so drop every star while the stars are being updated: the other star in
// flight is not updated after it, and the part goes on.
TEST_F(BanditsFireTest, AStarWhoseLandingStartsThePartAgainDropsTheOthers) {
  Fire& fire = Start();
  Run(R"(
    landed = 0
    function StarLanded()
      landed = landed + 1
      hge.reload_mini_game_part()
    end
    hge.add_event_listener('STAR_LANDED', 'StarLanded')
  )");
  // The first star has the shorter way: it lands first.
  for (const char* id : {"b2", "b1"}) {
    SCOPED_TRACE(id);
    Bandit& bandit = **std::find_if(fire.GetBandits().begin(), fire.GetBandits().end(),
                                    [id](const auto& b) { return b->GetId() == id; });
    bandit.SetVisibleTime(100.0f);
    bandit.SetState(Bandit::kVisible);
    engine.SetMousePos(bandit.GetPosition().x + 10.0f, bandit.GetPosition().y + 10.0f);
    Frame(0.1f);
    ASSERT_EQ(fire.GetGunState(), Fire::kAiming);
    EXPECT_TRUE(screen->OnControlActivated(10));
    Frame(0.1f);  // the kill, and its star
    Frame(0.1f);  // the shot's last frame
  }
  ASSERT_EQ(fire.GetStars().size(), 2u);
  for (int frame = 0; frame < 100 && !fire.GetStars().empty(); ++frame) Frame(0.1f);
  EXPECT_TRUE(fire.GetStars().empty());
  lua_getglobal(L, "landed");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);
  Settle(5);
  Run("hge.remove_event_listener('STAR_LANDED', 'StarLanded')");
}
