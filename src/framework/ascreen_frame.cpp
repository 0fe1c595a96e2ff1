// A screen's per-frame work and drawing.
#include <sstream>

#include "core/program_services.h"
#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "core/debug.h"
#include "core/debug_font.h"
#include "hgefont.h"
#include "framework/developer_mode.h"
#include "framework/fade_overlay.h"
#include "framework/game_clock.h"
#include "managers/schedule_event_manager.h"
#include "core/player.h"
#include "core/screen_services.h"

bool AScreen::IsCurrent() const {
  // The cast matters: with two bases, this and the IScreen subobject may sit at different
  // addresses.
  return AGameWindow::GetCurrentScreen().get() == static_cast<const IScreen*>(this);
}

// Each step that runs content may leave the screen (another made current,
// this one deleted): the rest of the update is then not this screen's to run.
bool AScreen::Update(float dt) {
  ScreenServices& services = GetProgramServices().screens;
  // Taken before anything runs; sound updates run unconditionally, outside the leave checks.
  const LeaveCheck here(*this);
  if (GameClock::IsRunning()) m_screenTime += dt;
  if (services.sound) {
    services.sound->UpdateMusic(dt);
    services.sound->UpdateAmbient(dt);
    services.sound->UpdateLongEffects();
  }
  int activated = -1;
  // Steps run in order and stop after the first one that leaves the screen, which makes left true.
  const bool left = here.Run(
      [dt] {
        if (ScheduleEventManager* schedule = GetProgramServices().schedule) schedule->Update(dt);
      },
      [&] {
        // Also checked between animations, since one animation's update may leave the screen.
        for (std::size_t i = 0; i < m_complexAnimations.size() && !here.Left(); ++i)
          m_complexAnimations[i]->Update(dt);
      },
      [&] {
        if (m_background) m_background->Update(dt);
        // Background first, then the GUI, whose return value is the activated control id.
        activated = m_gui.Update(dt);
      },
      [&] {
        // Only ids 1 to 1023 are dispatched.
        if (activated == -1 || activated == 0 || activated >= 1024) return;
        // The screen's own handler goes first; the fallback runs only when it declines and the
        // screen is still current.
        if (!OnControlActivated(activated) && !here.Left()) DispatchActivatedControl(activated);
      },
      [&] { UpdateEffects(dt); }, [&] { OnFrame(dt); });
  // Once left, particles and the mouse check are skipped; the result is false on every path.
  if (left) return false;
  if (services.particles) services.particles->Update(dt);
  if (services.magicParticles) services.magicParticles->Update(dt);

  if (m_engine) {
    hgeVector mouse;
    m_engine->Input_GetMousePos(&mouse.x, &mouse.y);
    if (mouse != m_mousePos) {
      m_mousePos = mouse;
      DispatchProgramEvent("MOUSE_MOVE_EVENT");
    }
  }
  return false;
}

void AScreen::DispatchActivatedControl(int id) {
  hgeGUIObject* ctrl = m_gui.GetCtrl(id);
  if (!dynamic_cast<IScreenControl*>(ctrl))
    throw crush_exception("src\\common.cpp", __LINE__,
                          "ERROR: cast class exception. control id '" + std::to_string(id));
  const IObject* object = dynamic_cast<const IObject*>(ctrl);
  if (m_engine)
    m_engine->System_Log("WARNING: not handled click on control with id: %s, %d. on screen id: %s",
                         object ? object->GetId().c_str() : "", id, GetId().c_str());
}

// An effect whose Update returns true counts as finished; a second pass asks each again with dt 0
// and keeps those returning false, e.g. of three effects with the second finished, the first and
// third remain.
void AScreen::UpdateEffects(float dt) {
  // Index walks: an effect may add effects.
  bool anyFinished = false;
  for (std::size_t i = 0; i < m_effects.size(); ++i) {
    std::shared_ptr<IScreenEffect> effect = m_effects[i];
    if (effect->Update(dt)) anyFinished = true;
  }
  if (!anyFinished) return;
  std::vector<std::shared_ptr<IScreenEffect>> kept;
  for (std::size_t i = 0; i < m_effects.size(); ++i) {
    std::shared_ptr<IScreenEffect> effect = m_effects[i];
    if (!effect->Update(0.0f)) kept.push_back(effect);
  }
  m_effects.swap(kept);
}

