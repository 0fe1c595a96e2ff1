#include "game/game.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "controls/console.h"
#include "controls/control_factory.h"
#include "controls/gui_settings.h"
#include "framework/ascreen.h"
#include "framework/back_ground.h"
#include "core/common.h"
#include "core/debug.h"
#include "core/debug_font.h"
#include "core/program_services.h"
#include "effects/complex_animation.h"
#include "framework/game_clock.h"
#include "hgeparticle.h"
#include "items/evidence_item.h"
#include "items/interactive_item.h"
#include "items/item_common_data.h"
#include "lua/lua_state.h"
#include "lua/lua_support.h"
#include "lua/user_data_file.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resource_manager.h"
#include "move_aside.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "core/player.h"
#include "framework/scene_works.h"
#include "screens/minigame/sub_game_bandits_fire.h"
#include "screens/splash_screen.h"

namespace {

const char* const kHarrowmereGameFile = "src\\harrowmere_game.cpp";
const char* const kBuildTag = "harrowmere/linux rev.1057";
const char* const kBuildTime = "12:01:47/Jul 26 2011 Debug";
// Tables of older config versions kept aside: the newest and two before it.
const int kOldTablesKept = 3;

}  // namespace

Game::Game(HGE* engine)
    : AGameWindow(engine, "GameWindow"), m_hge(engine), m_gameConsole(new Console()),
      m_decorator(engine) {
  AttachConsole(m_gameConsole);
}

Game::~Game() noexcept {
  try {
    ReleaseServices();
  } catch (const std::exception& e) {
    // Shutdown goes on whatever a destructor reports; the report is kept.
    if (m_hge) m_hge->System_Log("%s", e.what());
  } catch (...) {
  }
  // Whatever a failed step left installed must not outlive the game.
  GetProgramServices() = ProgramServices();
}

// Each service leaves the installed set before it goes, so nothing reaches one
// half gone (the screens' views of it then do nothing). First the finalizers
// of the scripts' garbage run while every service stands (the screens they
// release kept until they are done); from the script runtime's close on, a
// finalizer's call refuses. Cursors and sound next: nothing after them uses
// them. The particle managers before the Lua
// state, so no ending effect calls into a closing script; the script
// interface lets go of the state before it closes; the trophy sender before
// the logger it writes to.
void Game::ReleaseServices() {
  {
    const ContentScope scope;
    m_script.FinalizeGarbage();
  }
  ProgramServices& services = GetProgramServices();
  services.cursors = nullptr;
  m_cursors.reset();
  services.audio = nullptr;
  m_audio.reset();
  services.magicParticles = nullptr;
  m_magicParticles.reset();
  services.particles = nullptr;
  m_particles.reset();
  ReleaseGuiSettings();
  m_script.Close();
  // The program-wide panel lists and every kind's class-wide settings (the
  // gallery's too) keep pictures: they let go while the engine still runs.
  InteractiveItem::Reset();
  EvidenceItem::Reset();
  ItemCommonData::PutStartValuesInForce();
  MiniGameScreen::SubGameBanditsFire::ResetCommonData();
  ResourseManager::Shutdown();
  ShutdownDebug();
}

bool Game::PreInit() { return true; }

