/*
 * Runs a screen made of sub-games listed in its Lua table, with at most one of them current at a
 * time. The constructor reads the handler names and builds every sub-game. Script-facing calls
 * then pick a current index and make it appear, start, complete or reload, while OnFrame drives
 * UpdateSubGames. UpdateSubGames advances the current sub-game and fires the appeared, finished,
 * time-end and time-update handlers. Each of these is guarded by a reported flag so it runs once
 * per start. Every handler is a global Lua function called by name, and any of them may switch the
 * current sub-game or leave the screen mid-frame.
 */
#include "screens/minigame/mini_game_screen.h"

#include <climits>

#include "core/debug.h"
#include "core/program_services.h"
#include "float_to_int.h"
#include "items/coin_item.h"
#include "items/usable_item.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_support.h"
#include "lua/lua_table_readers.h"
#include "managers/cursor_manager.h"
#include "screens/minigame/mini_game_screen_file.h"
#include "screens/minigame/sub_game_bandits_fire.h"
#include "screens/minigame/sub_game_items_search.h"

MiniGameScreen::MiniGameScreen(HGE* engine, const std::string& scriptFile, const std::string& id)
    : AScreen(engine, scriptFile, id), m_current(0) {
  // The screen table is the global named by the screen id; keys it leaves out keep the default
  // names the members start with.
  lua_State* L = GetProgramServices().lua;
  {
    // The guard restores the Lua stack top when the block ends, removing the table pushed below.
    const LuaStackTopGuard guard(L);
    lua_getglobal(L, id.c_str());
    if (lua_istable(L, -1)) {
      m_onFinish = lua_get_string(L, "on_subgame_finish", m_onFinish);
      m_onStarted = lua_get_string(L, "on_subgame_started", m_onStarted);
      m_onTimeEnd = lua_get_string(L, "on_subgame_time_end", m_onTimeEnd);
      m_onTimeUpdate = lua_get_string(L, "on_sub_game_time_update", m_onTimeUpdate);
      m_onChange = lua_get_string(L, "on_subgame_change", m_onChange);
      m_onAppeared = lua_get_string(L, "on_subgame_appeared", m_onAppeared);
    }
  }
  // Reset before loading so that the first sub-game of this screen gets number 1, whatever earlier
  // screens used.
  SubGame::ResetCounter();
  LoadSubGames(L);
  SetType("minigame");
  // An index equal to the count means no sub-game is current, and GetCurrentSubGame returns null
  // until SetCurrentSubGameIndex picks one.
  m_current = m_subGames.size();
}

MiniGameScreen::~MiniGameScreen() = default;

void MiniGameScreen::LoadSubGames(lua_State* L) {
  // The guard removes everything pushed here, so the early returns below need no cleanup.
  const LuaStackTopGuard guard(L);
  lua_getglobal(L, GetId().c_str());
  if (!lua_istable(L, -1)) return;

  bool starData = false;
  bool fireData = false;
  bool usableData = false;
  // Each common block is loaded at most once per screen and before any sub-game is built, because
  // the fire sub-game's constructor captures the data then in force. The flags record which blocks
  // the table supplied.
  lua_getfield(L, -1, "star_common_data");
  if (lua_istable(L, -1)) {
    CoinItem::LoadCommonData(L);
    starData = true;
  }
  lua_pop(L, 1);
  lua_getfield(L, -1, "fire_common_data");
  if (lua_istable(L, -1)) {
    SubGameBanditsFire::LoadCommonData(L);
    fireData = true;
  }
  lua_pop(L, 1);
  lua_getfield(L, -1, "usable_items_common_data");
  if (lua_istable(L, -1)) {
    UsableItem::LoadCommonData(L);
    usableData = true;
  }
  lua_pop(L, 1);

  lua_getfield(L, -1, "sub_games");
  if (!lua_istable(L, -1)) return;
  // A missing or non-table sub_games leaves the screen with none; otherwise the entries are built
  // in array order, 1 to lua_objlen.
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    // Pushes element i; game->Load reads that table from the stack top, and the pop at the end of
    // the loop removes it.
    lua_push_table_element(L, i, kMiniGameScreenFile, __LINE__, "sub_games", " on screen with id: " + GetId());
    const std::string type = lua_get_string(L, "game_type", "");
    std::shared_ptr<SubGame> game;
    // A search part needs the usable-item data, and a fire part needs both the gallery and the
    // star data. Any other game_type, including an absent one read as empty, throws.
    if (type == "search") {
      if (!usableData)
        throw crush_exception(kMiniGameScreenFile, __LINE__, "Can't load 'usable_items_common_data' for items.");
      game = std::make_shared<SubGameItemsSearch>(this);
    } else if (type == "fire") {
      if (!fireData)
        throw crush_exception(kMiniGameScreenFile, __LINE__, "Can't load 'fire_common_data' for bandits.");
      if (!starData)
        throw crush_exception(kMiniGameScreenFile, __LINE__, "Can't load 'star_common_data' for bandits.");
      game = std::make_shared<SubGameBanditsFire>(this);
    } else {
      throw crush_exception(kMiniGameScreenFile, __LINE__,
                            "unknown type of minigame - '" + type + "' on screen: " + GetId() +
                                ".");
    }
    game->Load(L, GetId());
    m_subGames.push_back(game);
    lua_pop(L, 1);
  }
}

