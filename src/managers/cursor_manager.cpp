/*
 * Keeps the drawn cursors by name and the current one, and switches between them and the operating
 * system's pointer. Select changes the drawn cursor and, in system mode, the OS cursor through a
 * name-to-id table. Update and Render act on the drawn cursor only outside system mode. Render
 * also draws the entity dragged with the mouse, kept inside its holder's rectangle.
 */
#include "managers/cursor_manager.h"

#include <hge.h>

#include "entities/entity.h"
#include "hgegui.h"
#include "core/math_2d.h"
#include "core/program_services.h"
#include "core/screen_services.h"

namespace {

struct SystemCursorRow {
  const char* text;
  int id;
};

// Names are matched as substrings from the last row up, so longer names placed later win over
// their prefixes: "sizewe" is tried before "size", and "uparrow" before "arrow".
const SystemCursorRow kSystemCursors[] = {
    {"appstarting", 32650}, {"arrow", 32512},    {"cross", 32515},  {"hand", 32649},
    {"help", 32651},        {"ibeam", 32513},    {"icon", 32641},   {"_no", 32648},
    {"size", 32640},        {"sizeall", 32646},  {"sizenesw", 32643}, {"sizens", 32645},
    {"sizenwse", 32642},    {"sizewe", 32644},   {"uparrow", 32516}, {"wait", 32514},
    {"default", 32512},
};

class ScreenCursors : public IScreenCursors {
 public:
  void Select(const std::string& name) override {
    if (CursorManager* cursors = GetProgramServices().cursors) cursors->Select(name);
  }
};

}  // namespace

hgeVector PlaceInside(const hgeRect& bounds, const hgeRect& box, const hgeVector& hotSpot) {
  const hgeRect moved = MoveRectInside(bounds, box);
  // Example: a shifted box with top-left (750, 10) and hot spot (5, 5) puts the entity at (755,
  // 15).
  return hgeVector(moved.x1 + hotSpot.x, moved.y1 + hotSpot.y);
}

int SystemCursorId(const std::string& name) {
  for (int row = static_cast<int>(sizeof(kSystemCursors) / sizeof(kSystemCursors[0])) - 1;
       row >= 0; --row)
    if (name.find(kSystemCursors[row].text) != std::string::npos) return kSystemCursors[row].id;
  return 0;
}

std::unique_ptr<CursorManager> MakeCursorManager(lua_State* L) {
  auto manager = std::make_unique<CursorManager>();
  // LoadDefaultCursor throws when the script, texture or layout fails, so no manager is returned
  // then.
  manager->Add(LoadDefaultCursor(L));
  manager->Select("default");
  return manager;
}

IScreenCursors& CursorsForScreens() {
  static ScreenCursors cursors;
  return cursors;
}

CursorManager::CursorManager() : Object("cursor_manager") {}

CursorManager::~CursorManager() = default;

void CursorManager::Add(const std::shared_ptr<Helpers::Cursor>& cursor) {
  if (!cursor) return;
  std::shared_ptr<Helpers::Cursor>& slot = m_cursors[cursor->GetId()];
  // operator[] creates an empty slot for a new name; the m_current test keeps a null current from
  // equalling that empty slot and silently selecting the new cursor.
  if (m_current && m_current == slot) m_current = cursor;
  slot = cursor;
}

Helpers::Cursor* CursorManager::Find(const std::string& name) const {
  const auto it = m_cursors.find(name);
  return it == m_cursors.end() ? nullptr : it->second.get();
}

void CursorManager::Select(const std::string& name) {
  const auto it = m_cursors.find(name);
  // An unknown name keeps the current cursor but can still set the OS cursor below.
  if (it != m_cursors.end()) m_current = it->second;
  if (!m_systemCursor) return;
  const int id = SystemCursorId(name);
  // Id 0 means no table row matched, and the OS cursor is left as it was.
  if (id) m_hge->System_SetState(static_cast<hgeIntState>(HGE_SYSTEMCURSOR), id);
}

void CursorManager::Update(float dt) {
  // A hidden cursor does not advance, even while it is forced visible.
  if (!m_systemCursor && !m_hidden && m_current) m_current->Update(dt);
}

void CursorManager::DropOrphan() {
  if (m_attached && m_attached->IsHolderGone()) m_attached.reset();
}

void CursorManager::Render() {
  // The orphan is dropped first so an entity whose screen went is never drawn.
  DropOrphan();
  if (m_attached) RenderAttachedEntity();
  if (!m_systemCursor && m_current && (!m_hidden || m_forcedVisible)) m_current->Render();
}

void CursorManager::RenderAttachedEntity() {
  Entity& entity = *m_attached;
  float x = 0.0f, y = 0.0f;
  m_hge->Input_GetMousePos(&x, &y);
  // The position is set first so the bounding box and hot spot are taken at the mouse.
  entity.SetPosition(x, y);
  // A dragged item never leaves the control holding it, or else the screen.
  hgeRect bounds(0.0f, 0.0f, static_cast<float>(m_hge->System_GetState(HGE_SCREENWIDTH)),
                 static_cast<float>(m_hge->System_GetState(HGE_SCREENHEIGHT)));
  if (const auto* holder = dynamic_cast<const hgeGUIObject*>(entity.GetHolder()))
    bounds = holder->rect;
  const hgeVector place = PlaceInside(bounds, entity.GetBoundingBox(), entity.GetHotSpot());
  entity.SetPosition(place.x, place.y);
  entity.Render();
}

void CursorManager::ResyncMouse() {
  float x = 0.0f, y = 0.0f;
  m_hge->Input_GetMousePos(&x, &y);
  m_hge->Input_SetMousePos(x, y);
}

void CursorManager::Hide(bool hidden, bool resync) {
  m_hidden = hidden;
  if (m_systemCursor) m_hge->System_SetState(HGE_HIDEMOUSE, hidden);
  if (resync) ResyncMouse();
}

void CursorManager::SetSystemCursor(bool useSystem, bool takeOsPosition) {
  m_systemCursor = useSystem;
  // The OS pointer is hidden whenever the drawn cursor is used, and shown in system mode.
  m_hge->System_SetState(HGE_HIDEMOUSE, !useSystem);
  float x = 0.0f, y = 0.0f;
  if (takeOsPosition)
    m_hge->Input_GetOsMousePos(&x, &y);
  else
    m_hge->Input_GetMousePos(&x, &y);
  m_hge->Input_SetMousePos(x, y);
}

void CursorManager::ShowSystemCursor(bool show) {
  // The OS pointer is touched only when the cursor is hidden in system mode; otherwise only the
  // flag that Render reads changes.
  if (m_hidden && m_systemCursor) {
    m_hge->System_SetState(HGE_HIDEMOUSE, !show);
    if (show) ResyncMouse();
  }
  m_forcedVisible = show;
}

void CursorManager::DisableButtons(bool disable) {
  m_hge->System_SetState(HGE_IGNOREMOUSEBUTTONS, disable);
}

void CursorManager::DisableRightButton(bool disable) {
  m_hge->System_SetState(HGE_IGNORERIGHTBUTTON, disable);
}
