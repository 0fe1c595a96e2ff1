/*
 * A dialog control that fades in and out on program events. Loading registers the dialog with
 * Player for the names in on_show_event and on_hide_event. OnEvent sends each name to Show or
 * Hide, which only set m_state and m_timer, and Update moves the state machine (hidden, fading in,
 * visible, fading out, shaking) forward each frame. A dialog shown with a "queue" sender waits in
 * the screen's dialog queue: while another dialog is at the front, it neither updates nor renders.
 * The factory makes a full-screen SpecialButton with each dialog. The button shades the screen
 * outside the dialog and shakes the dialog when clicked. m_counted makes each opening reported to
 * the owner screen answered by exactly one closing.
 */
#include "controls/dialog.h"

#include <algorithm>
#include <cmath>

#include "controls/control_factory.h"
#include "controls/gui_settings.h"
#include "controls/mirrored_back.h"
#include "core/common.h"
#include "core/debug.h"
#include "core/player.h"
#include "core/program_services.h"
#include "framework/ascreen.h"
#include "framework/developer_mode.h"
#include "hgesprite.h"
#include "lua/current_screen_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"

namespace {

const char kDialogFile[] = "src\\controls\\dialog.cpp";
const char kDialogLoader[] = "Dialog::LoadFromLuaTableSpecial";
// A fade lasts 0.5 s; Update's alpha, m_timer * 1000 / 500, is m_timer divided by this.
constexpr float kFadeTime = 0.5f;
constexpr float kShakeTime = 0.5f;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The sender's text selects options: "queue" in Show and "now" in Hide.
bool SenderSays(const Event& event, const char* word) {
  return event.GetSender().find(word) != std::string::npos;
}

std::uint32_t WhiteWithAlpha(float alpha) {
  return hgeColorRGB(1.0f, 1.0f, 1.0f, alpha).GetHWColor();
}

// The array of event names in field `key`; its elements are strings or
// numbers.
std::vector<std::string> ReadEventNames(lua_State* L, const char* key, const std::string& id) {
  // The guard restores the stack on return and on throw. Numbers are accepted and turned into
  // their text by lua_tostring.
  LuaStackTopGuard guard(L);
  lua_getfield(L, -1, key);
  if (!lua_istable(L, -1))
    throw crush_exception(kDialogFile, __LINE__,
                          std::string("No '") + key + "' field id dialog with id ='" + id + "'.");
  std::vector<std::string> names;
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    // Thrown for an element that is neither a string nor a number.
    if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
      throw crush_exception(kDialogLoader, __LINE__, "Nil value occure");
    names.push_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  return names;
}

}  // namespace

// ---- Dialog ----

Dialog::Dialog(const std::string& id, int guiId, float x, float y, float w, float h,
               const hgeSprite* backSprite)
    : AControl(id, guiId, x, y, w, h, "dialog"),
      m_outsideColor(GetDialogOutsideColor()) {
  // A dialog starts hidden; its back sprite is copied, not shared.
  SetVisibleFlag(false);
  SetEnabledFlag(true);
  SetSavedEnabled(true);
  if (backSprite) m_back = std::make_unique<hgeSprite>(*backSprite);
}

Dialog::~Dialog() {
  if (Player* player = Player::Get()) {
    for (const std::string& name : m_showEvents) player->RemoveListener(name, this);
    for (const std::string& name : m_hideEvents) player->RemoveListener(name, this);
  }
  // The button and the dialog each clear the other's pointer when destroyed, so whichever goes
  // first leaves the other holding null.
  if (m_button) m_button->m_dialog = nullptr;
  if (m_queue && m_queue->Contains(this)) m_queue->Close(this);
}

void Dialog::SetSpecialButton(SpecialButton* button) {
  m_button = button;
  if (button) button->m_dialog = this;
}

// ---- loading ----

void Dialog::LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) {
  m_owner = screen;
  // Without a screen there is no queue, and CountOpened counts nothing.
  m_queue = screen ? screen->GetDialogQueue() : nullptr;
  AControl::LoadFromLuaTable(L, screenId, screen);
}