MiniGameScreen::SubGame* MiniGameScreen::GetCurrentSubGame() const {
  return m_current < m_subGames.size() ? m_subGames[m_current].get() : nullptr;
}

void MiniGameScreen::SetCurrentSubGameIndex(unsigned index) {
  // The index is checked first, so a bad index leaves the current sub-game and all flags
  // untouched.
  if (index >= m_subGames.size())
    throw crush_exception(kMiniGameScreenFile, __LINE__, "Incorrect subgame minigame index");
  // A newly picked sub-game must be started and report its appearance again.
  m_started = false;
  m_appearedReported = false;
  SubGame* old = GetCurrentSubGame();
  // With no previous sub-game, as on the first pick after construction, the change handler gets 0
  // and an empty name for the old one.
  const int oldNumber = old ? old->GetNumber() : 0;
  const std::string oldName = old ? old->GetName() : std::string();
  m_current = index;
  SubGame* game = GetCurrentSubGame();
  // Picking the same index again skips OnLeftCurrent but still resets the flags and calls the
  // change handler.
  if (old && old != game) old->OnLeftCurrent();
  CallHandler(m_onChange, game->GetNumber(), game->GetName(), oldNumber, oldName);
}

void MiniGameScreen::StartCurrentSubGame() {
  SubGame* game = GetCurrentSubGame();
  if (!game) return;
  m_started = true;
  // Clearing these lets the finish and time-end reports fire again for this run.
  m_finishReported = false;
  m_timeEndReported = false;
  game->Start();
  CallHandler(m_onStarted, game->GetNumber(), game->GetName());
  // The dt-0 update runs the reports at once, so a sub-game that is already finished or out of
  // time tells the script within this same call.
  UpdateSubGames(0.0f);
}

void MiniGameScreen::StartCurrentSubGameAppear() {
  SubGame* game = GetCurrentSubGame();
  if (!game) return;
  game->Appear();
  // -1 is below any time left, so the next ReportTime always calls the time-update handler.
  m_lastReportedTime = -1.0f;
}

void MiniGameScreen::CompleteCurrentSubGame() {
  SubGame* game = GetCurrentSubGame();
  // Does nothing before StartCurrentSubGame or after a 'complete' state value has cleared
  // m_started.
  if (game && m_started) game->Complete();
}

void MiniGameScreen::ReloadCurrentSubGame() {
  SubGame* game = GetCurrentSubGame();
  if (!game) return;
  // Unlike Start, a reload calls no started handler. It marks the sub-game started directly and
  // clears every report flag, so appeared, finished and time-end can all fire again.
  m_started = true;
  m_finishReported = false;
  m_timeEndReported = false;
  m_appearedReported = false;
  game->Reload();
}

void MiniGameScreen::SetStateValue(const std::string& key, float value) {
  SubGame* game = GetCurrentSubGame();
  if (!game) return;
  // 'complete' marks every report as done before completing, so the following frames call no
  // appeared, finished or time-end handler for this sub-game.
  if (key == "complete") {
    m_finishReported = true;
    m_appearedReported = true;
    m_timeEndReported = true;
    m_started = false;
    game->Complete();
  } else if (key == "timeleft") {
    // 'timeleft' is reported to the script first; the sub-game's own clock is set just below.
    ReportTime(value);
  }
  // The current sub-game is read again because the time-update handler may have switched it. Every
  // key, 'complete' and 'timeleft' included, is also passed on to it.
  if (SubGame* current = GetCurrentSubGame()) current->SetStateValue(key, value);
}