bool Game::Init() {
  m_hge->System_Log("exe version: %s", kBuildTag);
  m_hge->System_Log("exe build: %s\n", kBuildTime);
  InitCommon(m_hge);
  InitDebug();
  ProgramServices& services = GetProgramServices();
  // The screens' views reach each manager below as it is installed.
  services.screens.sound = &AudioForScreens();
  services.screens.particles = &HelperParticlesForScreens();
  services.screens.magicParticles = &MagicParticlesForScreens();
  services.screens.cursors = &CursorsForScreens();
  m_particles = std::make_unique<hgeParticleManager>();
  services.particles = m_particles.get();
  m_magicParticles = std::make_unique<MagicParticlesManager>(m_hge, "assets/particles/");
  services.magicParticles = m_magicParticles.get();
  // Before the first script, which reads the save tables and the settings:
  // what it reads must be what this version keeps.
  ResetConfigOnVersionChange();
  // Scripts run from here on: a screen change one asks waits for the splash
  // screen's, not for a frame loop that has not begun, and a call one
  // schedules belongs to the splash screen.
  BeginStartUp(m_hge->Ini_GetString("splash_screens", "lua_table_name", ""));
  m_script.Open();
  m_gameConsole->Init();
  m_audio = std::make_unique<AudioManager>("assets/audio/ambient/", "assets/audio/environmental/",
                                           "assets/audio/sound/effects.ini");
  services.audio = m_audio.get();

  GetExitHandler() = LuaHandler(
      m_script.L(), m_hge->Ini_GetString("settings", "exit_game_window_handler",
                                        "CommonInterface_OnGameWindowClose"));
  const std::string luaFile = m_hge->Ini_GetString("splash_screens", "lua_file", "");
  // Without these two no screen ever shows: a black window that never ends.
  const std::string tableName = RequiredSetting("splash_screens", "lua_table_name");
  const std::string firstScreen =
      RequiredSetting("splash_screens", "first_screen_id_after_splash_screen");

  m_player = new Player(m_hge, 1, "Davor", "1", 0);

  InstallBackGroundService();
  InstallComplexAnimations();
  LoadGuiSettings(m_hge);
  InstallControlFactory();
  const std::shared_ptr<SplashScreen> splash =
      std::make_shared<SplashScreen>(m_hge, luaFile, tableName, firstScreen);
  m_splash = splash.get();
  AddScreen(splash);
  SetScreenById(tableName);

  m_cursors = MakeCursorManager(m_script.L());
  services.cursors = m_cursors.get();
  // The key says the opposite of its name: the game's config files set it to
  // true for the cursor the game draws and false (also the default) for the
  // system's pointer. Read negated, every config.ini keeps the cursor it has.
  const bool useSystemCursor =
      StringToBool(m_hge->Ini_GetString("settings", "use_system_cursor", "false"));
  m_cursors->SetSystemCursor(!useSystemCursor, true);
  m_cursors->Hide(true, false);
  PushSceneWork(std::make_shared<SceneWorkUpdate>());
  EndStartUp();
  return true;
}

std::string Game::RequiredSetting(const char* section, const char* key) {
  const std::string value = m_hge->Ini_GetString(section, key, "");
  if (value.empty())
    throw crush_exception(kHarrowmereGameFile, __LINE__,
                          m_hge->System_GetState(HGE_INIFILE) + ": the key \"" + key +
                              "\" of section [" + section + "] is missing or empty.");
  return value;
}

void Game::ResetConfigOnVersionChange() {
  // Start-up judged the config before: a damaged one (no version, or none
  // that can be read) is the initial one by now, so a version that differs
  // here is another version's.
  const std::string userVersion = m_hge->Ini_GetString("game", "version", "");
  const std::string version = InitialConfigVersion();
  if (userVersion != version) {
    // The folder start-up built, whatever the window caption says. The old
    // tables go aside, not away, numbered as damaged saves are (the newest
    // three): a player can still take them back by hand, and a second change
    // soon after keeps the first one's too. They go first, so a crash before
    // the new config is written finds the old version again and finishes
    // the step.
    const std::string folder = GetUserDataFolder();
    std::error_code ec;
    std::vector<std::filesystem::path> tables;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.path().extension() == ".tbl") tables.push_back(entry.path());
    for (const std::filesystem::path& table : tables) {
      std::string reason;
      const std::string aside = MoveFileAside(table.string(), ".old", kOldTablesKept, &reason);
      if (aside.empty())
        m_hge->System_Log("Config version changed: can't keep %s aside: %s",
                          table.filename().c_str(), reason.c_str());
      else {
        m_hge->System_Log("Config version changed: %s kept as %s", table.filename().c_str(),
                          std::filesystem::path(aside).filename().c_str());
        NoteUserDataKeptForNewVersion(table.string(), aside);
      }
    }
    std::string why;
    bool written = false;
    try {
      written = WriteWorkingConfig(folder, &why);
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!written)
      throw crush_exception(kHarrowmereGameFile, __LINE__,
                            "can't copy config.ini to user folder. " + why);
  }
  m_hge->System_Log("Config version: %s", version.c_str());
}