namespace {

// An untextured, alpha-blended rectangle.
void RenderColorQuad(HGE* engine, float x1, float y1, float x2, float y2, std::uint32_t color) {
  // No texture, depth 0.5, corners from top-left going clockwise.
  hgeQuad quad{};
  const float xs[4] = {x1, x2, x2, x1};
  const float ys[4] = {y1, y1, y2, y2};
  for (int i = 0; i < 4; ++i) quad.v[i] = hgeVertex{xs[i], ys[i], 0.5f, color, 0.0f, 0.0f};
  quad.tex = 0;
  quad.blend = BLEND_DEFAULT;
  engine->Gfx_RenderQuad(&quad);
}

void RenderFrame(HGE* engine, const hgeRect& r, std::uint32_t color) {
  engine->Gfx_RenderLine(r.x1, r.y1, r.x2, r.y1, color);
  engine->Gfx_RenderLine(r.x2, r.y1, r.x2, r.y2, color);
  engine->Gfx_RenderLine(r.x2, r.y2, r.x1, r.y2, color);
  engine->Gfx_RenderLine(r.x1, r.y2, r.x1, r.y1, color);
}

}  // namespace

void AScreen::RenderScreenQuad(std::uint32_t color) {
  if (!m_engine) return;
  // Covers the whole screen at the engine's current size.
  RenderColorQuad(m_engine, 0.0f, 0.0f,
                  static_cast<float>(m_engine->System_GetState(HGE_SCREENWIDTH)),
                  static_cast<float>(m_engine->System_GetState(HGE_SCREENHEIGHT)), color);
}

// Draw order: GUI, particles, fade quad over them, developer overlay on top.
void AScreen::Render() {
  ScreenServices& services = GetProgramServices().screens;
  m_gui.Render();
  if (services.particles) services.particles->Render();
  if (services.magicParticles) services.magicParticles->Render();
  if (FadeOverlay::IsOn()) RenderScreenQuad(FadeOverlay::GetColor());
  if (IsDeveloperMode()) RenderDeveloperOverlay();
}

void AScreen::RenderBackground() {
  if (m_background) m_background->Render();
}

void AScreen::RenderDarkOverlay() { RenderScreenQuad(0xB4000000); }

void AScreen::RenderDeveloperOverlay() {
  if (!m_engine) return;
  float mx = 0.0f, my = 0.0f;
  m_engine->Input_GetMousePos(&mx, &my);
  hgeGUIObject* ctrl = m_gui.FindCtrlAt(mx, my, true);
  if (!dynamic_cast<IScreenControl*>(ctrl)) return;

  RenderFrame(m_engine, ctrl->rect, 0xAF000000);

  hgeFont* font = GetDebugFont();
  if (!font) return;
  std::ostringstream out;
  const IObject* object = dynamic_cast<const IObject*>(ctrl);
  out << (object ? object->Dump() : std::string()) << "\nmouse pos: {" << mx << ", " << my << "}";
  const std::string text = out.str();
  const float w = font->GetStringWidth(text.c_str());
  const float h = font->GetStringHeight(text.c_str());
  const float screenW = static_cast<float>(m_engine->System_GetState(HGE_SCREENWIDTH));
  const float screenH = static_cast<float>(m_engine->System_GetState(HGE_SCREENHEIGHT));
  // The label goes 32 px left of the cursor in the right half and above it in the lower half, e.g.
  // with width 800 and mx 600, x = 568 - w.
  const float x = mx > screenW / 2.0f ? mx - 32.0f - w : mx + 32.0f;
  const float y = my > screenH / 2.0f ? my - h : my;
  const std::uint32_t color = font->GetColor();
  // The previous color is restored afterwards, so other users of the shared debug font keep
  // theirs.
  font->SetColor(0xFF00FF00);
  font->printfb(x, y, w, h, HGETEXT_LEFT | HGETEXT_TOP, "%s", text.c_str());
  font->SetColor(color);
}
