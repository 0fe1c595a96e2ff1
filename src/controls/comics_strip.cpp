/*
 * Drives one strip through waiting, appearing, showing bubbles and finished. SetState resets or
 * reveals the strip. Update fades it in, then shows one bubble at a time, each after the previous
 * one has finished typing and the wait between bubbles is over. Clicks end the fade, the typing or
 * the wait early, and ShowReplic and ShowAllReplics jump ahead. m_current equal to the number of
 * bubbles means no bubble is current.
 */
#include "controls/comics.h"

#include <lua.hpp>

#include "controls/comics_tables.h"
#include "controls/gui_common_controls_file.h"
#include "controls/stretched_picture.h"
#include "core/debug.h"
#include "core/list_walk.h"
#include "core/program_services.h"
#include "entities/entity.h"
#include "framework/ascreen.h"
#include "framework/developer_mode.h"
#include "hgecolor.h"
#include "hgeparticle.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {

// Only entities that draw a Magic Particles effect have one to stop or start.
void StopParticles(Entity& entity) {
  if (entity.GetStrategyType() == Entity::kMagicParticles) {
    MagicParticles effect = entity.GetMagicParticles();
    if (effect.IsInitialized()) effect.Stop();
  }
  // Any particle system the entity has is stopped as well, whatever its strategy type.
  if (hgeParticleSystem* particles = entity.GetParticles()) particles->Stop();
}

void FireParticles(Entity& entity) {
  if (entity.GetStrategyType() == Entity::kMagicParticles) {
    MagicParticles effect = entity.GetMagicParticles();
    if (effect.IsInitialized()) effect.Start(false);
  }
  if (hgeParticleSystem* particles = entity.GetParticles()) particles->Fire();
}

}  // namespace

ComicsContainer::Comics::Comics(const std::string& id, int guiId, float x, float y, float w,
                                float h)
    : AControl(id, guiId, x, y, w, h, "comics") {}

ComicsContainer::Comics::~Comics() = default;

void ComicsContainer::Comics::LoadFromLuaTable(lua_State* L, const std::string& screenId,
                                               AScreen* screen) {
  AControl::LoadFromLuaTable(L, screenId, screen);
  LuaStackTopGuard guard(L);
  m_sprite = lua_copy_sprite(L, "sprite");
  // Each entry in "replics" must be a table of kind "comics_replic".
  ForEachComicsPart(L, "replics", "comics_replic", screenId, kGuiCommonControlsFile, 5329, 5347, [&] {
    if (!gui) throw crush_exception(kGuiCommonControlsFile, __LINE__, "control " + GetId() + " is in no GUI.");
    auto* replic = new ComicsReplic("", 0, 0.0f, 0.0f, 1.0f, 1.0f);
    // The bubble goes into the GUI before loading, as the strips do in the container.
    gui->AddCtrl(replic);
    m_replics.push_back(replic);
    replic->LoadFromLuaTable(L, screenId, screen);
    replic->SetHide(true);
    AddChild(replic);
    if (screen) screen->RegisterControlId(replic->GetId(), replic->id);
  });
  // No bubble is current until the fade ends.
  m_current = m_replics.size();
}

// ---- states ----

void ComicsContainer::Comics::SetState(int state) {
  m_state = state;
  if (state == kAppearing || state == kWaiting) {
    m_appearLeft = m_appearTime;
    for (ComicsReplic* replic : m_replics) replic->SetHide(true);
    for (const auto& entity : GetEntities()) StopParticles(*entity);
    SetEnabledFlag(false);
  } else if (state == kFinished) {
    SetEnabledFlag(true);
    // Finishing shows every bubble but leaves m_current as it is.
    for (ComicsReplic* replic : m_replics) replic->SetHide(false);
  } else {
    SetEnabledFlag(true);
  }
}

void ComicsContainer::Comics::Update(float dt) {
  AControl::Update(dt);
  if (m_paused) return;
  if (m_state == kAppearing) {
    if (m_appearLeft > 0.0f) {
      // Colour is set before dt is subtracted. For example, with an appear time of 2 and 0.5 left,
      // alpha is 1 - 0.5/2 = 0.75. Once appearLeft reaches zero or below, the next Update finishes
      // the fade.
      SetColor(hgeColorRGB(1.0f, 1.0f, 1.0f, 1.0f - m_appearLeft / m_appearTime).GetHWColor());
      m_appearLeft -= dt;
    } else {
      FinishAppearing();
    }
  } else if (m_state == kShowingReplics) {
    // One Update after the last bubble has been passed, the strip becomes finished.
    if (m_current >= m_replics.size()) {
      SetState(kFinished);
    } else if (CurrentReplicTyped()) {
      m_replicTimer -= dt;
      if (m_replicTimer < 0.0f) {
        m_replicTimer = m_timeBetweenReplics;
        ++m_current;
        ShowCurrentReplic();
      }
    }
  }
}

