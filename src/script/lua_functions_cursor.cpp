/*
 * Script functions that forward to the cursor manager from ScriptCursors and to the engine's mouse
 * input. The setters take their arguments in order and return nothing. The getters push the mouse
 * position, the id of the entity attached to the cursor, or the result of Input_IsMouseOver.
 */
#include "script/lua_functions_cursor.h"

#include <hge.h>

#include <memory>

#include "entities/entity.h"
#include "items/interactive_item.h"
#include "managers/cursor.h"
#include "managers/cursor_manager.h"
#include "managers/resource_manager.h"
#include "script/script_conventions.h"
#include "script/script_services.h"

int lua_cursor_attach_interactive_item(lua_State* L) {
  const std::string id = ArgString(L, 1, "cursor_attach_interactive_item", __LINE__);
  if (const std::shared_ptr<InteractiveItem> item = InteractiveItem::FindById(id))
    ScriptCursors().AttachEntity(item);
  return 0;
}

int lua_cursor_hide(lua_State* L) {
  ScriptCursors().Hide(ArgBool(L, 1), true);
  return 0;
}

int lua_cursor_add(lua_State* L) {
  const std::string name = ArgString(L, 1, "cursor_add", __LINE__);
  const std::string animation = ArgString(L, 2, "cursor_add", __LINE__);
  float time = ArgFiniteFloat(L, 3, "time");
  // A time of 0 becomes -1, which marks the cursor as not started; every other value passes as
  // given, so 0.5 stays 0.5.
  if (time == 0.0f) time = -1.0f;  // not started
  CursorManager& cursors = ScriptCursors();
  // The cursor outlives any screen: it keeps the animation itself.
  std::shared_ptr<hgeAnimation> frames = ScriptResources().GetAnimation(animation.c_str());
  cursors.Add(std::make_shared<Helpers::Cursor>(name, std::move(frames), time));
  return 0;
}

int lua_cursor_select(lua_State* L) {
  ScriptCursors().Select(ArgString(L, 1, "cursor_select", __LINE__));
  return 0;
}

int lua_cursor_show_system(lua_State* L) {
  ScriptCursors().SetSystemCursor(ArgBool(L, 1), false);
  return 0;
}

int lua_cursor_disable_buttons(lua_State* L) {
  ScriptCursors().DisableButtons(ArgBool(L, 1));
  return 0;
}

int lua_cursor_disable_right_button(lua_State* L) {
  ScriptCursors().DisableRightButton(ArgBool(L, 1));
  return 0;
}

int lua_cursor_get_pos(lua_State* L) {
  // Both are zeroed first, so 0, 0 is pushed if the engine writes nothing.
  float x = 0.0f, y = 0.0f;
  ScriptEngine().Input_GetMousePos(&x, &y);
  return PushResults(L, x, y);
}

int lua_cursor_set_pos(lua_State* L) {
  const float x = ArgFiniteFloat(L, 1, "position");
  const float y = ArgFiniteFloat(L, 2, "position");
  // The finite values go to Input_SetMousePos as they are, with no check against the screen size.
  ScriptEngine().Input_SetMousePos(x, y);
  return 0;
}

int lua_cursor_detach_ge(lua_State*) {
  ScriptCursors().DetachEntity();
  return 0;
}

int lua_cursor_get_ge_id(lua_State* L) {
  const std::shared_ptr<Entity>& entity = ScriptCursors().GetAttachedEntity();
  // With no attached entity the result is an empty string, not nil, so scripts compare with "".
  return PushResults(L, entity ? entity->GetId() : std::string());
}

int lua_cursor_is_over_screen(lua_State* L) {
  return PushResults(L, ScriptEngine().Input_IsMouseOver());
}
