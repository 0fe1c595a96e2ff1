/*
 * Runs a comics container: loading builds each strip into the GUI and subscribes the container to
 * its start events on the player. The first start event begins the first strip. Update then moves
 * to the next strip once the current one is finished and the pause between strips has run out.
 * Clicks cut the fade, typing or pause short, and Reset, ShowComics and ShowAll jump between
 * states. m_current equal to the number of strips means no strip is current; this is the case
 * after loading, after Reset and after the last strip.
 */
#include "controls/comics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/comics_tables.h"
#include "controls/gui_common_controls_file.h"
#include "controls/stretched_picture.h"
#include "core/debug.h"
#include "core/player.h"
#include "core/string_helpers.h"
#include "framework/ascreen.h"
#include "framework/developer_mode.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

ComicsContainer::ComicsContainer(const std::string& id, int guiId, float x, float y, float w,
                                 float h)
    : AControl(id, guiId, x, y, w, h, "comics_container") {}

ComicsContainer::~ComicsContainer() {
  // Without a player at destruction time there is nothing to unsubscribe from.
  if (Player* player = Player::Get())
    for (const std::string& name : m_startEvents) player->RemoveListener(name, this);
}

// ---- loading ----

void ComicsContainer::LoadFromLuaTable(lua_State* L, const std::string& screenId,
                                       AScreen* screen) {
  AControl::LoadFromLuaTable(L, screenId, screen);
  // The guard puts the Lua stack top back when the loader returns, whatever the readers pushed.
  LuaStackTopGuard guard(L);
  m_timeBetweenReplics = lua_get_number_field(L, "time_between_replics", 1.0f);
  m_timeBetweenComics = lua_get_number_field(L, "time_between_comics", 1.0f);
  m_appearTime = lua_get_number_field(L, "comics_appear_time", 1.0f);
  m_typing = lua_get_bool_field(L, "need_replic_typing", false);
  m_typingSpeed = lua_get_number_field(L, "replic_typing_speed", 1.0f);
  // At no speed a bubble would never finish typing and the story never go on.
  if (m_typing && (!(m_typingSpeed > 0.0f) || std::isinf(m_typingSpeed)))
    throw crush_exception(kGuiCommonControlsFile, __LINE__,
                          "typing speed must be a positive number: " +
                              NumberText(m_typingSpeed) + " (comics " + GetId() +
                              ", replic_typing_speed)");
  m_needClickForNextReplic = lua_get_bool_field(L, "need_click_for_next_replic", false);
  m_needClickForNextComics = lua_get_bool_field(L, "need_click_for_next_comics", false);
  m_useClickForTextSetting = lua_get_bool_field(L, "use_click_for_text_setting", false);
  m_onStarted.LoadFromLua(L, "on_comics_started", false, TableOwner());
  m_onComplete.LoadFromLua(L, "on_comics_complete", false, TableOwner());
  m_onEntityShow.LoadFromLua(L, "on_graphics_entity_show", false, TableOwner());
  // The font is read now but applied only after LoadComics, because the bubbles it goes to do not
  // exist before then.
  const std::shared_ptr<hgeFont> font = lua_get_font(L, "font", false);
  ReadStartEvents(L);
  m_sprite = lua_copy_sprite(L, "sprite");
  LoadComics(L, screenId, screen);
  // No strip is current until a start event arrives.
  m_current = m_comics.size();
  if (font)
    for (Comics* comics : m_comics) comics->SetFont(font);
}

void ComicsContainer::ReadStartEvents(lua_State* L) {
  LuaStackTopGuard guard(L);
  lua_getfield(L, -1, "start_events");
  if (!lua_istable(L, -1))
    throw crush_exception(kGuiCommonControlsFile, 4952,
                          "No 'start_events' field id comics with id = '" + GetId() + "'.");
  const int count = static_cast<int>(lua_objlen(L, -1));
  Player* player = Player::Get();
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    // A number is accepted too; lua_tostring turns it into its text, so 3 becomes "3".
    if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
      throw crush_exception("ComicsContainer::LoadFromLuaTable", 4958, "Nil value occure");
    const std::string name = lua_tostring(L, -1);
    lua_pop(L, 1);
    // Without a player the name is still recorded, so OnEvent can match it.
    if (player) player->AddListener(name, this);
    m_startEvents.push_back(name);
  }
}

void ComicsContainer::LoadComics(lua_State* L, const std::string& screenId, AScreen* screen) {
  ForEachComicsPart(L, "comics", "comics", screenId, kGuiCommonControlsFile, 4983, 5008, [&] {
    // The container's GUI owns every strip; without one there is nowhere to add the strip.
    if (!gui) throw crush_exception(kGuiCommonControlsFile, __LINE__, "control " + GetId() + " is in no GUI.");
    auto* comics = new Comics("", 0, 0.0f, 0.0f, 1.0f, 1.0f);
    comics->SetAppearTime(m_appearTime);
    comics->SetTimeBetweenReplics(m_timeBetweenReplics);
    comics->SetEntityShowHandler(m_onEntityShow);
    // The strip is added to the GUI before its table is loaded because its own loader needs gui
    // set to add its bubbles.
    gui->AddCtrl(comics);
    m_comics.push_back(comics);
    comics->LoadFromLuaTable(L, screenId, screen);
    // Each strip starts hidden and waiting until its turn comes.
    comics->SetHide(true);
    comics->SetState(Comics::kWaiting);
    comics->SetReplicTyping(m_typing);
    comics->SetTypingSpeed(m_typingSpeed);
    AddChild(comics);
    // Registering the id lets the screen find the strip by the id its table gave it.
    if (screen) screen->RegisterControlId(comics->GetId(), comics->id);
  });
}