void Dialog::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  m_back = lua_copy_sprite(L, "back_sprite");
  m_onShowSnd = lua_get_string(L, "on_show_snd", "");
  m_onHideSnd = lua_get_string(L, "on_hide_snd", "");
  m_onShakingSnd = lua_get_string(L, "on_shaiking_snd", "");
  m_priority = lua_get_int_field(L, "priority", 0);
  m_onFinishFadeout.LoadFromLua(L, "on_finish_fadeout", false, TableOwner());
  m_onStartShow.LoadFromLua(L, "on_start_show", false, TableOwner());
  m_onAppear.LoadFromLua(L, "on_appear", false, TableOwner());
  m_updateMouseOver = lua_get_bool_field(L, "update_mouse_over", true);
  // Only kind "dialog" reads outside_color; an empty value keeps the default. The special button
  // takes this colour, so its shade over the screen matches.
  if (GetKind() == "dialog") {
    const std::string text = lua_get_string(L, "outside_color", "");
    m_outsideColor = hgeColorRGB(text.empty() ? GetDialogOutsideColor() : StringToUInt(text));
    if (m_button) m_button->SetColor(m_outsideColor.GetHWColor());
  }
  SetContainer(true);

  // Both fields are required, since ReadEventNames throws when one is missing. Names are kept even
  // without a Player, so OnEvent can still sort them.
  const std::vector<std::string> show = ReadEventNames(L, "on_show_event", AControl::GetId());
  const std::vector<std::string> hide = ReadEventNames(L, "on_hide_event", AControl::GetId());
  Player* player = Player::Get();
  for (const std::string& name : show) {
    if (player) player->AddListener(name, this);
    m_showEvents.push_back(name);
  }
  for (const std::string& name : hide) {
    if (player) player->AddListener(name, this);
    m_hideEvents.push_back(name);
  }
  // Loading always ends hidden.
  SetHide(true);
}

void Dialog::DumpSpecial(std::string& out) const {
  out += "priority = " + std::to_string(m_priority);
}

// ---- showing and hiding ----

void Dialog::SetHide(bool hide) {
  // The colour is reset to white with alpha 0 so a later fade-in starts from invisible.
  AControl::SetHide(hide);
  SetColor(0x00FFFFFF);
  ShowSpecialButton(!hide);
}

void Dialog::ShowSpecialButton(bool shown) {
  if (!m_button) return;
  m_button->SetEnabledFlag(shown);
  m_button->SetVisibleFlag(shown);
  if (shown)
    MoveControlBack(m_button);
  else
    MoveControlAway(m_button);
}

void Dialog::SetShown(bool shown) {
  // A queued dialog that comes up under a held press must not take its
  // release as a click, as one shown at once does not.
  if (shown && !bVisible && gui) gui->ReleaseLock();
  SetHide(!shown);
  ShowSpecialButton(shown);
  // The show notification goes out once for each stretch of being shown, because m_showNotified is
  // cleared when the dialog is hidden.
  if (shown && !m_showNotified) SendShowNotification();
  m_showNotified = shown;
  if (shown && m_state == kHidden) m_state = kFadeToVisible;
}

void Dialog::SendShowNotification() {
  DispatchProgramEvent(Event("SHOW_DIALOG_EVENT", GetId(), 0));
  m_onStartShow.Call("s", GetId());
}

void Dialog::CountOpened() {
  // Openings are counted only when there is an owner, so CountClosed's use of m_owner follows from
  // m_counted.
  if (m_counted || !m_owner) return;
  m_counted = true;
  m_owner->OnDialogOpened();
}

void Dialog::CountClosed() {
  if (!m_counted) return;
  m_counted = false;
  m_owner->OnDialogClosed();
}

bool Dialog::IsShowEvent(const std::string& name) const { return Contains(m_showEvents, name); }

bool Dialog::IsHideEvent(const std::string& name) const { return Contains(m_hideEvents, name); }

void Dialog::OnEvent(const Event& event) {
  // Events are ignored while the owner screen is not current. A name found in neither list throws.
  if (!IsOwnerScreenCurrent()) return;
  if (IsShowEvent(event.GetName())) {
    Show(event);
  } else if (IsHideEvent(event.GetName())) {
    Hide(event);
  } else {
    throw crush_exception(kDialogFile, __LINE__,
                          "unknown event name '" + event.GetName() + "'. in dialog on event.");
  }
}

void Dialog::Show(const Event& event) {
  // A shaking dialog is on screen at full alpha: its timer is the shake's,
  // and a fade-in from it would jump.
  if (m_state == kVisible || m_state == kFadeToVisible || m_state == kShaking) return;
  if (gui) {
    // Clearing the focus and the lock keeps a control under the dialog from holding a press.
    gui->SetFocus(-1);
    gui->ReleaseLock();
  }
  SetHide(false);
  // A fade-out cut short goes on as a fade-in from where it stood.
  if (m_timer <= 0.0f) m_timer = kFadeTime;
  m_state = kFadeToVisible;
  m_showNotified = false;
  CountOpened();
  // A queued dialog that is not at the front waits hidden, and its notification is left to
  // SetShown. A dialog that is not queued, or is already at the front, notifies at once.
  if (SenderSays(event, "queue") && m_queue && !m_queue->Contains(this)) {
    m_queue->Push(this);
    IQueueControl* front = m_queue->Front(false);
    if (front && front->GetId() != GetId()) m_state = kHidden;
  } else {
    SendShowNotification();
  }
  // A zero step applies the first alpha at once. The show sound waits for a real frame, since
  // Update plays it only when dt is not 0.
  Update(0.0f);
}

