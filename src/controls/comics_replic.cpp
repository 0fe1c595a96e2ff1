/*
 * A speech bubble: a label drawn over its bubble picture. Its updates freeze while it is paused,
 * and its left clicks go to the strip that owns it.
 */
#include "controls/comics.h"

#include "controls/stretched_picture.h"
#include "framework/developer_mode.h"
#include "lua/lua_table_readers.h"

ComicsContainer::ComicsReplic::ComicsReplic(const std::string& id, int guiId, float x, float y,
                                            float w, float h)
    : Label(id, guiId, x, y, w, h) {
  SetKind("comics_replic");
}

ComicsContainer::ComicsReplic::~ComicsReplic() = default;

void ComicsContainer::ComicsReplic::LoadFromLuaTableSpecial(lua_State* L,
                                                            const std::string& screenId) {
  // The bubble picture is read before the label's own keys; the key is spelled "buble".
  m_bubble = lua_copy_sprite(L, "buble");
  Label::LoadFromLuaTableSpecial(L, screenId);
}

void ComicsContainer::ComicsReplic::Update(float dt) {
  // While paused, everything Label::Update would advance stays still.
  if (!m_paused) Label::Update(dt);
}

void ComicsContainer::ComicsReplic::Render() {
  RenderStretchedPicture(m_bubble.get(), color, rect, GetOffsetRect());
  Label::Render();
}

bool ComicsContainer::ComicsReplic::MouseLButton(bool down) {
  if (IsDeveloperMode()) return AControl::MouseLButton(down);
  // The strip decides what a click means; its answer is dropped and the bubble always reports
  // false.
  if (AControl* parent = GetParent()) parent->MouseLButton(down);
  return false;
}
