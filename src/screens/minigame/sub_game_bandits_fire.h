// The shooting-gallery sub-game: targets pop up alone or as a bandit with a
// citizen, a kill streak moves the pop-up timing toward a second set of
// ranges, and a gun with a few pistols follows the mouse inside its
// rectangle, shoots on a click and recharges when empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hgeanim.h"
#include "hgerect.h"
#include "hgevector.h"
#include "items/bandit.h"
#include "items/coin_item.h"
#include "lua/lua_function.h"
#include "screens/minigame/mini_game_screen.h"

class MiniGameScreen::SubGameBanditsFire : public MiniGameScreen::SubGame {
 public:
  enum GunState : int { kReady = 0, kShot = 1, kShooting = 2, kRecharging = 3, kAiming = 4 };

  // Class-wide settings ("fire_common_data"); times in milliseconds.
  struct CommonData {
    LuaHandler onPistols;
    LuaHandler onBanditKill;
    LuaHandler onCitizenKill;
    int pistolsCount = 6;
    std::shared_ptr<hgeAnimation> loadAnim;
    std::shared_ptr<hgeAnimation> shootAnim;
    std::shared_ptr<hgeAnimation> rechargeAnim;
    float probability = 0.55f;
    std::string shootEffect;
    std::string loadEffect;
    std::string reloadEffect;
    std::string banditKillEffect;
    std::string citizenKillEffect;
    hgeVector waitTimeMin{3000.0f, 5000.0f};
    hgeVector visibleTimeMin{1500.0f, 2500.0f};
    hgeVector waitTimeMax{3000.0f, 5000.0f};
    hgeVector visibleTimeMax{1500.0f, 2500.0f};
    int killsToMax = 10;
    std::string particleSystem;
    std::string hintParticle;
    hgeVector fieldOffset{0.0f, 0.0f};
    hgeVector rechargeOffset{0.0f, 0.0f};
    float hintOffset = 0.0f;
  };

  // With the gallery's and the stars' settings in force.
  explicit SubGameBanditsFire(MiniGameScreen* owner);
  ~SubGameBanditsFire() override;

  // Reads the table on top of the stack and puts it in force; the three gun
  // animations are required. Also puts in force, for the gallery's bandits,
  // the bandits' program start settings with its appear sound.
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Puts the program start values in force.
  static void ResetCommonData();

  // The settings the sub-game was built with.
  const CommonData& Common() const { return *m_common; }

  int GetKind() const override { return 1; }
  void Load(lua_State* L, const std::string& screenId) override;
  bool FreeResources(float) override { return true; }
  bool LoadResources(float dt) override;
  bool OnEvent(int controlId, float x, float y) override;
  void RenderLayer(const std::string& layer) override;
  void Update(float dt, bool paused) override;
  void OnPointer(float, float) override {}
  void RestoreState() override {}
  bool IsAppeared() override { return m_appearStarted && m_appearCountdown < 0.0f; }
  int GetHeldIndex() const override { return -1; }
  void Appear() override;
  void Start() override;
  void Reload() override;
  void Complete() override;
  void SetStateValue(const std::string& key, float value) override;
  float GetStateValue(const std::string& key) override;
  void OnLeftCurrent() override { ShowCursor(); }

  // The (wait, visible) ranges in ms for a kill streak.
  void TimeRanges(int streak, hgeVector* wait, hgeVector* visible) const;
  // A random index other than excluded whose citizen flag is the wish; after
  // 1001 misses the next draw is taken as it is.
  int PickBandit(int excluded, bool citizen) const;

  int GetGunState() const { return m_gunState; }
  int GetPistols() const { return m_pistols; }
  int GetKillStreak() const { return m_killStreak; }
  int GetLastPicked() const { return m_lastPicked; }
  bool IsMouseInGunRect() const { return m_mouseInGunRect; }
  bool IsCursorHidden() const { return m_cursorHidden; }
  const std::vector<std::shared_ptr<Bandit>>& GetBandits() const { return m_bandits; }
  const std::vector<std::shared_ptr<CoinItem>>& GetStars() const { return m_stars; }
  const std::vector<BanditControl*>& GetControls() const { return m_controls; }

 private:
  void PopUp();
  void StepGun(const std::vector<Bandit*>& active);
  void ResolveShot(const std::vector<Bandit*>& active);
  void NotifyPistols();
  void ShowCursor();

  std::shared_ptr<const CommonData> m_common;
  // The stars are coins with the star settings of the screen's load.
  std::shared_ptr<const CoinItem::CommonData> m_starData;
  int m_gunState = kReady;
  hgeRect m_gunRect{0.0f, 0.0f, 0.0f, 0.0f};
  int m_lastPicked = -1;
  hgeVector m_mouse{0.0f, 0.0f};
  hgeVector m_shot{0.0f, 0.0f};
  std::vector<std::shared_ptr<Bandit>> m_bandits;
  std::vector<std::shared_ptr<CoinItem>> m_stars;
  bool m_mouseInGunRect = false;
  bool m_cursorHidden = false;
  int m_pistols = 0;
  std::vector<BanditControl*> m_controls;
  bool m_appearStarted = false;
  float m_appearTime = 0.0f;
  float m_appearCountdown = 0.0f;
  int m_killStreak = 0;
  bool m_showStar = true;
  bool m_lastWasPair = true;
};
