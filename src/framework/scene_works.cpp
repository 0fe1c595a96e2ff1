#include "framework/scene_works.h"

#include <hge.h>

#include <utility>

#include "framework/agame_window.h"
#include "core/debug.h"
#include "framework/fade_overlay.h"
#include "hgegui.h"
#include "framework/iscreen.h"

namespace {

template <class Use>
void WithEngine(Use use) {
  if (HGE* hge = hgeCreate(HGE_VERSION)) {
    use(*hge);
    hge->Release();
  }
}

}  // namespace

// A work that finds no current screen (a script deleted it during the
// transition) reports done.

bool SceneWorkAnimationLeave::Execute(float dt) {
  std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  if (!screen) return true;
  if (m_firstRun) {
    m_firstRun = false;
    FadeOverlay::SetClock(0.0f);
    if (hgeGUI* gui = screen->GetGui()) gui->Leave();
  }
  return screen->AnimationLeave(dt);
}

bool SceneWorkUpdateFadeOut::Execute(float dt) {
  // The next screen's pictures go to the device a share a frame, so that
  // its load's frame has little left to hand over.
  WithEngine([](HGE& hge) { hge.Gfx_UploadTexturesStep(); });
  std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  return !screen || screen->UpdateFadeOut(dt);
}

bool SceneWorkFreeResources::Execute(float dt) {
  std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  return !screen || screen->FreeResources(dt);
}

SceneWorkLoadResources::SceneWorkLoadResources(std::shared_ptr<IScreen> screen, std::string id,
                                               std::string mode)
    : m_screen(std::move(screen)), m_id(std::move(id)), m_mode(std::move(mode)) {}

bool SceneWorkLoadResources::Execute(float dt) {
  if (!m_screen) {
    AGameWindow::SwitchToNextEpisodeScreens(m_id, m_mode);
    m_screen = AGameWindow::GetScreenById(m_id);
    if (!m_screen)
      throw crush_exception("src\\agame_window.cpp", __LINE__,
                            "can't find next location even in next episode: screen id = " +
                                m_id + ".");
  }
  const std::shared_ptr<IScreen> screen = m_screen;
  AGameWindow::SetCurrentScreen(screen);
  const bool done = screen->Load(dt);
  if (m_screen != screen || !AGameWindow::IsRegistered(screen.get())) return false;
  if (done) {
    WithEngine([](HGE& hge) {
      hge.System_SetState(HGE_CACHEHINT, 25);
      // While the screen is faded out: its first frames then draw at once.
      hge.Gfx_UploadTextures();
      // What was decoded ahead for a load that did not use it.
      hge.Texture_DropAhead();
    });
  }
  return done;
}

void SceneWorkLoadResources::Retarget(std::shared_ptr<IScreen> screen) {
  m_screen = std::move(screen);
  if (m_screen) m_id = m_screen->GetId();
}

bool SceneWorkUpdateFadeIn::Execute(float dt) {
  std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  return !screen || screen->UpdateFadeIn(dt);
}

bool SceneWorkAnimationEnter::Execute(float dt) {
  std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  return !screen || screen->AnimationEnter(dt);
}

bool SceneWorkUpdate::Execute(float dt) {
  std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  return screen && screen->Update(dt);
}
