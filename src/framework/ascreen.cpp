/*
 * Builds a screen from its Lua script: the constructor runs the script file, finds the global
 * table named by the screen's id and hands it to LoadScreenTable, which reads fade handlers, the
 * dark flag, background, complex animations and controls, building the last three through
 * factories in ScreenServices. Where no factory exists for a background or animations, the part is
 * skipped with a log line. The screen also keeps a text-id to GUI-id map and dialog bookkeeping:
 * visible dialogs are found by walking GUI controls and keeping those in m_dialogs, and a count of
 * open dialogs fires ALL_DIALOGS_CLOSED_ON_SCREEN when it falls to zero on the current screen.
 */
#include "framework/ascreen.h"

#include <lua.hpp>

#include <exception>

#include "core/program_services.h"
#include "framework/agame_window.h"
#include "core/debug.h"
#include "core/player.h"
#include "core/screen_services.h"
#include "lua/lua_script_file.h"
#include "lua/lua_stack_guard.h"

namespace {

void LogMissingService(HGE* engine, const std::string& screenId, const char* key) {
  if (engine)
    engine->System_Log("screen %s: \"%s\" skipped, nothing builds it yet", screenId.c_str(),
                       key);
}

}  // namespace

AScreen::AScreen(HGE* engine, const std::string& scriptFile, const std::string& id)
    : AScreen(engine, scriptFile, id, true) {}

AScreen::AScreen(HGE* engine, const std::string& scriptFile, const std::string& id,
                 bool loadTable)
    : Object(id), m_engine(engine), m_scriptFile(scriptFile) {
  // Set before the early return, so table-less screens get it too.
  m_gui.SetNavMode(HGEGUI_NONAVKEYS);
  if (!loadTable) return;
  lua_State* L = GetProgramServices().lua;
  if (!L) throw crush_exception("src\\common.cpp", __LINE__, "Lua is not initialized.");
  // Held for the rest of the constructor, including the throws below.
  LuaStackTopGuard guard(L);
  // A failed load or run leaves its message on top of the stack; a non-string there gives the
  // generic message.
  if (LoadScriptFile(L, scriptFile) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
    const char* text = lua_tostring(L, -1);
    if (!text) throw crush_exception("AScreen::AScreen", __LINE__, "Nil value occure");
    throw crush_exception("src\\common.cpp", __LINE__, text);
  }
  // The table stays at -1 for LoadScreenTable, which pops it.
  lua_getglobal(L, id.c_str());
  if (!lua_istable(L, -1))
    throw crush_exception("src\\common.cpp", __LINE__, id + " - is not a valid screen table");
  try {
    LoadScreenTable(L);
  } catch (...) {
    // No destructor runs for a screen that failed to load, and the members
    // go in reverse order: the controls built so far go now, as there.
    m_dialogQueue.Clear();
    while (hgeGUIObject* ctrl = m_gui.GetFirstCtrl()) m_gui.DelCtrl(ctrl->id);
    m_dialogs.clear();
    throw;
  }
  // The starting position is recorded so Update reports MOUSE_MOVE_EVENT only after real movement.
  if (m_engine) m_engine->Input_GetMousePos(&m_mousePos.x, &m_mousePos.y);
}

// Expects the screen table at -1; each lua_getfield is balanced, and the final pop of 2 drops
// controls together with the screen table.
void AScreen::LoadScreenTable(lua_State* L) {
  ScreenServices& services = GetProgramServices().screens;
  m_onFadeOut.LoadFromLua(L, "on_fade_out", false, "screen " + GetId());
  m_onFadeIn.LoadFromLua(L, "on_fade_in", false, "screen " + GetId());
  m_needDarkOnFocusLost = lua_get_bool_field(L, "need_dark_on_focus_lost", true);

  lua_getfield(L, -1, "background");
  // Only presence is tested here; the factory reads the field itself by name.
  const bool hasBackground = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (hasBackground) {
    if (services.makeBackground)
      m_background = services.makeBackground(m_engine, L, "background", GetId());
    else
      LogMissingService(m_engine, GetId(), "background");
  }

  lua_getfield(L, -1, "complex_animations");
  if (lua_istable(L, -1)) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    if (count > 0 && !services.makeComplexAnimation)
      LogMissingService(m_engine, GetId(), "complex_animations");
    // The loop stops at once when no factory exists; each element is pushed and popped so the
    // animations table stays at -1, and null results are skipped.
    for (int i = 1; i <= count && services.makeComplexAnimation; ++i) {
      lua_rawgeti(L, -1, i);
      std::shared_ptr<IScreenComplexAnimation> animation = services.makeComplexAnimation(L, this);
      if (animation) m_complexAnimations.push_back(std::move(animation));
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);

  lua_getfield(L, -1, "controls");
  if (!lua_isnil(L, -1)) {
    try {
      // Without a controls factory the field is skipped silently; exceptions not derived from
      // std::exception pass through unwrapped.
      if (services.loadControls) services.loadControls(L, &m_gui, GetId(), this);
    } catch (const std::exception& e) {
      throw crush_exception("src\\common.cpp", __LINE__,
                            "error loading screen \"" + m_scriptFile + "\" course: " + e.what());
    }
  }
  lua_pop(L, 2);
}

