// The game window: the one object that the engine's six callbacks reach,
// its start-up (configuration, user data folder, engine set-up), the console
// GUI, and the program-wide screen state: the screen registry, the current
// screen, the previous-screen stack for "back" navigation and the stack of
// scene works that the frame runs (a screen change is six works).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hgegui.h"
#include "framework/iscreen.h"
#include "core/object.h"
#include "framework/scene_work.h"

class HGE;
class IWindowConsole;
class LuaHandler;

class AGameWindow : public Object {
 public:
  using Screens = std::vector<std::shared_ptr<IScreen>>;

  // The initial configuration, read through the engine (a pack may hold it).
  static const char* const kInitialConfig;
  // The keys of the configuration that start-up cannot do without
  // (section, key): a working copy without one the initial one gives is
  // damaged.
  static const char* const kRequiredSettings[2][2];
  // The most time one frame hands the game: after a stall (a busy machine, a
  // stopped process) the game goes on from where it was instead of leaping
  // ahead by the whole pause, as time lines and countdowns would.
  static constexpr float kMaxFrameTime = 0.25f;
  // The engine's frame time as the game sees it: at most kMaxFrameTime, and 0
  // for one that is not a time at all (negative or not a number).
  static float BoundFrameTime(float dt);

  // Stores the engine and this window in the statics.
  AGameWindow(HGE* engine, const std::string& id);
  ~AGameWindow() override;

  virtual bool PreInit() = 0;
  virtual bool Init() = 0;
  // True ends the engine loop.
  virtual bool Frame(float dt) = 0;
  virtual bool Render() = 0;
  virtual bool OnFocusLost() = 0;
  virtual bool OnFocusGain() = 0;
  virtual bool OnGfxRestore() = 0;
  // True lets the engine quit.
  virtual bool OnExit() = 0;

  // Configures the engine, runs PreInit, System_Initiate and Init, then the
  // engine loop; returns when the loop ends.
  void Run(const std::string& title);
  // Copies the files of an older user folder that the current one lacks.
  static void CopyOldSaveFolder(const std::string& oldFolder, const std::string& title);

  // The engine callbacks. The frame callback hands on BoundFrameTime of the
  // engine's delta.
  static bool FrameFunc();
  static bool RenderFunc();
  static bool ExitFunc();
  static bool FocusLostFunc();
  static bool FocusGainFunc();
  static bool GfxRestoreFunc();

  // The console control and the GUI that owns it; none until the first
  // console is attached, which that GUI then owns.
  void AttachConsole(IWindowConsole* console);
  IWindowConsole* GetConsole() const { return m_console; }
  static hgeGUI* GetConsoleGui();
  // Released grave accent toggles the console; Escape and F1..F12 call
  // "escape_button_push", "f1_button_push"... when the script defines them,
  // except on the splash screen, while no screen is current (a change from
  // a screen deleted) and while the console is shown. The frame callback
  // runs it first.
  void HandleHotKeys();

  // Content (scripts, handlers, listeners) runs inside one of these: every
  // engine callback and start-up open one. A screen released meanwhile
  // (deleted, or no longer current) stays alive until the outermost has
  // ended, so content may delete the screen whose code called it.
  class ContentScope {
   public:
    ContentScope();
    ~ContentScope();
    ContentScope(const ContentScope&) = delete;
    ContentScope& operator=(const ContentScope&) = delete;
  };

  // The engine as start-up set it (null before Run).
  static HGE* GetEngine();
  // The per-user data folder built by Run, ending with '/'.
  static const std::string& GetUserDataFolder();
  static bool IsCollectors();
  static bool IsVorrin();
  static bool IsTrophies();
  // The script function asked when the window is closed.
  static LuaHandler& GetExitHandler();
  // Set by the script function close_window: the frame ends the loop.
  static void SetCloseWindow(bool close);
  static bool GetCloseWindow();
  static void SetRenderInteractiveItemOverCursor(bool render);
  static bool GetRenderInteractiveItemOverCursor();

  static std::shared_ptr<IScreen> GetCurrentScreen();
  static Screens& GetScreens();
  // The first registered screen with that id, or empty.
  static std::shared_ptr<IScreen> GetScreenById(const std::string& id);
  // Appends unless that very screen is registered already.
  static void AddScreen(std::shared_ptr<IScreen> screen);
  // Releases the current and the leaving screen, then makes screen current.
  static void SetCurrentScreen(std::shared_ptr<IScreen> screen);
  static void SetScreenById(const std::string& id);
  // Deleting the current screen leaves none current until a change makes
  // another one current (CheckCurrentScreen). A running change whose screen
  // is deleted before the change has entered it settles at its next step,
  // the frame's scene work (so a script may delete a screen and build it
  // anew): it goes on to a screen registered under that id by then; else it
  // is dropped where it has not yet begun to leave a screen shown, the
  // screen it left fades in where it was passed through unseen, and
  // otherwise the change goes back to the screen it left. So does a change
  // asked for the id of a screen deleted here, none registered under it
  // since: it is not taken for a change to the next episode.
  static void DeleteScreenById(const std::string& id);

