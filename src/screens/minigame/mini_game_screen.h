// The mini-game screen: an ordered list of sub-games, one of them current,
// driven by the script (pick, appear, start, complete, reload) and reporting
// each sub-game's progress to global Lua functions named by the screen table.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "entities/entity.h"
#include "framework/ascreen.h"

class MiniGameScreen : public AScreen {
 public:
  class SubGame;
  class SubGameItemsSearch;
  class SubGameBanditsFire;
  class BanditControl;

  MiniGameScreen(HGE* engine, const std::string& scriptFile, const std::string& id);
  ~MiniGameScreen() override;

  // Throws "Incorrect subgame minigame index" when index is out of range.
  void SetCurrentSubGameIndex(unsigned index);
  // Runs one nested frame with dt 0 after the started report.
  void StartCurrentSubGame();
  void StartCurrentSubGameAppear();
  void CompleteCurrentSubGame();
  void ReloadCurrentSubGame();
  virtual void SetStateValue(const std::string& key, float value);
  virtual double GetStateValue(const std::string& key);

  bool OnControlActivated(int id) override;
  void OnFrame(float dt) override;
  bool Load(float dt) override;
  bool FreeResources(float dt) override;
  void RenderLayer(const std::string& layer) override;
  void RestoreFoundState() override;
  void CanUserClickAnyItem(IObject* sender, const std::string& kind,
                           const std::string& command) override;

  std::size_t GetSubGameCount() const { return m_subGames.size(); }
  // Null while none is current.
  SubGame* GetCurrentSubGame() const;

  // The per-frame work of the current sub-game and its reports.
  void UpdateSubGames(float dt);

 private:
  void LoadSubGames(lua_State* L);
  void ReportTime(float timeLeft);
  // A protected call of a global function; names that are not functions are
  // skipped. Script errors come back as crush_exception.
  void CallHandler(const std::string& name, int number, const std::string& text);
  void CallHandler(const std::string& name, int number, const std::string& text, int oldNumber,
                   const std::string& oldText);
  void CallHandler(const std::string& name, int seconds);
  bool PushHandler(lua_State* L, const std::string& name);
  void RunHandler(lua_State* L, const std::string& name, int arguments);

  std::vector<std::shared_ptr<SubGame>> m_subGames;
  std::size_t m_current;
  bool m_started = false;
  bool m_finishReported = false;
  bool m_timeEndReported = false;
  bool m_appearedReported = false;
  float m_lastReportedTime = -1.0f;
  std::string m_onFinish = "OnSubGameFished";
  std::string m_onStarted = "OnSubGameStarted";
  std::string m_onTimeEnd = "OnSubGameTimeEnd";
  std::string m_onTimeUpdate = "OnSubGameTimeUpdate";
  std::string m_onChange = "OnSubGameChange";
  std::string m_onAppeared = "OnSubGameAppere";
};

// What the two kinds of sub-game share: a number within the screen, the
// round clock and the finished flag.
class MiniGameScreen::SubGame {
 public:
  SubGame(MiniGameScreen* owner, const std::string& name);
  virtual ~SubGame();

  // 0 item search, 1 shooting gallery.
  virtual int GetKind() const = 0;
  // Reads the sub-game table on top of the stack.
  virtual void Load(lua_State* L, const std::string& screenId);
  virtual bool FreeResources(float dt) = 0;
  virtual bool LoadResources(float dt) = 0;
  virtual bool OnEvent(int controlId, float x, float y) = 0;
  virtual void RenderLayer(const std::string& layer) = 0;
  // The clock runs only once appeared, while not paused and not finished.
  virtual void Update(float dt, bool paused);
  virtual void OnPointer(float x, float y) = 0;
  virtual void RestoreState() = 0;
  virtual bool IsAppeared() = 0;
  virtual int GetHeldIndex() const = 0;
  virtual void Appear();
  virtual void Start();
  virtual void Reload();
  virtual void Complete() = 0;
  virtual bool IsFinished();
  virtual bool HasTimeLeft() const { return m_timeLeft > 0.0f; }
  virtual void SetStateValue(const std::string& key, float value);
  virtual float GetStateValue(const std::string& key);
  // The sub-game stops being the current one.
  virtual void OnLeftCurrent() {}

  int GetNumber() const { return m_number; }
  const std::string& GetName() const { return m_name; }
  float GetTimeLeft() const { return m_timeLeft; }
  void SetFinished() { m_finished = true; }

  // Numbering restarts with every screen.
  static void ResetCounter() { s_counter = 1; }

 protected:
  MiniGameScreen* GetOwner() const { return m_owner; }

  std::vector<Entity*> m_drawList;
  float m_timeLeft = 0.0f;
  bool m_finished = false;

 private:
  static int s_counter;

  int m_number;
  MiniGameScreen* m_owner;
  float m_roundTime = 0.0f;
  std::string m_name;
};
