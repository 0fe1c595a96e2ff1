// A mini-game screen on the panel fixture: the evidence panel, the script
// table "hge", handlers that note every report in `reports`, and the screen
// table written to a scratch file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "items/bandit.h"
#include "items/panel_fixture.h"
#include "items/usable_item.h"
#include "screens/minigame/bandit_control.h"
#include "screens/minigame/mini_game_screen.h"
#include "screens/minigame/sub_game_bandits_fire.h"
#include "screens/minigame/sub_game_items_search.h"
#include "script/lua_hge_table.h"
#include "support/lua_list.h"

inline const char* const kHandlerKeys =
    "on_subgame_change = 'MgChange', on_subgame_appeared = 'MgAppeared', "
    "on_subgame_started = 'MgStarted', on_subgame_finish = 'MgFinish', "
    "on_subgame_time_end = 'MgTimeEnd', on_sub_game_time_update = 'MgTime', ";

// The class tables; the gun holds `pistols` shots.
inline std::string CommonTables(int pistols = 2, const std::string& fireExtra = "") {
  return "usable_items_common_data = { }, "
         "star_common_data = { particle_system = 'glow_loop', destenation_position = { {980, 40} }, "
         "  coin_fly_animation = 'anim', fire_event_on_coin_finish_move = 'STAR_LANDED' }, "
         "fire_common_data = { gun_load_anim = 'anim', gun_shoot_anim = 'anim', "
         "  gun_recharge_anim = 'anim', on_gun_update_pistols_count = 'MgPistols', "
         "  on_bandit_kill = 'MgKill', on_citizen_kill = 'MgCitizen', gun_pistols_count = " +
         std::to_string(pistols) + fireExtra + " }, ";
}

// One search sub-game: the safe at (100, 100) opened with the panel entry "note".
inline const char* const kSearchEntry =
    "{ game_type = 'search', round_time = 10, usable_items = { { id = 'safe', "
    "  interact_on_id = 'note', position = {100, 100}, layer = 1, front_anim = 'anim', "
    "  highlight = 'pic' } } }";

// Two bandits and a citizen, a gun over the whole field.
inline const char* const kFireEntry =
    "{ game_type = 'fire', round_time = 30, appere_time = 0.5, show_star = true, "
    "  gun_rect = {0, 0, 1024, 660}, bandits = { "
    "  { id = 'b1', sprite = 'pic', position = {100, 100}, highlight = 'pic' }, "
    "  { id = 'b2', sprite = 'pic', position = {300, 100}, highlight = 'pic' }, "
    "  { id = 'c1', sprite = 'pic', position = {500, 100}, highlight = 'pic', "
    "    is_citizen = true } } }";

class MiniGameTest : public PanelTest {
 protected:
  MiniGameTest() {
    // Opening animations and gun animations end on their last frame.
    animation->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP);
    luaL_register(L, "hge", hge_registration_table());
    lua_pop(L, 1);
    Run(R"(
      reports = {}
      local function report(...)
        local parts = {}
        for i = 1, select('#', ...) do parts[#parts + 1] = tostring(select(i, ...)) end
        reports[#reports + 1] = table.concat(parts, "|")
      end
      function MgChange(...) report("change", ...) end
      function MgAppeared(...) report("appeared", ...) end
      function MgStarted(...) report("started", ...) end
      function MgFinish(...) report("finish", ...) end
      function MgTimeEnd(...) report("time_end", ...) end
      function MgTime(...) report("time", ...) end
      function MgPistols(...) report("pistols", ...) end
      function MgKill(...) report("kill", ...) end
      function MgCitizen(...) report("citizen", ...) end
    )");
    InitEvidence();
  }
  ~MiniGameTest() override {
    AGameWindow::ClearScreenState();
    screen.reset();
    MiniGameScreen::SubGameBanditsFire::ResetCommonData();
    Bandit::ResetCommonData();
    UsableItem::ResetCommonData();
  }

  // Builds the screen "mg" from the table body and makes it current.
  MiniGameScreen& Build(const std::string& body) {
    const std::string path = folder.Write("mg.lua", "mg = { " + body + " }\n");
    screen = std::make_shared<MiniGameScreen>(&engine, path, "mg");
    AGameWindow::SetCurrentScreen(screen);
    return *screen;
  }
  MiniGameScreen& BuildWith(const std::string& entries, int pistols = 2) {
    return Build(std::string(kHandlerKeys) + CommonTables(pistols) + "sub_games = { " + entries +
                 " }");
  }

  // The reports since the last call.
  std::vector<std::string> Reports() { return TakeLuaStrings(L, "reports"); }

  // A visible dialog on the screen while `open`.
  void SetDialog(bool open) {
    if (!dialog) {
      dialog = new AControl("dlg", 0, 0.0f, 0.0f, 10.0f, 10.0f, "dialog");
      screen->GetGui()->AddCtrl(dialog);
      screen->GetEmbeddedMember().insert(dialog);
    }
    dialog->SetVisibleFlag(open);
    if (open)
      screen->OnDialogOpened();
    else
      screen->OnDialogClosed();
  }

  void Frame(float dt) {
    screen->OnFrame(dt);
    engine.AdvanceFrame(dt);
  }

  std::shared_ptr<MiniGameScreen> screen;
  AControl* dialog = nullptr;
};
