/*
 * Implements the clickable area. Loading from Lua copies its picture and its optional mask sprite
 * and binds five mouse handlers, and each mouse callback from the GUI is forwarded to its handler
 * with the control's id. Over, move and wheel pass the param; the two button handlers pass the
 * state string instead, which SetState changes. In developer mode most callbacks fall back to
 * AControl's behaviour and skip their handlers, while the right button runs its handler in every
 * mode. HitTest uses the mask when there is one and the base's test otherwise.
 */
#include "controls/interactive_area.h"

#include "core/debug.h"
#include "core/pixel_hit_test.h"
#include "framework/developer_mode.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_table_readers.h"

namespace {

// Passed to crush_exception as the source of the error.
const char kInteractiveAreaFile[] = "src\\controls\\interactive_area.cpp";

// An owned copy of the sprite in field `key`, or null.
std::unique_ptr<hgeSprite> SpriteCopy(lua_State* L, const char* key) {
  return lua_copy_sprite(L, key);
}

}  // namespace

InteractiveArea::InteractiveArea(const std::string& id, int guiId, float x, float y, float w,
                                 float h)
    : AControl(id, guiId, x, y, w, h, "area") {
  SetEnabledFlag(true);
}

InteractiveArea::~InteractiveArea() = default;

void InteractiveArea::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  // The sprite and its name change only when the table yields a sprite; otherwise a sprite set
  // earlier stays.
  if (std::unique_ptr<hgeSprite> sprite = SpriteCopy(L, "sprite")) {
    m_sprite = std::move(sprite);
    m_spriteName = lua_get_string(L, "sprite", "");
  }
  // The mask is likewise kept when the table has none.
  if (std::unique_ptr<hgeSprite> hit = SpriteCopy(L, "hit")) m_hitSprite = std::move(hit);
  m_onMouseOver.LoadFromLua(L, "on_mouse_over", false, TableOwner());
  m_onMouseMove.LoadFromLua(L, "on_mouse_move", false, TableOwner());
  m_onMouseLButton.LoadFromLua(L, "on_mouse_l_button", false, TableOwner());
  m_onMouseRButton.LoadFromLua(L, "on_mouse_r_button", false, TableOwner());
  m_onMouseWheel.LoadFromLua(L, "on_mouse_wheel", false, TableOwner());
  m_state = lua_get_string(L, "state", "");
}

void InteractiveArea::SetSprite(const std::string& name) {
  // The old picture is dropped first, so an empty name ends with no picture and an empty name.
  m_sprite.reset();
  if (!name.empty()) {
    ILuaResourceLookup* resources = GetLuaResourceLookup();
    // Without a resource lookup the sprite counts as missing, and the call throws.
    const std::shared_ptr<hgeSprite> sprite = resources ? resources->GetSprite(name) : nullptr;
    if (!sprite)
      throw crush_exception(kInteractiveAreaFile, __LINE__,
                            lua_resource_missing_text("can't set sprite: \"" + name +
                                                      "\" to control: " + GetId()));
    // The area keeps its own copy, not the shared resource.
    m_sprite = std::make_unique<hgeSprite>(*sprite);
  }
  m_spriteName = name;
}

void InteractiveArea::DumpSpecial(std::string& out) const {
  out += "param = " + GetParam() + "\non_mouse_over = " + m_onMouseOver.ToString() +
         "\non_mouse_move = " + m_onMouseMove.ToString() +
         "\non_mouse_l_button = " + m_onMouseLButton.ToString() +
         "\non_mouse_r_button = " + m_onMouseRButton.ToString() +
         "\non_mouse_wheel = " + m_onMouseWheel.ToString() + "\nstate = " + m_state;
}

void InteractiveArea::Render() {
  // Stretched over the rectangle with no offset, and no colour is set here.
  if (m_sprite) m_sprite->RenderStretch(rect.x1, rect.y1, rect.x2, rect.y2);
  AControl::Render();
}

void InteractiveArea::MouseOver(bool over) {
  AControl::MouseOver(over);
  if (IsDeveloperMode()) return;
  // The base handling runs in every mode; only the script handler is skipped in developer mode.
  m_onMouseOver.Call("sbs", GetId(), over, GetParam());
}

bool InteractiveArea::MouseMove(float x, float y) {
  if (IsDeveloperMode()) return AControl::MouseMove(x, y);
  m_onMouseMove.Call("sffs", GetId(), x, y, GetParam());
  return false;
}

bool InteractiveArea::MouseLButton(bool down) {
  if (IsDeveloperMode()) return AControl::MouseLButton(down);
  m_onMouseLButton.Call("sbs", GetId(), down, m_state);
  return false;
}

// Unlike the other callbacks, it runs its handler in developer mode too.
bool InteractiveArea::MouseRButton(bool down) {
  m_onMouseRButton.Call("sbs", GetId(), down, m_state);
  return false;
}

bool InteractiveArea::MouseWheel(int notches) {
  if (IsDeveloperMode()) return false;
  m_onMouseWheel.Call("sis", GetId(), notches, GetParam());
  return false;
}

bool InteractiveArea::HitTest(float x, float y) {
  if (!m_hitSprite) return AControl::HitTest(x, y);
  // The mask is placed with its origin at the rectangle's top-left corner.
  const hgeVector origin(rect.x1, rect.y1);
  return TestPointOnSprite(x, y, m_hitSprite.get(), &origin, 1.0f, 0.0f);
}