AScreen::~AScreen() {
  // The controls go first, while the queue and the dialog set they refer to
  // still exist; an emptied queue shows no other dialog meanwhile.
  m_dialogQueue.Clear();
  while (hgeGUIObject* ctrl = m_gui.GetFirstCtrl()) m_gui.DelCtrl(ctrl->id);
  m_dialogs.clear();
  m_background.reset();
}

void AScreen::OnFrame(float) {}

void AScreen::RenderLayer(const std::string&) {}

void AScreen::RestoreFoundState() {}

void AScreen::EmptyHook() {}

void AScreen::CanUserClickAnyItem(IObject*, const std::string&, const std::string&) {}

IBackGround* AScreen::GetBackground() {
  return m_background ? m_background->GetBackGround() : nullptr;
}

void AScreen::AddEffect(const std::shared_ptr<IScreenEffect>& effect) {
  if (effect) m_effects.push_back(effect);
}

void AScreen::ResetComplexAnimations() {
  for (std::size_t i = 0; i < m_complexAnimations.size(); ++i) m_complexAnimations[i]->Reset();
}

bool AScreen::IsComplexAnimationPlaying() {
  for (const auto& animation : m_complexAnimations)
    if (animation->IsPlaying()) return true;
  return false;
}

// A duplicate text id throws and the first mapping stays.
void AScreen::RegisterControlId(const std::string& id, int guiId) {
  if (!m_controlIds.emplace(id, guiId).second)
    throw crush_exception("src\\common.cpp", __LINE__, "second id: " + id + " in screen: " + GetId());
}

// -1 for an unknown id; CurrentControl relies on that value.
int AScreen::FindControlId(const std::string& id) {
  auto it = m_controlIds.find(id);
  return it == m_controlIds.end() ? -1 : it->second;
}

// ---- dialogs ----

std::vector<hgeGUIObject*> AScreen::VisibleDialogs() {
  // In GUI order, so that the last one is the one drawn on top.
  std::vector<hgeGUIObject*> visible;
  for (hgeGUIObject* ctrl = m_gui.GetFirstCtrl(); ctrl; ctrl = ctrl->next)
    if (ctrl->bVisible && m_dialogs.count(ctrl)) visible.push_back(ctrl);
  return visible;
}

namespace {

const std::string& ControlTextId(hgeGUIObject* ctrl) {
  // A static empty string lets a reference be returned for controls that are not IObjects.
  static const std::string none;
  const IObject* object = dynamic_cast<const IObject*>(ctrl);
  return object ? object->GetId() : none;
}

}  // namespace

// Returns at the first visible dialog whose id differs, e.g. visible A and B with id A gives
// m_openDialogs != 0; with only A visible it is false with no reset, and with none visible the
// count is resynced to 0.
bool AScreen::IsAnyDialogOnScreen(const std::string& id) {
  const std::vector<hgeGUIObject*> visible = VisibleDialogs();
  for (hgeGUIObject* dialog : visible)
    if (ControlTextId(dialog) != id) return m_openDialogs != 0;
  if (visible.empty()) m_openDialogs = 0;
  return false;
}

void AScreen::OnDialogOpened() { ++m_openDialogs; }

// A close at zero is ignored; the event fires only on the step from 1 to 0, and only when the
// current screen has this id.
void AScreen::OnDialogClosed() {
  if (m_openDialogs == 0) return;
  if (--m_openDialogs != 0) return;
  std::shared_ptr<IScreen> current = AGameWindow::GetCurrentScreen();
  if (current && current->GetId() == GetId())
    DispatchProgramEvent("ALL_DIALOGS_CLOSED_ON_SCREEN");
}

std::string AScreen::DumpVisibleDialogs() {
  std::string text;
  // One id per line in GUI order; a dialog that is not an IObject gives an empty line.
  for (hgeGUIObject* dialog : VisibleDialogs()) text += ControlTextId(dialog) + "\n";
  return text;
}

hgeGUIObject* AScreen::GetTopVisibleDialog() {
  const std::vector<hgeGUIObject*> visible = VisibleDialogs();
  return visible.empty() ? nullptr : visible.back();
}