double MiniGameScreen::GetStateValue(const std::string& key) {
  SubGame* game = GetCurrentSubGame();
  return game ? game->GetStateValue(key) : 0.0;
}

bool MiniGameScreen::OnControlActivated(int id) {
  SubGame* game = GetCurrentSubGame();
  if (!game) return false;
  float x = 0.0f, y = 0.0f;
  // The sub-game gets the pointer position, not the control's; with no engine it gets (0, 0).
  if (HGE* engine = GetEngine()) engine->Input_GetMousePos(&x, &y);
  return game->OnEvent(id, x, y);
}

void MiniGameScreen::OnFrame(float dt) { UpdateSubGames(dt); }

void MiniGameScreen::UpdateSubGames(float dt) {
  SubGame* game = GetCurrentSubGame();
  if (!game) return;
  // A handler that leaves this screen (or deletes it) ends its frame.
  const LeaveCheck here(*this);
  // An open dialog pauses the sub-game: its clock stops and no appeared, finished or time-end
  // handler runs, though the time report below still does.
  const bool paused = IsAnyDialogOnScreen("");
  game->Update(dt, paused);
  if (here.Left()) return;
  // Handlers may pick another sub-game or start this one (a nested frame):
  // the current one is read again after each.
  if (!paused) {
    if (!m_appearedReported && game->IsAppeared()) {
      m_appearedReported = true;
      CallHandler(m_onAppeared, game->GetNumber(), game->GetName());
      if (here.Left()) return;
      game = GetCurrentSubGame();
    }
    if (game->IsAppeared()) {
      // A part finished before it started (its objects restored open) is
      // told once the script has started it, not before and then again.
      if (game->IsFinished() && !m_finishReported && m_started) {
        // Finishing takes priority, so in a frame where the sub-game is both finished and out of
        // time, only the finish is reported.
        m_finishReported = true;
        CallHandler(m_onFinish, game->GetNumber(), game->GetName());
      } else if (!game->HasTimeLeft() && !m_timeEndReported) {
        m_timeEndReported = true;
        CallHandler(m_onTimeEnd, game->GetNumber(), game->GetName());
      }
      if (here.Left()) return;
      game = GetCurrentSubGame();
    }
  }
  // Runs every frame, paused or not; ReportTime itself decides whether the script hears of it.
  ReportTime(game->GetTimeLeft());
}

void MiniGameScreen::ReportTime(float timeLeft) {
  SubGame* game = GetCurrentSubGame();
  if (!game) return;
  const bool hasTime = game->HasTimeLeft();
  // Skips when the time fell by at most one second since the last report, so the handler runs
  // about once a second. A rise in time, or a sub-game with no time left, always reports. E.g.
  // after a report at 10.0, 9.5 is skipped and 8.9 is reported.
  if (timeLeft <= m_lastReportedTime && m_lastReportedTime - timeLeft <= 1.0f && hasTime) return;
  int seconds = 0;
  if (hasTime) {
    // Rounded by the first two decimals only.
    const int hundredths = TruncateToInt(timeLeft * 100.0f);
    seconds = TruncateToInt(timeLeft);
    // E.g. 8.96 gives 896 hundredths with remainder 96, so 9 seconds; 8.449 gives remainder 44 and
    // stays at 8. With no time left the handler gets 0, and the INT_MAX check keeps the increment
    // from overflowing.
    if (hundredths % 100 >= 50 && seconds < INT_MAX) ++seconds;
  }
  m_lastReportedTime = timeLeft;
  CallHandler(m_onTimeUpdate, seconds);
}

bool MiniGameScreen::Load(float dt) {
  // Every sub-game loads its resources, not only the current one, before the screen's own.
  for (const std::shared_ptr<SubGame>& game : m_subGames) game->LoadResources(dt);
  return AScreen::Load(dt);
}

bool MiniGameScreen::FreeResources(float dt) {
  // The fire sub-game's LoadResources relies on this call to restore the cursor when the screen is
  // left.
  if (CursorManager* cursors = GetProgramServices().cursors) cursors->Hide(false, true);
  for (const std::shared_ptr<SubGame>& game : m_subGames) game->FreeResources(dt);
  return AScreen::FreeResources(dt);
}

