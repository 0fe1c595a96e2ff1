// The game window's program-wide screen state: the screen registry, the
// current screen, the previous-screen stack for "back" navigation and the
// stack of scene works that the frame runs (a screen change is six works).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iscreen.h"
#include "scene_work.h"

class AGameWindow {
 public:
  using Screens = std::vector<std::shared_ptr<IScreen>>;

  static std::shared_ptr<IScreen> GetCurrentScreen();
  static Screens& GetScreens();
  // The first registered screen with that id, or empty.
  static std::shared_ptr<IScreen> GetScreenById(const std::string& id);
  // Appends unless that very screen is registered already.
  static void AddScreen(std::shared_ptr<IScreen> screen);
  // Releases the current and the leaving screen, then makes screen current.
  static void SetCurrentScreen(std::shared_ptr<IScreen> screen);
  static void SetScreenById(const std::string& id);
  static void DeleteScreenById(const std::string& id);

  // Drops the "selector" and "location" screens from the registry and the
  // previous-screen stack.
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
  // per frame; "OnChangeScreenCallback"(old id, id) is called at once.
  static void ChangeScreen(const std::string& id, bool remember, const std::string& mode);

  // The frame's share of the screen state: runs the top scene work and pops
  // that very work when it is done. Screens that leave the registry or the
  // current pointer during the frame stay alive until it ends, so a handler
  // may delete the screen that runs it. False when the stack was empty.
  static bool RunSceneWork(float dt);

  // Clears the previous-screen stack, the current, leaving and target
  // screens, the registry and the scene-work stack, in that order.
  static void ClearScreenState();
};
