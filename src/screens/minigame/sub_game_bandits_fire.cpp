/*
 * Runs the shooting-gallery sub-game: targets pop up at random, the player shoots them with a gun
 * drawn at the pointer inside a gun area, and hits are reported to Lua callbacks. Gallery-wide
 * settings such as animations, timings, effects and callbacks are loaded once per screen by
 * LoadCommonData and captured by each sub-game at construction. Load builds one Bandit and one
 * hidden BanditControl per entry of the sub-game table. Each Update counts down the appear delay,
 * updates animations and stars, shows or hides the cursor, pops up targets when none is active,
 * and then steps the gun. OnEvent records a shot, StepGun resolves it, lets the shot animation
 * finish and recharges once the pistols run out.
 */
#include "screens/minigame/sub_game_bandits_fire.h"

#include <algorithm>
#include <utility>

#include "core/debug.h"
#include "core/list_walk.h"
#include "core/program_services.h"
#include "float_to_int.h"
#include "hge_engine_ref.h"
#include "items/class_settings.h"
#include "items/item_signals.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "managers/cursor_manager.h"
#include "screens/minigame/bandit_control.h"
#include "screens/minigame/mini_game_screen_file.h"

namespace {
// Draws after which PickBandit stops checking.
const int kMaxRejections = 1001;

// One settings holder shared by every gallery sub-game; as a function-local static it is built on
// first use.
ClassSettings<MiniGameScreen::SubGameBanditsFire::CommonData>& GallerySettings() {
  static ClassSettings<MiniGameScreen::SubGameBanditsFire::CommonData> settings;
  return settings;
}

// Throws when the animation resource is missing. Otherwise it makes a new copy, so each load's
// data holds its own playable instance rather than the looked-up shared one.
std::shared_ptr<hgeAnimation> CopyAnimation(lua_State* L, const char* key) {
  const std::shared_ptr<hgeAnimation> shared = lua_get_anim(L, key);
  if (!shared)
    throw crush_exception(kMiniGameScreenFileSlashed, __LINE__,
                          lua_resource_missing_text(std::string("Can't load '") + key +
                                                    "' for Bandits. Look at fire_common_data."));
  return std::make_shared<hgeAnimation>(*shared);
}

// f 0 gives from and f 1 gives to; e.g. from (500, 1000) and to (200, 400) with f 0.4 give (380,
// 760).
hgeVector Lerp(const hgeVector& from, const hgeVector& to, float f) {
  return hgeVector(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
}

bool AtLastFrame(const hgeAnimation* animation) {
  // True only on the final frame; a null animation never counts as finished, so a gun state
  // waiting on it stays put.
  return animation && animation->GetFrame() == animation->GetFrames() - 1;
}

void Play(hgeAnimation* animation) {
  if (animation) animation->Play();
}
}  // namespace

// Both common data blocks are captured here, so the gallery and star data must be in force before
// construction; LoadSubGames checks both.
MiniGameScreen::SubGameBanditsFire::SubGameBanditsFire(MiniGameScreen* owner)
    : SubGame(owner, "fire"),
      m_common(GetCommonData()),
      m_starData(CoinItem::GetCommonData()) {}

MiniGameScreen::SubGameBanditsFire::~SubGameBanditsFire() = default;

void MiniGameScreen::SubGameBanditsFire::LoadCommonData(lua_State* L) {
  const LuaStackTopGuard guard(L);
  // Over the program start values: a key left out takes its start value, not
  // the one an earlier mini-game's table gave.
  CommonData data = GallerySettings().Start();
  // The three animations are read first, so a missing one throws before anything is put in force
  // and the earlier settings stay intact.
  std::shared_ptr<hgeAnimation> load = CopyAnimation(L, "gun_load_anim");
  std::shared_ptr<hgeAnimation> shoot = CopyAnimation(L, "gun_shoot_anim");
  std::shared_ptr<hgeAnimation> recharge = CopyAnimation(L, "gun_recharge_anim");
  data.onPistols.LoadFromLua(L, "on_gun_update_pistols_count", false, "fire_common_data");
  data.onBanditKill.LoadFromLua(L, "on_bandit_kill", false, "fire_common_data");
  data.onCitizenKill.LoadFromLua(L, "on_citizen_kill", false, "fire_common_data");
  // Numeric keys fall back to the start values in data, while the effect names, particle names and
  // offsets fall back to empty strings and zero.
  data.pistolsCount = lua_get_int_field(L, "gun_pistols_count", data.pistolsCount);
  data.loadAnim = std::move(load);
  data.shootAnim = std::move(shoot);
  data.rechargeAnim = std::move(recharge);
  data.probability = lua_get_number_field(L, "probability", data.probability);
  data.shootEffect = lua_get_string(L, "gun_shoot_effect", "");
  data.loadEffect = lua_get_string(L, "gun_load_effect", "");
  // The appear effect is not kept in this data; it is handed to Bandit after the settings are put
  // in force.
  const std::string appearEffect = lua_get_string(L, "appear_effect", "");
  data.reloadEffect = lua_get_string(L, "gun_reload_effect", "");
  data.banditKillEffect = lua_get_string(L, "bandit_kill_effect", "");
  data.citizenKillEffect = lua_get_string(L, "citizen_kill_effect", "");
  data.waitTimeMin = lua_get_vector(L, "wait_time_min", data.waitTimeMin);
  data.visibleTimeMin = lua_get_vector(L, "visible_time_min", data.visibleTimeMin);
  data.waitTimeMax = lua_get_vector(L, "wait_time_max", data.waitTimeMax);
  data.visibleTimeMax = lua_get_vector(L, "visible_time_max", data.visibleTimeMax);
  data.killsToMax = lua_get_int_field(L, "kills_to_max", data.killsToMax);
  data.particleSystem = lua_get_string(L, "particle_system", "");
  data.fieldOffset = lua_get_vector(L, "field_offset", hgeVector(0.0f, 0.0f));
  data.rechargeOffset = lua_get_vector(L, "gun_recharge_offset", hgeVector(0.0f, 0.0f));
  data.hintParticle = lua_get_string(L, "hint_particle", "");
  data.hintOffset = lua_get_number_field(L, "hint_offset", 0.0f);
  // Put in force only once complete; sub-games built after this capture the new data.
  GallerySettings().PutInForce(std::move(data));
  Bandit::PutAppearEffectInForce(appearEffect);
}

std::shared_ptr<const MiniGameScreen::SubGameBanditsFire::CommonData>
MiniGameScreen::SubGameBanditsFire::GetCommonData() {
  return GallerySettings().InForce();
}

void MiniGameScreen::SubGameBanditsFire::ResetCommonData() { GallerySettings().Reset(); }

void MiniGameScreen::SubGameBanditsFire::Load(lua_State* L, const std::string& screenId) {
  // The base reads round_time from the sub-game table on top of the stack before 'bandits' is
  // pushed above it.
  SubGame::Load(L, screenId);
  const LuaStackTopGuard guard(L);
  lua_getfield(L, -1, "bandits");
  if (!lua_istable(L, -1)) return;
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    lua_push_table_element(L, i, kMiniGameScreenFileSlashed, __LINE__, "bandits",
                           " of sub-game " + std::to_string(GetNumber()) + " on screen with id: " +
                               screenId);
    auto bandit = std::make_shared<Bandit>(false, false);
    bandit->LoadFromLuaTable(L, screenId);
    bandit->SetReleaseMark(GetOwner()->GetReleaseMark());
    lua_pop(L, 1);
    // Table positions are relative to the field; e.g. (100, 50) with a field_offset of (20, 30)
    // lands at (120, 80).
    const hgeVector at = bandit->GetPosition() + m_common->fieldOffset;
    bandit->SetPosition(at.x, at.y);
    m_bandits.push_back(bandit);

    auto* control =
        new BanditControl(bandit->GetId() + "_bandit_control", 0, hgeRect(0, 0, 128, 32));
    GetOwner()->GetGui()->AddCtrl(control);
    GetOwner()->RegisterControlId(control->GetId(), control->id);
    control->SetBandit(bandit.get());
    control->SetVisibleFlag(false);
    control->SetEnabledFlag(false);
    m_controls.push_back(control);
  }
  // Pops the bandits table so that gun_rect and the other fields are read from the sub-game table
  // again.
  lua_pop(L, 1);
  // gun_rect is given as x, y, width and height. The default empty rectangle never contains the
  // pointer, so then the gun is never shown or fired.
  m_gunRect = lua_get_rect_xywh(L, "gun_rect", hgeRect(0.0f, 0.0f, 0.0f, 0.0f));
  m_appearTime = lua_get_number_field(L, "appere_time", 0.0f);
  m_showStar = lua_get_bool_field(L, "show_star", true);
  m_appearCountdown = m_appearTime;
}

