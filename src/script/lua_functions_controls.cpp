/*
 * Script functions that read and write the common properties of one GUI control of the current
 * screen, found by the string id in argument 1. A control hidden by the off-screen shift keeps its
 * rect moved right by GetGuiHideOffset. The getters take that offset off x1 through VisibleX1, and
 * the setters work on the shown place and then restore the shift. Each setter returns no results,
 * each getter pushes its values through PushResults, and Found joins the id read and the lookup
 * for the simpler functions.
 */
#include "script/lua_functions_controls.h"

#include "controls/acontrol.h"
#include "hgecolor.h"
#include "script/find_control.h"
#include "script/script_conventions.h"

namespace {

// x1 as it is while the control is shown.
float VisibleX1(const AControl& control) {
  // While moved away, the stored x1 is the shown x plus the offset: with offset d, a stored 100 +
  // d reads as 100.
  return IsControlMovedAway(&control) ? control.rect.x1 - GetGuiHideOffset() : control.rect.x1;
}

// Reads argument 1 as the id, reports failures under the error name's function and the given line,
// and dereferences what find_control returns.
AControl& Found(lua_State* L, const ErrorName& name, int line) {
  return *find_control<AControl>(ArgString(L, 1, name, line), name.function);
}

}  // namespace

int lua_control_set_focus(lua_State* L) {
  const std::string id = ArgString(L, 1, script_errors::kControlSetFocus, __LINE__);
  const std::shared_ptr<IScreen> screen = CurrentScreen(__LINE__);
  // An id the screen does not know gives -1, which clears the focus.
  if (hgeGUI* gui = screen->GetGui()) gui->SetFocus(screen->FindControlId(id));
  return 0;
}

int lua_control_set_position(lua_State* L) {
  const std::string id = ArgString(L, 1, script_errors::kControlSetPosition, __LINE__);
  const float x = ArgFiniteFloat(L, 2, "position");
  const float y = ArgFiniteFloat(L, 3, "position");
  AControl& control = *find_control<AControl>(id, script_errors::kControlSetPosition.function);
  // MoveBy takes a delta from the current rect, so a hidden control is first brought back. The
  // delta then lands it on (x, y) as shown, and MoveControlAway puts the shift back. Shown at
  // (100, 50) and set to (120, 60), the delta is (20, 10).
  if (IsControlMovedAway(&control)) {
    MoveControlBack(&control);
    control.MoveBy(x - control.rect.x1, y - control.rect.y1);
    MoveControlAway(&control);
  } else {
    control.MoveBy(x - control.rect.x1, y - control.rect.y1);
  }
  return 0;
}

int lua_control_get_position(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_get_position", __LINE__);
  const AControl& control = FindControlInline<AControl>(id, "control_get_position", __LINE__);
  // Only x carries the shift, so y is reported as stored.
  return PushResults(L, VisibleX1(control), control.rect.y1);
}

int lua_control_get_rect(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_get_rect", __LINE__);
  const AControl& control = FindControlInline<AControl>(id, "control_get_rect", __LINE__);
  return PushResults(L, VisibleX1(control), control.rect.y1, control.rect.x2 - control.rect.x1,
                     control.rect.y2 - control.rect.y1);
}

int lua_control_set_rect(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_set_rect", __LINE__);
  AControl& control = FindControlInline<AControl>(id, "control_set_rect", __LINE__);
  const float x = ArgFiniteFloat(L, 2, "position");
  const float y = ArgFiniteFloat(L, 3, "position");
  const float w = ArgFiniteFloat(L, 4, "size");
  const float h = ArgFiniteFloat(L, 5, "size");
  // The state is read before SetBounds, because the test below covers a hidden control that
  // SetBounds leaves no longer counted as moved away.
  const bool wasAway = IsControlMovedAway(&control);
  control.SetBounds(hgeRect(x, y, x + w, y + h));
  // Children and entities stay where they are: a hidden control gets its
  // own rect shifted away again, but its children, already away, are not
  // shifted a second time.
  if (wasAway && !IsControlMovedAway(&control)) {
    const float offset = GetGuiHideOffset();
    // The rect is stored shifted by the offset, so the arguments stay the shown place: (10, 20,
    // 30, 40) with offset d gives bounds (10 + d, 20, 40 + d, 60).
    control.SetBounds(hgeRect(x + offset, y, x + w + offset, y + h));
  }
  return 0;
}

int lua_control_set_visible(lua_State* L) {
  AControl& control = Found(L, script_errors::kControlSetVisible, __LINE__);
  control.SetVisibleFlag(ArgBool(L, 2));
  return 0;
}

int lua_control_get_visible(lua_State* L) {
  return PushResults(L, Found(L, "control_get_visible", __LINE__).bVisible);
}

int lua_control_get_color(lua_State* L) {
  // Channels are pushed as alpha, red, green, blue, the same order control_set_color takes them
  // in.
  const hgeColorRGB color(Found(L, "control_get_color", __LINE__).color);
  return PushResults(L, color.a, color.r, color.g, color.b);
}

int lua_control_set_color(lua_State* L) {
  // Any count other than five (the id and four channels) fails before an argument is read.
  if (!ArgCountIsExactly(L, 5)) Fail(__LINE__, "Incorrect parameters count.");
  const std::string id = ArgString(L, 1, "control_set_color", __LINE__);
  const float a = ArgFiniteFloat(L, 2, "alpha");
  const float r = ArgFiniteFloat(L, 3, "color");
  const float g = ArgFiniteFloat(L, 4, "color");
  const float b = ArgFiniteFloat(L, 5, "color");
  // Each channel is clamped to 0..1 before packing, so none spills into the
  // next byte.
  const std::uint32_t packed = hgeColorRGB(r, g, b, a).GetHWColor();
  find_control<AControl>(id, "control_set_color")->SetColor(packed);
  return 0;
}

int lua_control_set_hide(lua_State* L) {
  AControl& control = Found(L, "control_set_hide", __LINE__);
  control.SetHide(ArgBool(L, 2));
  return 0;
}

int lua_control_get_hide(lua_State* L) {
  // This is the negation of bVisible, so this function and control_get_visible always answer
  // opposite.
  return PushResults(L, !Found(L, "control_get_hide", __LINE__).bVisible);
}

int lua_control_set_enable(lua_State* L) {
  AControl& control = Found(L, "control_set_enable", __LINE__);
  control.SetEnabledFlag(ArgBool(L, 2));
  return 0;
}

int lua_control_get_enable(lua_State* L) {
  return PushResults(L, Found(L, "control_get_enable", __LINE__).bEnabled);
}

int lua_control_get_param(lua_State* L) {
  return PushResults(L, Found(L, "control_get_param", __LINE__).GetParam());
}

int lua_control_set_param(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_set_param", __LINE__);
  const std::string param = ArgString(L, 2, "control_set_param", __LINE__);
  // Both strings are read before the lookup, so a bad param argument fails first.
  find_control<AControl>(id, "control_set_param")->SetParam(param);
  return 0;
}
