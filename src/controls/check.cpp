/*
 * Runs the check box: the back picture is drawn, with the pin over it while the value is true. A
 * left release that lands on the back picture toggles the value and reports it to on_click. A
 * right release inside the rectangle reports the current value to on_mouse_r_button. In developer
 * mode both mouse handlers hand over to AControl, and a later table load replaces the pictures and
 * handlers read earlier.
 */
#include "controls/check.h"

#include "controls/stretched_picture.h"
#include "core/program_services.h"
#include "framework/developer_mode.h"
#include "hgesprite.h"
#include "lua/lua_table_readers.h"
#include "managers/cursor_manager.h"

namespace {

// A click may come while the cursor is hidden by a drag: show it again.
void ResyncSystemCursor() {
  // Some setups have no cursor manager in the services; then nothing is done.
  if (CursorManager* cursors = GetProgramServices().cursors) cursors->ShowSystemCursor(true);
}

}  // namespace

Check::Check(const std::string& id, int guiId, float x, float y, float w, float h)
    : AControl(id, guiId, x, y, w, h, "check") {
  bStatic = false;
  SetEnabledFlag(true);
  SetSavedEnabled(true);
}

Check::~Check() { FreeSprites(); }

void Check::FreeSprites() {
  m_back.reset();
  m_pin.reset();
}

void Check::Render() {
  const hgeRect& offset = GetOffsetRect();
  RenderStretchedPicture(m_back.get(), color, rect, offset);
  // The pin uses the same colour, rectangle and offset as the back, so it always sits exactly over
  // it.
  if (m_value) RenderStretchedPicture(m_pin.get(), color, rect, offset);
  AControl::Render();
}

bool Check::MouseLButton(bool down) {
  if (IsDeveloperMode()) return AControl::MouseLButton(down);
  // Only the release counts, and the cursor is read at that moment: a press inside and a release
  // outside toggles nothing.
  if (down) return false;
  float x = 0.0f;
  float y = 0.0f;
  hge->Input_GetMousePos(&x, &y);
  // This goes through HitTest, so a release over a transparent texel of the back picture is not a
  // click.
  if (!HitTest(x, y)) return false;
  ResyncSystemCursor();
  // The value flips before the call, so the handler gets the new value: false becomes true and
  // on_click receives true.
  m_value = !m_value;
  m_onClick.Call("b", m_value);
  return true;
}

bool Check::MouseRButton(bool down) {
  if (IsDeveloperMode()) return AControl::MouseRButton(down);
  if (down) return false;
  float x = 0.0f;
  float y = 0.0f;
  hge->Input_GetMousePos(&x, &y);
  // The rectangle, not the picture: transparent corners take right clicks.
  if (!rect.TestPoint(x, y)) return false;
  ResyncSystemCursor();
  m_onMouseRButton.Call("b", m_value);
  return true;
}

bool Check::HitTest(float x, float y) {
  // With no back picture there are no texels to test, so the base rectangle test decides.
  if (!m_back) return AControl::HitTest(x, y);
  return HitsStretchedPicture(m_back.get(), rect, x, y);
}

void Check::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  // The old pictures are dropped first, so loading a second time replaces them instead of keeping
  // both sets.
  FreeSprites();
  m_back = lua_copy_sprite(L, "back_sprite");
  m_pin = lua_copy_sprite(L, "pin_sprite");
  m_onClick.LoadFromLua(L, "on_click", false, TableOwner());
  m_onMouseRButton.LoadFromLua(L, "on_mouse_r_button", false, TableOwner());
}

void Check::DumpSpecial(std::string& out) const {
  AControl::DumpSpecial(out);
  out += "value = ";
  out += m_value ? "1" : "0";
}

void Check::OnEvent(const Event& event) {
  // Events the base refuses leave the value untouched.
  if (!AcceptEvent(event)) return;
  bool value = false;
  // The value changes only when the handler call succeeds; a missing or failing handler keeps the
  // old value.
  if (CallEventHandler(event, &value)) m_value = value;
}