bool MiniGameScreen::SubGameBanditsFire::LoadResources(float) {
  // The screen shows the cursor when it is left.
  m_cursorHidden = false;
  // Refills the gun, clears the kill streak and the last pick, and puts every bandit at rest.
  m_pistols = m_common->pistolsCount;
  m_killStreak = 0;
  for (const std::shared_ptr<Bandit>& bandit : m_bandits) bandit->SetState(Bandit::kIdle);
  m_lastPicked = -1;
  return true;
}

void MiniGameScreen::SubGameBanditsFire::ShowCursor() {
  CursorManager* cursors = GetProgramServices().cursors;
  // Only undoes a hide this sub-game made, so the cursor manager is not called when the cursor was
  // never hidden here.
  if (m_cursorHidden && cursors) cursors->Hide(false, false);
  m_cursorHidden = false;
}

void MiniGameScreen::SubGameBanditsFire::NotifyPistols() {
  // Sends the script the current pistol count as one integer argument.
  m_common->onPistols.Call("i", m_pistols);
}

void MiniGameScreen::SubGameBanditsFire::Appear() {
  SubGame::Appear();
  // Restarts the appear countdown; Update does nothing until this or Reload sets m_appearStarted.
  m_appearCountdown = m_appearTime;
  m_appearStarted = true;
}