void MiniGameScreen::RenderLayer(const std::string& layer) {
  // Only the current sub-game draws, for whatever layer the screen renders.
  if (SubGame* game = GetCurrentSubGame()) game->RenderLayer(layer);
}

void MiniGameScreen::RestoreFoundState() {
  // Restores every sub-game, current or not.
  for (const std::shared_ptr<SubGame>& game : m_subGames) game->RestoreState();
}

void MiniGameScreen::CanUserClickAnyItem(IObject*, const std::string&, const std::string&) {}

bool MiniGameScreen::PushHandler(lua_State* L, const std::string& name) {
  // An empty name, or a global that is not a function, pushes nothing and returns false, so the
  // caller skips the call.
  if (!L || name.empty()) return false;
  lua_getglobal(L, name.c_str());
  if (lua_isfunction(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

void MiniGameScreen::RunHandler(lua_State* L, const std::string& name, int arguments) {
  // The function and its arguments must already be on the stack. On an error the failure is raised
  // through lua_throw_call_error with the handler's name.
  if (lua_pcall(L, arguments, 0, 0) != 0) lua_throw_call_error(L, kMiniGameScreenFile, __LINE__, name);
}

void MiniGameScreen::CallHandler(const std::string& name, int number, const std::string& text) {
  lua_State* L = GetProgramServices().lua;
  if (!PushHandler(L, name)) return;
  // Handlers get the sub-game's number and name, e.g. (2, 'fire').
  lua_pushinteger(L, number);
  lua_pushlstring(L, text.data(), text.size());
  RunHandler(L, name, 2);
}

void MiniGameScreen::CallHandler(const std::string& name, int number, const std::string& text,
                                 int oldNumber, const std::string& oldText) {
  lua_State* L = GetProgramServices().lua;
  if (!PushHandler(L, name)) return;
  lua_pushinteger(L, number);
  lua_pushlstring(L, text.data(), text.size());
  // The change handler gets the new sub-game first, then the old one.
  lua_pushinteger(L, oldNumber);
  lua_pushlstring(L, oldText.data(), oldText.size());
  RunHandler(L, name, 4);
}

void MiniGameScreen::CallHandler(const std::string& name, int seconds) {
  lua_State* L = GetProgramServices().lua;
  if (!PushHandler(L, name)) return;
  // Whole seconds only, as ReportTime rounded them.
  lua_pushinteger(L, seconds);
  RunHandler(L, name, 1);
}

// ---- the sub-game base ----

int MiniGameScreen::SubGame::s_counter = 1;

MiniGameScreen::SubGame::SubGame(MiniGameScreen* owner, const std::string& name)
    : m_number(s_counter++), m_owner(owner), m_name(name) {}

MiniGameScreen::SubGame::~SubGame() = default;

void MiniGameScreen::SubGame::Load(lua_State* L, const std::string&) {
  // A missing round_time gives 0, so HasTimeLeft is false from the start and the time-end handler
  // can fire as soon as the sub-game appears.
  m_roundTime = lua_get_number_field(L, "round_time", 0.0f);
  m_timeLeft = m_roundTime;
}

void MiniGameScreen::SubGame::Update(float dt, bool paused) {
  if (paused || !IsAppeared()) return;
  if (!IsFinished() && HasTimeLeft()) m_timeLeft -= dt;
  // The clamp keeps a large dt from leaving the clock negative; e.g. 0.3 left minus a dt of 0.5
  // gives 0.
  if (m_timeLeft < 0.0f) m_timeLeft = 0.0f;
}

// Appearing and starting both clear the finished flag but leave the clock alone; only Reload
// refills it from round_time.
void MiniGameScreen::SubGame::Appear() { m_finished = false; }

void MiniGameScreen::SubGame::Start() { m_finished = false; }

void MiniGameScreen::SubGame::Reload() {
  m_timeLeft = m_roundTime;
  m_finished = false;
}

bool MiniGameScreen::SubGame::IsFinished() { return m_finished; }

void MiniGameScreen::SubGame::SetStateValue(const std::string& key, float value) {
  // Only 'timeleft' is stored; other keys are ignored here.
  if (key == "timeleft") m_timeLeft = value;
}

float MiniGameScreen::SubGame::GetStateValue(const std::string& key) {
  // Unknown keys read as 0.
  return key == "timeleft" ? m_timeLeft : 0.0f;
}