  // Drops the "selector" and "location" screens from the registry and the
  // previous-screen stack (a running change whose screen goes with them, as
  // DeleteScreenById).
  static void DeleteCurrentEpisodeScreens();
  // The script builds and registers the next episode's screens.
  static void LoadNextEpisodeScreens(const std::string& id);
  // When id is not registered: drop this episode, load the next one, and
  // with a mode containing "sync" restore every screen's found state.
  static void SwitchToNextEpisodeScreens(const std::string& id, const std::string& mode);

  static void PushPrevScreenId(const std::string& id);
  static std::string GetPrevScreenId();
  static std::string PopPrevScreenId();
  static std::shared_ptr<IScreen> PopPrevScreen();

  static void PushSceneWork(std::shared_ptr<ISceneWork> work);
  static std::shared_ptr<ISceneWork> GetTopSceneWork();
  static void PopSceneWork();

  // The transition: leave, fade out, free, load, fade in, enter, one work
  // per frame; "OnChangeScreenCallback"(old id, id) is called as it starts.
  // It starts at once, or, asked for while another change runs, once that
  // one has entered its screen; a later request takes the place of a waiting
  // one, and one for the screen the running change goes to drops it.
  static void ChangeScreen(const std::string& id, bool remember, const std::string& mode);
  // Start-up, before the frame loop runs and before the first screen's base
  // work is on the stack: a change asked then (a first script's top level)
  // starts nothing, not even the hook; it waits for the first change the
  // running game asks for (the splash screen's), as one asked while a change
  // runs does. `firstScreen` is the id start-up makes current first: work
  // scheduled meanwhile belongs to it.
  static void BeginStartUp(const std::string& firstScreen);
  static void EndStartUp();
  static bool IsStartingUp();

  // The frame's share of the screen state: runs the top scene work and pops
  // that very work when it is done, inside a ContentScope. False when the
  // stack was empty.
  static bool RunSceneWork(float dt);
  // A frame ends on a current screen, or in a change that makes one current:
  // else (a script deleted the current screen and asked for no change) this
  // throws "no current screen", naming the screen deleted. A current screen
  // under the black fade with no change to fade it in shows nothing either:
  // "no screen drawn: <id> stays under the black fade".
  static void CheckCurrentScreen();
  // The screen the running change goes to, or empty where none runs; its id
  // in `id` (a change to the next episode knows only the id until its load).
  // Where the change's screen was deleted, what its settling will make of
  // it: the screen built anew, or the one it goes back to, or the change
  // waiting to start in place of one dropped. Changes nothing.
  static std::shared_ptr<IScreen> GetChangeTarget(std::string* id);
  static bool IsRegistered(const IScreen* screen);

  // Clears the previous-screen stack, the current, leaving and target
  // screens, the registry and the scene-work stack, in that order.
  static void ClearScreenState();

 protected:
  // Reads the initial configuration's text, once; throws "Can't find
  // config.ini file." with the path and the reason when one there cannot be
  // read, or, when needed, when there is none.
  static void ReadInitialConfig(HGE* hge, bool needed);
  // Makes the initial configuration the user's copy in folder: the settings
  // in force from now on, written over the file whole or not at all (a
  // failed write is logged, and *why says why when given). Throws "Can't
  // find config.ini file." when the initial one cannot be read.
  static bool WriteWorkingConfig(const std::string& folder, std::string* why = nullptr);
  // Why the user's configuration is damaged, as start-up judges it (once,
  // in the engine's one read of it): it cannot be read (also a folder or a
  // pipe in its place), is larger than an ini file may be, has no version or
  // one that is no plain text, lacks a key that start-up needs and the
  // initial one gives, or names a first script of its own that is not
  // there. "" when it is not, or is not there.
  static std::string JudgeConfig(HGE* hge, const std::string& userConfig);
  // The version of the initial configuration, as start-up read it.
  static const std::string& InitialConfigVersion();

  hgeGUI m_consoleGui;
  IWindowConsole* m_console = nullptr;

 private:
  // Run's steps, in their order. ReadInitialSettings reads the initial
  // configuration (path parts, an old user folder to copy, the flags) and
  // gives the window's caption.
  static std::string ReadInitialSettings(HGE* hge, const std::string& title);
  // Builds the user data folder and points the log and the configuration
  // there; a missing or damaged working configuration is written anew.
  static void OpenUserFolder(HGE* hge, const std::string& title);
  static void InstallCallbacks(HGE* hge);
  // The window, sound and fade settings.
  static void ConfigureEngine(HGE* hge, const std::string& caption);
};