void MiniGameScreen::SubGameBanditsFire::Start() {
  SubGame::Start();
  // The script learns the pistol count at start, and clearing the last pick lets the first pop-up
  // choose any bandit.
  NotifyPistols();
  m_lastPicked = -1;
}

void MiniGameScreen::SubGameBanditsFire::Reload() {
  SubGame::Reload();
  m_appearStarted = true;
  m_appearCountdown = m_appearTime;
  m_pistols = m_common->pistolsCount;
  m_killStreak = 0;
  // Unlike LoadResources and Complete, this sends the bandits to waiting rather than idle, and the
  // stars of the previous run are dropped.
  for (const std::shared_ptr<Bandit>& bandit : m_bandits) bandit->SetState(Bandit::kWaiting);
  m_lastPicked = -1;
  NotifyPistols();
  m_stars.clear();
}

void MiniGameScreen::SubGameBanditsFire::Complete() {
  // Once IsFinished holds, Update stops popping up bandits and OnEvent refuses shots.
  SetFinished();
  for (const std::shared_ptr<Bandit>& bandit : m_bandits) bandit->SetState(Bandit::kIdle);
}

void MiniGameScreen::SubGameBanditsFire::SetStateValue(const std::string& key, float value) {
  if (key == "gun_pistols") {
    // The float is truncated, e.g. 2.9 gives 2 pistols, and the script is told the new count at
    // once.
    m_pistols = TruncateToInt(value);
    NotifyPistols();
  }
  // 'timeleft' and every other key still reach the base.
  SubGame::SetStateValue(key, value);
}

float MiniGameScreen::SubGameBanditsFire::GetStateValue(const std::string& key) {
  if (key == "gun_pistols") return static_cast<float>(m_pistols);
  return SubGame::GetStateValue(key);
}

