// The steps of entering and leaving a screen, driven by the scene works.
#include <algorithm>

#include "framework/ascreen.h"
#include "framework/fade_overlay.h"
#include "framework/typed_while_changing.h"
#include "core/program_services.h"
#include "lua/user_data_file.h"

namespace {

// Loops that run "until finished" never take a step of less than this, and
// give up after kMaxSteps.
constexpr float kMinStep = 1.0f / 60.0f;
constexpr int kMaxDialogSteps = 100;
constexpr int kMaxTransformSteps = 3600;

float LoopStep(float dt) { return dt > kMinStep ? dt : kMinStep; }

}  // namespace

template <typename Controls>
void AScreen::FastForwardDialogs(const Controls& controls, float dt) {
  const float step = LoopStep(dt) * 4.0f;
  for (hgeGUIObject* ctrl : controls) {
    const IQueueControl* dialog = dynamic_cast<const IQueueControl*>(ctrl);
    if (!dialog) continue;
    for (int i = 0; i < kMaxDialogSteps && dialog->GetDialogState() == 2; ++i) ctrl->Update(step);
  }
}

std::vector<hgeGUIObject*> AScreen::RegisteredControls() {
  std::vector<hgeGUIObject*> controls;
  for (const auto& entry : m_controlIds)
    if (hgeGUIObject* ctrl = m_gui.GetCtrl(entry.second)) controls.push_back(ctrl);
  return controls;
}

void AScreen::LoadBackgroundResources() {
  if (m_background) m_background->LoadResources();
}

void AScreen::LoadAhead() {
  if (m_background) m_background->LoadAhead();
}

bool AScreen::Load(float dt) {
  ScreenServices& services = GetProgramServices().screens;
  LoadBackgroundResources();
  m_freed = false;
  m_loaded = true;
  m_gui.Reset();
  m_gui.Enter();
  if (services.cursors) services.cursors->Select("default");
  m_musicFade = true;
  FastForwardDialogs(std::vector<hgeGUIObject*>(m_dialogs.begin(), m_dialogs.end()), dt);
  FadeOverlay::SetClock(0.0f);
  m_onFadeIn.Call("");
  return true;
}

bool AScreen::UpdateFadeIn(float dt) {
  const float progress = FadeOverlay::Advance(dt);
  FadeOverlay::SetColor(FadeOverlay::BlackWithAlpha(1.0f - std::min(progress, 1.0f)));
  if (m_background) m_background->Update(dt);
  // A field focused as the screen loads keeps what is typed while it shows,
  // and what was typed since the change began.
  m_gui.GiveTypedCharacters(typed_while_changing::Take());
  const bool done = progress > 1.0f;
  if (done) FadeOverlay::SetOn(false);
  return done;
}

bool AScreen::AnimationEnter(float dt) {
  // The controls animate their entry without taking input, but for what is
  // typed (as in the fade-in).
  m_gui.GiveTypedCharacters();
  const bool wasBlocked = m_gui.IsBlocked();
  m_gui.SetBlocked(true);
  m_gui.Update(dt);
  m_gui.SetBlocked(wasBlocked);
  for (hgeGUIObject* ctrl : RegisteredControls())
    if (!ctrl->IsDone()) return false;
  return true;
}

bool AScreen::AnimationLeave(float dt) {
  // A GUI blocked by a script would never reach its leave test; while leaving
  // it takes no input anyway.
  const bool wasBlocked = m_gui.IsBlocked();
  m_gui.SetBlocked(false);
  const int result = m_gui.Update(dt);
  m_gui.SetBlocked(wasBlocked);
  if (result != -1) return false;
  // A screen left before its fade-in ended (one that leads on as it loads)
  // is still under the overlay: the fade-out goes on from there.
  const float darkness = FadeOverlay::Darkness();
  FadeOverlay::SetOn(true);
  FadeOverlay::SetProgress(darkness);
  return true;
}

bool AScreen::UpdateFadeOut(float dt) {
  const float progress = FadeOverlay::Advance(dt);
  FadeOverlay::SetColor(FadeOverlay::BlackWithAlpha(progress));
  const bool done = progress > 1.0f;
  if (done) {
    FastForwardDialogs(RegisteredControls(), dt);
  }
  return done;
}

void AScreen::FinishControlTransforms(float dt) {
  const float step = LoopStep(dt);
  // A finished transform calls Lua, which may register more controls.
  for (hgeGUIObject* ctrl : RegisteredControls()) {
    IScreenControl* control = dynamic_cast<IScreenControl*>(ctrl);
    if (!control) continue;
    for (int i = 0; i < kMaxTransformSteps && control->HasTransforms(); ++i)
      control->UpdateTransforms(step);
    if (control->HasTransforms()) control->FinishTransforms();
  }
}

bool AScreen::FreeResources(float dt) {
  if (m_freed) return true;
  ScreenServices& services = GetProgramServices().screens;
  FinishControlTransforms(dt);
  if (services.particles) services.particles->StopAll();
  if (services.magicParticles) services.magicParticles->StopAll();
  if (services.sound) {
    if (m_musicFade) services.sound->FadeOutMusic();
    services.sound->FadeOutReplic(0.4f);
    services.sound->FadeOutAllLongEffects(0.4f);
  }
  m_onFadeOut.Call("");
  FadeOverlay::SetClock(0.0f);
  // A save that fails while the player plays on is reported, not fatal.
  if (m_type == "location") SaveUserDataDuringPlay();
  m_freed = true;
  m_loaded = false;
  return true;
}