void ComicsContainer::Comics::FinishAppearing() {
  m_appearLeft = 0.0f;
  SetColor(0xFFFFFFFF);
  m_state = kShowingReplics;
  // The fade ends at opaque white, and the first bubble becomes current.
  m_current = 0;
  m_replicTimer = m_timeBetweenReplics;
  ShowCurrentReplic();
  ShowEntities();
}

void ComicsContainer::Comics::ShowCurrentReplic() {
  if (m_current >= m_replics.size()) return;
  ComicsReplic* replic = m_replics[m_current];
  replic->SetHide(false);
  if (m_typing) replic->StartTyping(replic->GetText(), 0.0f, m_typingSpeed, "");
}

void ComicsContainer::Comics::ShowEntities() {
  // The handler may change the strip's entities.
  WalkForwards(GetEntities(), [this](const std::shared_ptr<Entity>& entity) {
    bool shown = true;
    // On a successful call one value is popped from the program's Lua stack. If the call fails,
    // shown stays true and the entity is shown.
    if (m_onEntityShow.Call("s>b", entity->GetId(), &shown)) lua_pop(GetProgramServices().lua, 1);
    entity->SetHidden(!shown);
    if (shown) FireParticles(*entity);
  });
}

bool ComicsContainer::Comics::CurrentReplicTyped() const {
  // Expects m_current to point at a bubble; every caller checks that first.
  return m_replics[m_current]->GetState() == Label::kFinishTyping;
}

// ---- clicks and drawing ----

bool ComicsContainer::Comics::MouseLButton(bool down) {
  if (IsDeveloperMode()) return AControl::MouseLButton(down);
  if (down) return false;
  if (m_state == kAppearing) {
    // Zero left makes the next Update finish the fade.
    m_appearLeft = 0.0f;
  } else if (m_state == kFinished) {
    // A finished strip sends the click on, and the container ends its pause.
    if (AControl* parent = GetParent()) parent->MouseLButton(false);
  } else if (m_state == kShowingReplics && m_current < m_replics.size()) {
    if (CurrentReplicTyped()) {
      m_replicTimer = 0.0f;
    } else {
      ComicsReplic* replic = m_replics[m_current];
      // Setting the bubble's own text again shows the whole text, cutting the typing short.
      replic->SetText(replic->GetText());
    }
  }
  return false;
}

void ComicsContainer::Comics::Render() {
  // A waiting strip draws none of its own picture, but its children still render.
  if (m_state != kWaiting) RenderStretchedPicture(m_sprite.get(), color, rect, GetOffsetRect());
  AControl::Render();
}

// ---- jumps and settings ----

void ComicsContainer::Comics::ShowReplic(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_replics.size())
    throw crush_exception(kGuiCommonControlsFile, 5621, "incorrect replic index for comics with id:" + GetId());
  // Bubbles 0 up to index inclusive are shown with their whole text.
  for (int i = 0; i <= index; ++i) {
    m_replics[i]->SetHide(false);
    m_replics[i]->SetText(m_replics[i]->GetText());
  }
  // The last one shown is current: the next one comes after the wait, as
  // when it had been typed.
  SetState(kShowingReplics);
  // m_current is set after SetState; for showing bubbles, SetState only enables the strip.
  m_current = static_cast<std::size_t>(index);
  m_replicTimer = m_timeBetweenReplics;
}

void ComicsContainer::Comics::ShowAllReplics() {
  for (ComicsReplic* replic : m_replics) {
    replic->SetHide(false);
    replic->SetText(replic->GetText());
  }
  // The state is left as it is; a strip showing bubbles becomes finished on its next Update.
  m_current = m_replics.size();
}

void ComicsContainer::Comics::SetPaused(bool paused) {
  m_paused = paused;
  // Pausing reaches each bubble too, so their labels stop along with the strip.
  for (ComicsReplic* replic : m_replics) replic->SetPaused(paused);
}

void ComicsContainer::Comics::SetFont(const std::shared_ptr<hgeFont>& font) {
  for (ComicsReplic* replic : m_replics) replic->SetFont(font);
}

int ComicsContainer::Comics::GetCurrentReplicIndex() const {
  return m_current < m_replics.size() ? static_cast<int>(m_current) : -1;
}
