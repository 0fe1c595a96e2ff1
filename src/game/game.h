// The game: the one AGameWindow of the program. Init brings up every
// program-wide service and makes the splash screen the first screen; the
// callbacks run the scene works, draw the current screen and answer focus
// and exit requests.
#pragma once

#include <hge.h>

#include <memory>
#include <string>

#include "core/program_services.h"
#include "framework/agame_window.h"
#include "script/script_runtime.h"
#include "screens/wide_screen_decorator.h"

class AudioManager;
class Console;
class CursorManager;
class MagicParticlesManager;
class Player;
class SplashScreen;
class hgeParticleManager;

class Game : public AGameWindow {
 public:
  explicit Game(HGE* engine);
  // Safe on a half-built game (start-up failed part way).
  ~Game() noexcept override;

  bool PreInit() override;
  bool Init() override;
  bool Frame(float dt) override;
  bool Render() override;
  bool OnFocusLost() override;
  bool OnFocusGain() override;
  bool OnGfxRestore() override;
  bool OnExit() override;

 private:
  // The user's configuration follows the initial one's version.
  void ResetConfigOnVersionChange();
  // The value of a setting the game cannot start without; throws naming the
  // config file, the section and the key when it is missing or empty.
  std::string RequiredSetting(const char* section, const char* key);
  void UpdateMouseOver(bool over);
  // Takes each service out of the installed sets, then lets it go.
  void ReleaseServices();

  HGE* m_hge;
  Console* m_gameConsole;  // owned by the console GUI
  WideScreenDecorator m_decorator;
  SplashScreen* m_splash = nullptr;
  Player* m_player = nullptr;
  bool m_mouseOver = false;

  // The program-wide services, in the order Init creates them. Each is
  // installed (GetProgramServices) as it is created and taken out of the set
  // before it goes, in the order ReleaseServices gives.
  std::unique_ptr<hgeParticleManager> m_particles;
  std::unique_ptr<MagicParticlesManager> m_magicParticles;
  ScriptRuntime m_script;  // the Lua state, the logger, the trophy sender, the schedule
  std::unique_ptr<AudioManager> m_audio;
  std::unique_ptr<CursorManager> m_cursors;
};