bool MiniGameScreen::SubGameBanditsFire::OnEvent(int, float x, float y) {
  // Returns false, leaving the click unhandled, when the pointer is outside the gun area or the
  // sub-game is finished. While the gun is shooting or recharging the click is swallowed without
  // firing. Otherwise the shot is only recorded here, with its animation, sound and particles at
  // the click, and StepGun resolves it on the next update.
  if (!m_mouseInGunRect || IsFinished()) return false;
  if (m_gunState != kReady && m_gunState != kAiming) return true;
  const CommonData& data = *m_common;
  Play(data.shootAnim.get());
  PlayItemSound(data.shootEffect);
  StartItemEffect(data.particleSystem, x, y);
  m_shot = hgeVector(x, y);
  m_gunState = kShot;
  return true;
}

void MiniGameScreen::SubGameBanditsFire::TimeRanges(int streak, hgeVector* wait,
                                                    hgeVector* visible) const {
  const CommonData& data = *m_common;
  // Compared before dividing: a kills_to_max of 0 means a full streak.
  float f = streak >= data.killsToMax
                ? 1.0f
                : static_cast<float>(streak) / static_cast<float>(data.killsToMax);
  // Keeps f within [0, 1]. E.g. a kills_to_max of 10 and a streak of 4 give f 0.4, so each range
  // moves 40% of the way from its min vector to its max vector, with x the lower bound and y the
  // upper bound.
  f = std::min(1.0f, std::max(0.0f, f));
  *wait = Lerp(data.waitTimeMin, data.waitTimeMax, f);
  *visible = Lerp(data.visibleTimeMin, data.visibleTimeMax, f);
}

int MiniGameScreen::SubGameBanditsFire::PickBandit(int excluded, bool citizen) const {
  hgeEngineRef engine;
  const int last = static_cast<int>(m_bandits.size()) - 1;
  // Draws indices uniformly until one differs from excluded and has the wanted citizen flag. After
  // kMaxRejections failed draws the next draw is returned unchecked, so with no match, e.g. no
  // citizen at all, the result may be the excluded one or of the wrong kind.
  for (int rejected = 0;; ++rejected) {
    const int i = engine->Random_Int(0, last);
    if (rejected >= kMaxRejections) return i;
    if (i != excluded && i >= 0 && i <= last && m_bandits[i]->IsCitizen() == citizen) return i;
  }
}

void MiniGameScreen::SubGameBanditsFire::PopUp() {
  hgeEngineRef engine;
  hgeVector waitRange, visibleRange;
  // Both times come from the current kill streak, and PopUp divides each drawn value by 1000.
  TimeRanges(m_killStreak, &waitRange, &visibleRange);
  const float wait = engine->Random_Float(waitRange.x, waitRange.y) / 1000.0f;
  const float visible = engine->Random_Float(visibleRange.x, visibleRange.y) / 1000.0f;

  std::vector<int> targets;
  // The first target is a non-citizen other than the previous first pick, so when another bandit
  // is available the same one does not lead two pop-ups in a row.
  const int first = PickBandit(m_lastPicked, false);
  m_lastPicked = first;
  targets.push_back(first);
  const float r = engine->Random_Float(0.0f, 1.0f);
  // A citizen joins when r is at most 1 - probability and the previous pop-up was single. E.g.
  // with probability 0.3, r 0.5 gives a pair and r 0.8 a single bandit; pairs never come twice in
  // a row.
  if (r > 1.0f - m_common->probability || m_lastWasPair) {
    m_lastWasPair = false;
  } else {
    targets.push_back(PickBandit(first, true));
    m_lastWasPair = true;
  }
  const int last = static_cast<int>(m_bandits.size()) - 1;
  for (int index : targets) {
    // The unchecked last draw of a scripted random may lie outside.
    if (index < 0 || index > last) continue;
    Bandit& bandit = *m_bandits[static_cast<std::size_t>(index)];
    // Partners share one wait time and one visible time, while the appear time comes from each
    // bandit's own common data.
    bandit.SetWaitTime(wait);
    bandit.SetAppearTime(bandit.Common().appearTime / 1000.0f);
    bandit.SetVisibleTime(visible);
    bandit.SetShown(false);
    bandit.SetState(Bandit::kWaiting);
    bandit.Update(0.0f);
  }
}

