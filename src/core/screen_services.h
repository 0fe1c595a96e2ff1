// What a screen needs of the subsystems around it, as narrow interfaces that
// each subsystem plugs its real class into at start-up. A service that is
// not plugged in is skipped: the screen works without it. The set lives in
// the installed program services (ProgramServices::screens).
#pragma once

#include <functional>
#include <memory>
#include <string>

class AScreen;
class HGE;
class IBackGround;
class IScreen;
class hgeGUI;
struct lua_State;

// The sound manager as a screen drives it.
class IScreenSound {
 public:
  virtual ~IScreenSound() = default;
  virtual void UpdateMusic(float dt) = 0;
  virtual void UpdateAmbient(float dt) = 0;
  virtual void UpdateLongEffects() = 0;
  virtual void FadeOutMusic() = 0;
  virtual void FadeOutReplic(float seconds) = 0;
  virtual void FadeOutAllLongEffects(float seconds) = 0;
};

// A particle manager (engine-helper systems or Magic Particles effects).
class IScreenParticles {
 public:
  virtual ~IScreenParticles() = default;
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;
  // Kills or stops everything alive: the screen is being left.
  virtual void StopAll() = 0;
};

class IScreenCursors {
 public:
  virtual ~IScreenCursors() = default;
  virtual void Select(const std::string& name) = 0;
};

// A screen's background, built from the "background" key of its table.
class IScreenBackground {
 public:
  virtual ~IScreenBackground() = default;
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;
  // The part that scripts and screens use.
  virtual IBackGround* GetBackGround() = 0;
  // Called as its screen loads (the screen change's load step, the screen
  // faded out): fetches what it draws, so building a screen decodes nothing.
  virtual void LoadResources() {}
  // Called as a change to its screen starts: has what LoadResources will
  // fetch decoded meanwhile, off the main thread.
  virtual void LoadAhead() {}
};

// One element of a screen table's "complex_animations".
class IScreenComplexAnimation {
 public:
  virtual ~IScreenComplexAnimation() = default;
  virtual void Update(float dt) = 0;
  virtual void Reset() = 0;
  virtual bool IsPlaying() = 0;
};

// What a screen needs of its GUI controls beyond hgeGUIObject; every control
// class of the game implements it (its id and dump come from IObject).
class IScreenControl {
 public:
  virtual ~IScreenControl() = default;
  virtual bool HasTransforms() = 0;
  virtual void UpdateTransforms(float dt) = 0;
  // Ends every pending transform at its final state.
  virtual void FinishTransforms() = 0;
};

struct ScreenServices {
  // The managers as screens drive them: views that reach the manager the
  // program services hold at each call and do nothing while it is absent,
  // so they stay installed while the managers come and go.
  IScreenSound* sound = nullptr;
  IScreenParticles* particles = nullptr;       // the engine-helper particle manager
  IScreenParticles* magicParticles = nullptr;  // the Magic Particles effects
  IScreenCursors* cursors = nullptr;
  // Builds the background from the screen table on top of the Lua stack.
  std::function<std::unique_ptr<IScreenBackground>(HGE* engine, lua_State* L,
                                                   const std::string& key,
                                                   const std::string& screenId)>
      makeBackground;
  // Builds one complex animation from the table on top of the Lua stack.
  std::function<std::shared_ptr<IScreenComplexAnimation>(lua_State* L, IScreen* screen)>
      makeComplexAnimation;
  // The control factory: the "controls" table is on top of the Lua stack.
  std::function<void(lua_State* L, hgeGUI* gui, const std::string& screenId, AScreen* screen)>
      loadControls;
};