bool Game::Frame(float dt) {
  GameClock::Update(dt);
  if (m_cursors) m_cursors->ShowSystemCursor(false);
  if (RunSceneWork(dt)) {
    UpdateMouseOver(m_hge->Input_IsMouseOver());
    // At the very end: the mouse's listeners may delete screens too.
    CheckCurrentScreen();
  } else if (m_mouseOver) {
    DispatchProgramEvent("HGE_MOUSE_LEAVE");
    m_mouseOver = false;
  }
  lua_check_stack_baseline(m_script.L());
  return GetCloseWindow();
}

void Game::UpdateMouseOver(bool over) {
  if (over && !m_mouseOver) {
    DispatchProgramEvent("HGE_MOUSE_ENTER");
    m_mouseOver = true;
  } else if (!over && m_mouseOver) {
    DispatchProgramEvent("HGE_MOUSE_LEAVE");
    m_mouseOver = false;
  }
}

bool Game::Render() {
  std::shared_ptr<IScreen> screen = GetCurrentScreen();
  if (!screen) return false;
  m_hge->Gfx_BeginScene(0);
  m_hge->Gfx_Clear(0);
  screen->RenderBackground();
  screen->Render();
  m_decorator.Render();
  if (screen->IsDark()) screen->RenderDarkOverlay();
  if (m_console && m_console->IsVisible()) m_consoleGui.Render();
  if (m_cursors) m_cursors->Render();
  if (GetRenderInteractiveItemOverCursor()) {
    if (const std::shared_ptr<InteractiveItem> held = InteractiveItem::GetAttachedToMouse())
      held->Render();
  }
  m_hge->Gfx_EndScene();
  return false;
}

bool Game::OnFocusLost() {
  if (!GetEngine()) return false;
  m_hge->Channel_PauseAll();
  GameClock::SetStopped(true);
  if (m_player) DispatchProgramEvent("HGE_FOCUS_LOST");
  std::shared_ptr<IScreen> screen = GetCurrentScreen();
  if (screen && screen->NeedDarkOnFocusLost()) {
    screen->SetDark(true);
    Render();
  }
  return false;
}

bool Game::OnFocusGain() {
  if (!GetEngine()) return false;
  m_hge->Channel_ResumeAll();
  GameClock::SetStopped(false);
  if (m_player) DispatchProgramEvent("HGE_FOCUS_GAIN");
  // Inverted on purpose: the next frame raises the event of the true state.
  if (!m_hge->Input_IsMouseOver()) {
    DispatchProgramEvent("HGE_MOUSE_ENTER");
    m_mouseOver = true;
  } else {
    m_mouseOver = false;
  }
  std::shared_ptr<IScreen> screen = GetCurrentScreen();
  if (screen && screen->NeedDarkOnFocusLost()) screen->SetDark(false);
  return false;
}

bool Game::OnGfxRestore() {
  const std::string windowed = BoolToString(m_hge->System_GetState(HGE_WINDOWED));
  call_va("ChangeVideoMode", "s", windowed.c_str());
  m_decorator.Layout();
  return true;
}

bool Game::OnExit() {
  std::shared_ptr<IScreen> screen = GetCurrentScreen();
  if (screen && screen->GetId() == "g_splash_screens") return true;
  LuaHandler handler = GetExitHandler();
  if (handler.Call("")) return false;
  call_va("SaveUserData", "");
  return true;
}