// ---- running ----

namespace {

// Visible, enabled and back from the hide shift, leaving its bubbles and
// entities as they are.
void Uncover(AControl* control) {
  control->SetVisibleFlag(true);
  control->SetEnabledFlag(true);
  MoveControlBack(control);
}

}  // namespace

void ComicsContainer::OnEvent(const Event& event) {
  // A name that is not one of this container's start events is an error, not something to ignore.
  if (std::find(m_startEvents.begin(), m_startEvents.end(), event.GetName()) ==
      m_startEvents.end())
    throw crush_exception(kGuiCommonControlsFile, 5181, "can't find event name '" + event.GetName() + "'.");
  // Only the first start event counts; later ones return here.
  if (m_started) return;
  Start();
  m_started = true;
  m_paused = false;
}

void ComicsContainer::Start() {
  SetEnabledFlag(true);
  m_paused = false;
  // After loading or Reset, m_current equals the size, so a start begins at the first strip; a
  // strip made current by ShowComics is kept.
  if (m_current >= m_comics.size()) m_current = 0;
  if (Comics* comics = GetCurrentComics()) {
    if (comics->GetState() == Comics::kWaiting) comics->SetState(Comics::kAppearing);
    // A zero step applies the first fade colour. Since appearLeft equals appearTime, alpha is 1 -
    // 1 = 0 and the strip starts fully transparent; with an appear time of 0 it finishes appearing
    // at once.
    comics->Update(0.0f);
    Uncover(comics);
  }
  m_comicsTimer = m_timeBetweenComics;
  m_onStarted.Call("s", GetId());
  // With no strips the container completes right after it starts.
  if (!GetCurrentComics()) m_onComplete.Call("s", GetId());
}

void ComicsContainer::Update(float dt) {
  AControl::Update(dt);
  Comics* comics = GetCurrentComics();
  // The pause counts down only while the current strip is finished and the container is not
  // paused.
  if (!comics || m_paused || comics->GetState() != Comics::kFinished) return;
  m_comicsTimer -= dt;
  // The timer has to go below zero. With 1.0 seconds and 0.4 per frame it reads 0.6, then 0.2,
  // then -0.2, so the next strip comes on the third frame.
  if (m_comicsTimer < 0.0f) {
    m_comicsTimer = m_timeBetweenComics;
    NextComics();
  }
}

void ComicsContainer::NextComics() {
  ++m_current;
  Comics* comics = GetCurrentComics();
  // Past the last strip there is no current strip; completion is reported once, and later Updates
  // return early.
  if (!comics) {
    m_onComplete.Call("s", GetId());
    return;
  }
  // Uncover comes before SetState because appearing clears the enabled flag that Uncover sets, so
  // the strip stays disabled while it fades in.
  Uncover(comics);
  comics->SetState(Comics::kAppearing);
}

bool ComicsContainer::MouseLButton(bool down) {
  if (IsDeveloperMode()) return AControl::MouseLButton(down);
  if (down) return false;
  if (Comics* comics = GetCurrentComics()) {
    if (comics->GetState() == Comics::kShowingReplics)
      comics->MouseLButton(false);
    else if (comics->GetState() == Comics::kFinished)
      m_comicsTimer = 0.0f;
  }
  // Always false: the container never reports a click as handled.
  return false;
}

void ComicsContainer::Render() {
  RenderStretchedPicture(m_sprite.get(), color, rect, GetOffsetRect());
  AControl::Render();
}

// ---- jumps ----

void ComicsContainer::Reset() {
  SetVisibleFlag(true);
  m_started = false;
  m_paused = false;
  m_current = m_comics.size();
  for (Comics* comics : m_comics) {
    comics->SetState(Comics::kWaiting);
    comics->SetHide(true);
  }
}

void ComicsContainer::ShowComics(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_comics.size())
    throw crush_exception(kGuiCommonControlsFile, 5217, "incorrect comics index for comics container with id:" +
                                           GetId());
  // Every earlier strip is finished, showing all its bubbles and uncovered. The strip at index
  // keeps its own state and visibility; only m_current moves to it.
  for (int i = 0; i < index; ++i) {
    m_comics[i]->SetState(Comics::kFinished);
    m_comics[i]->Update(0.0f);
    Uncover(m_comics[i]);
  }
  m_current = static_cast<std::size_t>(index);
}

void ComicsContainer::ShowAll() {
  for (Comics* comics : m_comics) {
    comics->SetState(Comics::kFinished);
    comics->Update(0.0f);
    Uncover(comics);
  }
  // With none current, Update waits for nothing and completion is not reported.
  m_current = m_comics.size();
}

ComicsContainer::Comics* ComicsContainer::GetCurrentComics() const {
  return m_current < m_comics.size() ? m_comics[m_current] : nullptr;
}

int ComicsContainer::GetCurrentComicsIndex() const {
  return m_current < m_comics.size() ? static_cast<int>(m_current) : -1;
}

void ComicsContainer::ShowReplic(int index) {
  if (Comics* comics = GetCurrentComics()) comics->ShowReplic(index);
}

int ComicsContainer::GetCurrentReplicIndex() const {
  const Comics* comics = GetCurrentComics();
  return comics ? comics->GetCurrentReplicIndex() : -1;
}

void ComicsContainer::SetTimeBetweenReplics(float seconds) {
  m_timeBetweenReplics = seconds;
  for (Comics* comics : m_comics) comics->SetTimeBetweenReplics(seconds);
}