void MiniGameScreen::SubGameBanditsFire::Update(float dt, bool paused) {
  SubGame::Update(dt, paused);
  // Nothing in the gallery moves until Appear or Reload has run.
  if (!m_appearStarted) return;
  if (!IsAppeared()) {
    // Until IsAppeared holds, each frame only lowers the countdown by dt, with no animation,
    // cursor or bandit work.
    m_appearCountdown -= dt;
    return;
  }
  const CommonData& data = *m_common;
  for (hgeAnimation* animation :
       {data.loadAnim.get(), data.shootAnim.get(), data.rechargeAnim.get()})
    if (animation) animation->Update(dt);

  hgeEngineRef engine;
  engine->Input_GetMousePos(&m_mouse.x, &m_mouse.y);
  // The gun area is half-open, so a pointer exactly on x2 or y2 counts as outside.
  m_mouseInGunRect = m_gunRect.x1 <= m_mouse.x && m_mouse.x < m_gunRect.x2 &&
                     m_gunRect.y1 <= m_mouse.y && m_mouse.y < m_gunRect.y2;
  // A star's landing reaches the scripts, which may start the part again.
  WalkForwards(m_stars, [dt](const std::shared_ptr<CoinItem>& star) { star->Update(dt); });
  // This is cleared after the stars update, so a paused or finished sub-game neither shows the gun
  // nor accepts shots, and the cursor comes back just below.
  if (paused || IsFinished()) m_mouseInGunRect = false;

  // The cursor is hidden while the pointer is in the gun area, where RenderLayer draws the gun
  // animation in its place.
  if (m_mouseInGunRect && !m_cursorHidden) {
    if (CursorManager* cursors = GetProgramServices().cursors) cursors->Hide(true, false);
    m_cursorHidden = true;
  } else if (!m_mouseInGunRect && m_cursorHidden) {
    ShowCursor();
  }

  if (paused) {
    // A pause sends every bandit to rest and skips the gun, so a fresh pop-up starts when the
    // pause ends.
    for (const std::shared_ptr<Bandit>& bandit : m_bandits) bandit->SetState(Bandit::kIdle);
    return;
  }

  std::vector<Bandit*> active;
  // The list is built before the updates, so a bandit that goes idle this frame is still
  // hit-tested by the gun below.
  for (const std::shared_ptr<Bandit>& bandit : m_bandits)
    if (bandit->GetItemState() != Bandit::kIdle) active.push_back(bandit.get());
  if (!active.empty()) {
    for (Bandit* bandit : active) bandit->Update(dt);
  } else if (!IsFinished() && !m_bandits.empty()) {
    PopUp();
  }
  // In the frame of a pop-up the list is empty, so the gun cannot aim at or hit anything then.
  StepGun(active);
}

void MiniGameScreen::SubGameBanditsFire::StepGun(const std::vector<Bandit*>& active) {
  const CommonData& data = *m_common;
  switch (m_gunState) {
    case kReady:
      for (Bandit* bandit : active) {
        if (!bandit->HitTestPixel(m_mouse.x, m_mouse.y)) continue;
        m_gunState = kAiming;
        // A bandit that is leaving still switches the gun to aiming, but without the load
        // animation and sound.
        if (bandit->GetItemState() != Bandit::kLeaving) {
          Play(data.loadAnim.get());
          PlayItemSound(data.loadEffect);
        }
        break;
      }
      break;
    case kAiming: {
      bool over = false;
      for (Bandit* bandit : active)
        if (bandit->HitTestPixel(m_mouse.x, m_mouse.y)) over = true;
      // Goes back to ready once the pointer is over no active bandit, so the load animation plays
      // again on the next target.
      if (!over) m_gunState = kReady;
      break;
    }
    case kShot:
      // ResolveShot always moves the gun on to kShooting, hit or miss.
      ResolveShot(active);
      break;
    case kShooting:
      if (AtLastFrame(data.shootAnim.get())) {
        m_gunState = kReady;
        // The last pistol spent sends the gun to recharging as soon as the shot animation ends;
        // e.g. a gun_pistols_count of 6 gives six shots, then a recharge.
        if (m_pistols < 1) {
          m_gunState = kRecharging;
          Play(data.rechargeAnim.get());
          PlayItemSound(data.reloadEffect);
        }
      }
      break;
    case kRecharging:
      if (AtLastFrame(data.rechargeAnim.get())) {
        // Refilled only when the recharge animation reaches its last frame, and OnEvent takes no
        // shots meanwhile.
        m_pistols = data.pistolsCount;
        m_gunState = kReady;
        NotifyPistols();
      }
      break;
    default:
      break;
  }
}

