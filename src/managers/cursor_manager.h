// CursorManager: the drawn cursors by name, the current one, the system
// (OS) cursor mode, hiding, and the entity dragged with the mouse.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "hge_engine_ref.h"
#include "hgerect.h"
#include "hgevector.h"
#include "managers/cursor.h"
#include "core/object.h"

class Entity;
class IScreenCursors;
struct lua_State;

// Where a dragged entity whose box is `box` goes so that the box stays inside
// `bounds`: the shifted box's top-left corner plus the hot spot.
hgeVector PlaceInside(const hgeRect& bounds, const hgeRect& box, const hgeVector& hotSpot);

// The Windows cursor id for a cursor name (the last table row whose text the
// name contains), 0 when no row matches.
int SystemCursorId(const std::string& name);

class CursorManager : public Object {
 public:
  CursorManager();
  ~CursorManager() override;

  // Replaces a cursor of the same name; a replaced current cursor is
  // replaced as the current one too.
  void Add(const std::shared_ptr<Helpers::Cursor>& cursor);
  void Select(const std::string& name);
  void Update(float dt);
  void Render();
  void Hide(bool hidden, bool resync);
  void SetSystemCursor(bool useSystem, bool takeOsPosition);
  void ShowSystemCursor(bool show);
  void DisableButtons(bool disable);
  void DisableRightButton(bool disable);
  void AttachEntity(const std::shared_ptr<Entity>& entity) { m_attached = entity; }
  void DetachEntity() { m_attached.reset(); }
  // Empty once the control that held the attached entity is gone.
  std::shared_ptr<Entity>& GetAttachedEntity() {
    DropOrphan();
    return m_attached;
  }

  Helpers::Cursor* GetCurrent() const { return m_current.get(); }
  Helpers::Cursor* Find(const std::string& name) const;
  bool IsHidden() const { return m_hidden; }

 private:
  void ResyncMouse();
  // An entity whose holding control was deleted (its screen went) is let go:
  // it belonged to that control's screen.
  void DropOrphan();
  void RenderAttachedEntity();

  hgeEngineRef m_hge;
  std::map<std::string, std::shared_ptr<Helpers::Cursor>> m_cursors;
  std::shared_ptr<Helpers::Cursor> m_current;
  bool m_systemCursor = false;
  bool m_hidden = false;
  bool m_forcedVisible = false;
  std::shared_ptr<Entity> m_attached;
};

// A manager with the cursor of LoadDefaultCursor(L) added and selected as
// "default". The system-cursor setting is the caller's to apply.
std::unique_ptr<CursorManager> MakeCursorManager(lua_State* L);

// The cursors as screens select them: the installed manager, or nothing while
// none is installed.
IScreenCursors& CursorsForScreens();
