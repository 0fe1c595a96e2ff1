// The seven scene works: each drives one operation of the current screen.
#pragma once

#include <memory>
#include <string>

#include "framework/scene_work.h"

class IScreen;

class SceneWorkAnimationLeave : public ISceneWork {
 public:
  bool Execute(float dt) override;

 private:
  bool m_firstRun = true;
};

class SceneWorkUpdateFadeOut : public ISceneWork {
 public:
  bool Execute(float dt) override;
};

class SceneWorkFreeResources : public ISceneWork {
 public:
  bool Execute(float dt) override;
};

// Makes the target current and loads it; a target that is not registered
// makes it switch to the next episode's screens first.
class SceneWorkLoadResources : public ISceneWork {
 public:
  SceneWorkLoadResources(std::shared_ptr<IScreen> screen, std::string id, std::string mode);
  bool Execute(float dt) override;

  // The screen it loads; empty until an episode switch has found it.
  const std::shared_ptr<IScreen>& GetScreen() const { return m_screen; }
  const std::string& GetId() const { return m_id; }
  // Loads another screen in its place (the change goes back to the screen it
  // left, or to one built anew under the id); asked while the old one loads,
  // that load does not count as done. So it does not where the screen
  // loading is deleted meanwhile.
  void Retarget(std::shared_ptr<IScreen> screen);

 private:
  std::shared_ptr<IScreen> m_screen;
  std::string m_id;
  std::string m_mode;
};

class SceneWorkUpdateFadeIn : public ISceneWork {
 public:
  bool Execute(float dt) override;
};

class SceneWorkAnimationEnter : public ISceneWork {
 public:
  bool Execute(float dt) override;
};

// Stays at the bottom of the stack: the current screen's per-frame update.
class SceneWorkUpdate : public ISceneWork {
 public:
  bool Execute(float dt) override;
};
