// The base of every screen: loads the screen's description from its Lua
// script, owns its GUI, background, dialogs and complex animations, runs the
// per-frame work all screens share, and implements the fades, the GUI's enter
// and leave animations and the release of resources on leaving.
#pragma once

#include <hge.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/dialog_queue.h"
#include "hgegui.h"
#include "hgevector.h"
#include "framework/iscreen.h"
#include "lua/lua_support.h"
#include "core/object.h"
#include "core/release_mark.h"

class IScreenBackground;
class IScreenComplexAnimation;

class AScreen : public Object, public IScreen {
 public:
  using ControlIdMap = std::unordered_map<std::string, int>;
  using DialogSet = std::unordered_set<hgeGUIObject*>;

  // Runs the script file, then reads the global table named by id.
  AScreen(HGE* engine, const std::string& scriptFile, const std::string& id);
  ~AScreen() override;

  const std::string& GetId() const override { return Object::GetId(); }

  // The per-frame hook of a concrete screen; empty here.
  virtual void OnFrame(float dt);
  // A control reported an action; false when the screen does not handle it.
  virtual bool OnControlActivated(int id) = 0;
  virtual const ControlIdMap& GetControlIdMap() const { return m_controlIds; }
  // The visible dialog drawn last, or null.
  virtual hgeGUIObject* GetTopVisibleDialog();
  // Keeps the music playing when the screen is left.
  virtual void ClearLoadedFlag() { m_musicFade = false; }

  bool Load(float dt) override;
  bool UpdateFadeIn(float dt) override;
  bool AnimationEnter(float dt) override;
  bool AnimationLeave(float dt) override;
  bool UpdateFadeOut(float dt) override;
  bool FreeResources(float dt) override;
  bool Update(float dt) override;

  void Render() override;
  void RenderBackground() override;
  void RenderLayer(const std::string& layer) override;

  hgeGUI* GetGui() override { return &m_gui; }
  int FindControlId(const std::string& id) override;
  void RestoreFoundState() override;

  bool IsAnyDialogOnScreen(const std::string& id) override;
  void OnDialogOpened() override;
  void OnDialogClosed() override;
  std::string DumpVisibleDialogs() override;

  IBackGround* GetBackground() override;
  IDialogQueue* GetDialogQueue() override { return &m_dialogQueue; }
  void EmptyHook() override;
  void CanUserClickAnyItem(IObject* sender, const std::string& kind,
                           const std::string& command) override;
  void AddEffect(const std::shared_ptr<IScreenEffect>& effect) override;
  void ResetComplexAnimations() override;
  bool IsComplexAnimationPlaying() override;
  float GetScreenTime() override { return m_screenTime; }

  bool NeedDarkOnFocusLost() override { return m_needDarkOnFocusLost; }
  void SetDark(bool dark) override { m_dark = dark; }
  bool IsDark() override { return m_dark; }
  void RenderDarkOverlay() override;

  // Throws when the text id is registered already.
  void RegisterControlId(const std::string& id, int guiId);
  const std::string& GetType() const { return m_type; }
  // The script file the screen was built from (load_screen's data string).
  const std::string& GetScriptFile() const { return m_scriptFile; }
  // A change to this screen has started: what its load will fetch is decoded
  // meanwhile, off the main thread, as the screen before it fades out.
  void LoadAhead();
  // Loaded and not left since: its resources fetched, its controls entered.
  bool IsLoaded() const { return m_loaded; }
  // Deleted from the registry (kept alive until the content running now has
  // ended): what listens to events for it (its controls, its complex
  // animations, the screen itself) hears no more (IEventListener::IsListening).
  bool IsReleased() const { return m_released->IsSet(); }
  void SetReleased() { m_released->Set(); }
  // The same for what may outlive the screen (its entities' animations).
  std::shared_ptr<const ReleaseMark> GetReleaseMark() const { return m_released; }
  // The control factory adds the screen's dialogs here.
  DialogSet& GetEmbeddedMember() { return m_dialogs; }

  // Taken as an update of the screen begins: whether content has left the
  // screen since (another screen made current, or this one deleted). The
  // rest of that update is then not this screen's to run: each part of it
  // that may run content, and each walk over items whose updates may, asks
  // before it goes on. Never true of an update begun while the screen was
  // not current.
  class LeaveCheck {
   public:
    explicit LeaveCheck(const AScreen& screen) : m_screen(screen), m_current(screen.IsCurrent()) {}
    bool Left() const { return m_current && !m_screen.IsCurrent(); }
    // Runs the steps in order, each while the screen has not been left;
    // true when one left it.
    template <class... Steps>
    bool Run(Steps&&... steps) const {
      return ((steps(), Left()) || ...);
    }

   private:
    const AScreen& m_screen;
    bool m_current;
  };

 protected:
  // With loadTable false nothing is run or read: a splash screen that the
  // configuration leaves unset has no table.
  AScreen(HGE* engine, const std::string& scriptFile, const std::string& id, bool loadTable);

  void SetType(const std::string& type) { m_type = type; }
  HGE* GetEngine() const { return m_engine; }
  // Whether this is the current screen (LeaveCheck asks).
  bool IsCurrent() const;
  // What the background draws, fetched as the screen loads; a screen shown
  // without the load step (the first one) asks for it itself.
  void LoadBackgroundResources();

 private:
  void LoadScreenTable(lua_State* L);
  // Dialogs in the step that loads fast-forward are run to its end.
  template <typename Controls>
  void FastForwardDialogs(const Controls& controls, float dt);
  void FinishControlTransforms(float dt);
  void DispatchActivatedControl(int id);
  void UpdateEffects(float dt);
  std::vector<hgeGUIObject*> VisibleDialogs();
  // The GUI controls registered by text id.
  std::vector<hgeGUIObject*> RegisteredControls();
  void RenderScreenQuad(std::uint32_t color);
  void RenderDeveloperOverlay();

  // Its controls are deleted first thing in the destructor (dialogs leave the
  // queue below as they go); the emptied GUI itself goes after the members
  // below.
  hgeGUI m_gui;
  HGE* m_engine;
  std::unique_ptr<IScreenBackground> m_background;
  LuaHandler m_onFadeOut;
  LuaHandler m_onFadeIn;
  bool m_freed = false;
  bool m_loaded = false;
  std::shared_ptr<ReleaseMark> m_released = std::make_shared<ReleaseMark>();
  ControlIdMap m_controlIds;
  DialogSet m_dialogs;
  DialogQueue m_dialogQueue;
  std::string m_type;
  std::string m_scriptFile;
  int m_openDialogs = 0;
  hgeVector m_mousePos;
  std::vector<std::shared_ptr<IScreenEffect>> m_effects;
  std::vector<std::shared_ptr<IScreenComplexAnimation>> m_complexAnimations;
  float m_screenTime = 0.0f;
  bool m_musicFade = true;
  bool m_needDarkOnFocusLost = true;
  bool m_dark = false;
};