void Dialog::Hide(const Event& event) {
  // "now" hides the dialog at once, even one already fading out or hidden. Otherwise a dialog
  // already on its way out is left alone.
  const bool now = SenderSays(event, "now");
  if ((m_state == kFadeToInvisible || m_state == kHidden) && !now) return;
  // Only a fade-in's time carries over; a shake's would start the fade-out
  // below full alpha.
  if (m_timer <= 0.0f || m_state == kShaking) m_timer = kFadeTime;
  // A zero rect clears any shake offset.
  SetRect(hgeRect(0.0f, 0.0f, 0.0f, 0.0f));
  m_state = kFadeToInvisible;
  DispatchProgramEvent(Event("HIDE_DIALOG_EVENT", GetId(), 0));
  PlaySound(m_onHideSnd);
  if (!now) return;
  m_state = kHidden;
  m_timer = 0.0f;
  // Hiding at once does here what FinishFadeOut does at the end of a fade: it frees the queue
  // slot, hides the dialog and counts it closed.
  if (m_queue && m_queue->Contains(this)) m_queue->Close(this);
  SetHide(true);
  CountClosed();
}

void Dialog::StartShaking() {
  // Only a dialog fully on screen shakes; shaking again restarts the 0.5 s.
  if (m_state != kVisible && m_state != kShaking) return;
  m_timer = kShakeTime;
  m_state = kShaking;
  SetEnabledFlag(true);
  SetVisibleFlag(true);
  m_shakeStart = hge ? hge->Timer_GetTime() : 0.0f;
  PlaySound(m_onShakingSnd);
}

void Dialog::PlaySound(const std::string& name) const {
  AudioManager* audio = GetProgramServices().audio;
  if (!name.empty() && audio) audio->PlayEffect(name, false);
}

// ---- per frame ----

bool Dialog::IsWaitingInQueue() {
  if (!m_queue || !m_queue->Contains(this)) return false;
  // A dialog the queue holds back by filter waits even at the front. Otherwise it waits unless it
  // is the front dialog.
  if (m_queue->ContainsFiltered(this)) return true;
  IQueueControl* front = m_queue->Front(false);
  return !front || front->GetId() != GetId();
}

void Dialog::UpdateMouseOver() {
  if (!m_updateMouseOver || !hge) return;
  float x = 0.0f;
  float y = 0.0f;
  hge->Input_GetMousePos(&x, &y);
  CursorManager* cursors = GetProgramServices().cursors;
  if (rect.TestPoint(x, y) && cursors) cursors->ShowSystemCursor(true);
}

void Dialog::ApplyAlpha(float alpha) { SetColor(WhiteWithAlpha(alpha)); }

// While the dialog waits in the queue, its state and timer are frozen.
void Dialog::Update(float dt) {
  if (IsWaitingInQueue()) return;
  UpdateMouseOver();
  AControl::Update(dt);
  switch (m_state) {
    case kFadeToVisible:
      if (!m_onShowSnd.empty() && !m_showSoundPlayed && dt != 0.0f) {
        PlaySound(m_onShowSnd);
        m_showSoundPlayed = true;
      }
      if (m_timer > 0.0f) {
        // The alpha is set before the timer drops: at 0.5 it is 0, at 0.25 it is 0.5. The frame
        // after the timer runs out sets full white and calls on_appear.
        ApplyAlpha(1.0f - m_timer * 1000.0f / 500.0f);
        m_timer -= dt;
      } else {
        m_state = kVisible;
        m_showSoundPlayed = false;
        m_onAppear.Call("s", GetId());
        m_timer = 0.0f;
        SetColor(0xFFFFFFFF);
      }
      break;
    case kFadeToInvisible:
      // Here the timer drops first, so the alpha is m_timer / 0.5 of what is left.
      m_timer -= dt;
      if (m_timer > 0.0f)
        ApplyAlpha(m_timer * 1000.0f / 500.0f);
      else
        FinishFadeOut();
      break;
    case kVisible:
      // Full alpha comes back if something, such as SetHide's transparent white, cleared it while
      // the dialog was visible.
      if ((color >> 24) == 0) SetColor(0xFFFFFFFF);
      break;
    case kShaking:
      m_timer -= dt;
      if (m_timer > 0.0f) {
        const float t = (hge ? hge->Timer_GetTime() : 0.0f) - m_shakeStart;
        // w = 10 * (π / 2) / 0.5 = 10π rad/s, so x swings ±3 pixels five times a second and y
        // swings ±1 pixel.
        const float w = 10.0f * (kPi / 2.0f) / 0.5f;
        const float x = 3.0f * std::sin(w * t);
        const float y = std::cos(w * (t + 1.57079f));
        SetRect(hgeRect(x, y, x, y));
      } else {
        m_state = kVisible;
        m_timer = 0.0f;
        SetRect(hgeRect(0.0f, 0.0f, 0.0f, 0.0f));
      }
      break;
    default:
      break;
  }
}