void MiniGameScreen::SubGameBanditsFire::ResolveShot(const std::vector<Bandit*>& active) {
  const CommonData& data = *m_common;
  // The hint particle starts at the shot point, shifted by +5 in x and by -hint_offset in y.
  if (!data.hintParticle.empty())
    StartItemEffect(data.hintParticle, m_shot.x + 5.0f, m_shot.y - data.hintOffset);
  Bandit* hit = nullptr;
  // Tested from the end of the list: RenderLayer draws bandits in list order, so the last one
  // drawn, the one on top, takes the hit.
  for (auto it = active.rbegin(); it != active.rend(); ++it) {
    if ((*it)->OnClick(m_shot.x, m_shot.y, true)) {
      hit = *it;
      break;
    }
  }
  if (!hit) {
    // A miss resets the streak, returning later pop-up times to the min vectors.
    m_killStreak = 0;
  } else {
    const int x = TruncateToInt(m_shot.x);
    const int y = TruncateToInt(m_shot.y);
    // Hitting a bandit raises the streak, plays its sound and may release a star at the shot
    // point, while hitting a citizen resets the streak.
    if (!hit->IsCitizen()) {
      ++m_killStreak;
      PlayItemSound(data.banditKillEffect);
      if (m_showStar) {
        auto star = std::make_shared<CoinItem>(m_starData);
        star->SetPosition(m_shot.x, m_shot.y);
        m_stars.push_back(star);
        star->SetCounting(false);
        star->Collect();
      }
      // The callbacks get the hit bandit's id and the shot point truncated to integers.
      data.onBanditKill.Call("sii", hit->GetId(), x, y);
    } else {
      m_killStreak = 0;
      PlayItemSound(data.citizenKillEffect);
      data.onCitizenKill.Call("sii", hit->GetId(), x, y);
    }
    // Every other active bandit not in the shot state is sent to rest, so one hit ends the whole
    // pop-up.
    for (Bandit* bandit : active)
      if (bandit != hit && bandit->GetItemState() != Bandit::kShot)
        bandit->SetState(Bandit::kIdle);
  }
  // Every shot costs a pistol, hit or miss, and the script hears the new count.
  --m_pistols;
  NotifyPistols();
  m_gunState = kShooting;
}

void MiniGameScreen::SubGameBanditsFire::RenderLayer(const std::string&) {
  // Draws for any layer name: the active bandits, then the stars, then the gun on top at the
  // pointer, the gun only while the pointer is in the gun area.
  for (const std::shared_ptr<Bandit>& bandit : m_bandits)
    if (bandit->GetItemState() != Bandit::kIdle) bandit->Render();
  for (const std::shared_ptr<CoinItem>& star : m_stars) star->Render();
  if (!m_mouseInGunRect) return;
  const CommonData& data = *m_common;
  hgeAnimation* gun = nullptr;
  hgeVector at = m_mouse;
  if (m_gunState == kReady || m_gunState == kAiming) {
    gun = data.loadAnim.get();
  } else if (m_gunState == kShot || m_gunState == kShooting) {
    gun = data.shootAnim.get();
  } else if (m_gunState == kRecharging) {
    gun = data.rechargeAnim.get();
    // Only the recharge animation is shifted, by gun_recharge_offset.
    at = at + data.rechargeOffset;
  }
  if (gun) gun->Render(at.x, at.y);
}