void Dialog::FinishFadeOut() {
  m_state = kHidden;
  m_timer = 0.0f;
  ShowSpecialButton(false);
  const bool queued = m_queue && m_queue->Contains(this);
  // The slot is removed before the callbacks, and the queue is refreshed last, so the next queued
  // dialog comes up after on_finish_fadeout has run.
  if (queued) m_queue->RemoveSlot(this);
  SetHide(true);
  CountClosed();
  m_onFinishFadeout.Call("s", GetId());
  if (queued) m_queue->Refresh();
}

void Dialog::Render() {
  if (IsWaitingInQueue()) return;
  // Without a back sprite, nothing is drawn, not even the children.
  if (!bVisible || !m_back) return;
  RenderMirroredBack(*m_back, rect, GetOffsetRect(), color);
  AControl::Render();
}

// ---- the special button ----

Dialog::SpecialButton::SpecialButton()
    : Button("", 0, 0.0f, 0.0f, 0.0f, 0.0f, "spacial_btn") {
  // The button covers the whole screen. It starts static, hidden and disabled, and the dialog
  // shows it through ShowSpecialButton.
  if (hge)
    SetBounds(hgeRect(0.0f, 0.0f, static_cast<float>(hge->System_GetState(HGE_SCREENWIDTH)),
                      static_cast<float>(hge->System_GetState(HGE_SCREENHEIGHT))));
  bStatic = true;
  SetVisibleFlag(false);
  SetEnabledFlag(false);
  SetOwnColor(0);
}

Dialog::SpecialButton::~SpecialButton() {
  if (m_dialog) m_dialog->m_button = nullptr;
}

Dialog& Dialog::SpecialButton::GetDialog() const {
  // This happens once the dialog has been destroyed and has cleared the link.
  if (!m_dialog) throw crush_exception(kDialogFile, __LINE__, "can't find dialog in 'next' guiControl.");
  return *m_dialog;
}

const std::string& Dialog::SpecialButton::GetId() const {
  // While linked, the button answers with its dialog's id.
  return m_dialog ? m_dialog->GetId() : AControl::GetId();
}

void Dialog::SpecialButton::Render() {
  if (IsDeveloperMode()) {
    AControl::Render();
    return;
  }
  if (!bEnabled || !bVisible || !hge) return;
  // The shade's alpha is the button's own alpha scaled by the dialog's. Example: own alpha 128
  // with the dialog at half alpha gives about 64, so the shade fades along with the dialog.
  const float dialogAlpha = static_cast<float>(GetDialog().color >> 24) / 255.0f;
  const float alpha = static_cast<float>(color >> 24) * dialogAlpha;
  const std::uint32_t shade =
      (static_cast<std::uint32_t>(alpha) << 24) | (color & 0x00FFFFFF);
  hgeSprite quad(0, 0.0f, 0.0f, rect.x2 - rect.x1, rect.y2 - rect.y1);
  quad.SetColor(shade);
  quad.Render(0.0f, 0.0f);
}

bool Dialog::SpecialButton::MouseLButton(bool down) {
  if (IsDeveloperMode()) return AControl::MouseLButton(down);
  // Releasing a click outside the dialog shakes it; the click goes no further.
  if (!down) GetDialog().StartShaking();
  return false;
}

bool Dialog::SpecialButton::MouseRButton(bool down) { return MouseLButton(down); }

// ---- factory ----

ControlFactoryEntry DialogControlKind() {
  ControlFactoryEntry entry;
  entry.create = [](hgeGUI& gui) -> AControl* {
    // The button is added to the GUI before the dialog, which the factory adds once create
    // returns.
    auto* button = new Dialog::SpecialButton();
    gui.AddCtrl(button);
    auto* dialog = new Dialog("", 0, 0.0f, 0.0f, 0.0f, 0.0f);
    dialog->SetSpecialButton(button);
    return dialog;
  };
  // After loading, the dialog is hidden again; after registering, it goes into the screen's
  // embedded members.
  entry.afterLoad = [](AControl& control) { control.SetHide(true); };
  entry.afterRegister = [](AControl& control, AScreen* screen) {
    if (screen) screen->GetEmbeddedMember().insert(&control);
  };
  return entry;
}
