/*
 * Builds a screen background from a Lua table: a main sprite and position, part entities, and an
 * optional list of sprites to cross-fade through. The main sprite is fetched lazily by
 * LoadResources, and LoadAhead can start on it before then. Render draws the main sprite, then the
 * current cross-fade pair, then the parts on top.
 */
#include "framework/back_ground.h"

#include <sstream>

#include "core/debug.h"
#include "core/program_services.h"
#include "entities/entity.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {

// File tag passed to every exception thrown here.
const char* const kBackGroundFile = "src\\back_ground";

// Keeps the sprite's colour and replaces only its alpha; -1 writes it to every corner.
void SetAlpha(hgeSprite* sprite, float alpha) {
  hgeColorRGB color(sprite->GetColor(0));
  color.a = alpha;
  sprite->SetColor(color.GetHWColor(), -1);
}

}  // namespace

BackGround::BackGround(HGE* /*engine*/, lua_State* L, const std::string& key,
                       const std::string& screenId)
    : Object("background") {
  LuaStackTopGuard guard(L);
  lua_getfield(L, -1, key.c_str());
  // A nil field leaves the background with no sprite, parts or cross-fade list; any other
  // non-table throws.
  if (lua_isnil(L, -1)) return;
  if (!lua_istable(L, -1)) throw crush_exception(kBackGroundFile, 19, "background is not a table.");
  Load(L, screenId);
}

BackGround::~BackGround() = default;

void BackGround::Load(lua_State* L, const std::string& screenId) {
  m_spriteId = lua_get_sprite_id(L, "sprite");
  const hgeVector position = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f));
  m_x = position.x;
  m_y = position.y;

  lua_getfield(L, -1, "parts");
  if (lua_istable(L, -1)) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    // Each row must be a table, read as an entity while it is on top of the stack; one bad row
    // throws for the whole background.
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, i);
      if (!lua_istable(L, -1)) throw crush_exception(kBackGroundFile, 40, "part have error row.");
      auto part = std::make_shared<Entity>();
      part->LoadFromLuaTable(L, screenId);
      m_parts.push_back(part);
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);

  // Read also when "parts" is absent: the list stands on its own.
  lua_getfield(L, -1, "sprites_liner_interpolation");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    if (!lua_isstring(L, -1))
      throw crush_exception("BackGround::BackGround", 58, "Nil value occure");
    const std::string name = lua_tostring(L, -1);
    lua_pop(L, 1);
    // Names the lookup cannot resolve, or all names when there is no lookup, are skipped, so the
    // minimum below counts found sprites only.
    std::shared_ptr<hgeSprite> sprite = lookup ? lookup->GetSprite(name) : nullptr;
    if (sprite) m_sprites.push_back(std::move(sprite));
  }
  lua_pop(L, 1);
  if (m_sprites.size() < 2)
    throw crush_exception(kBackGroundFile, 71,
                          lua_resource_missing_text(
                              "Minimum 2 sprites needed for sprites_liner_interpolation in "
                              "screen: " + screenId));
  // The first sprite goes on again so the fade can run back to the start: names A, B, C give A, B,
  // C, A and indexes 0 to 3.
  m_sprites.push_back(m_sprites.front());
  SetCurrentSpritesIndex(0.0f);
}

void BackGround::LoadResources() {
  if (m_spriteId.empty()) return;
  // Clearing the id makes the fetch happen once and turns later LoadAhead calls into no-ops.
  const std::string id = std::move(m_spriteId);
  m_spriteId.clear();
  m_sprite = lua_find_sprite(id);
}

void BackGround::LoadAhead() {
  if (m_spriteId.empty()) return;
  if (ILuaResourceLookup* lookup = GetLuaResourceLookup()) lookup->LoadSpriteAhead(m_spriteId);
}

void BackGround::Update(float dt) {
  for (const std::shared_ptr<Entity>& part : m_parts) part->Update(dt);
}

void BackGround::Render() {
  if (m_sprite) m_sprite->Render(m_x, m_y);
  // Sprite i is drawn, then i + 1 over it with its fade alpha; at the last index only one is
  // drawn.
  if (!m_sprites.empty()) {
    const std::size_t i = static_cast<std::size_t>(m_currentIndex);
    m_sprites[i]->Render(m_x, m_y);
    if (i + 1 < m_sprites.size()) m_sprites[i + 1]->Render(m_x, m_y);
  }
  for (const std::shared_ptr<Entity>& part : m_parts) part->Render();
}

void BackGround::SetColor(float a, float r, float g, float b) {
  m_color = hgeColorRGB(r, g, b, a).GetHWColor();
}

hgeColorRGB BackGround::GetColor() { return hgeColorRGB(m_color); }

void BackGround::SetCurrentSpritesIndex(float index) {
  const int last = static_cast<int>(m_sprites.size()) - 1;
  // Written negated so that a NaN index also throws.
  if (!(index >= 0.0f && index <= static_cast<float>(last))) {
    std::ostringstream text;
    text << "incorrect index for SetCurrentSpritesIndex. index = " << index
         << "index should be in range (0:" << (last - 1) << ")";
    throw crush_exception(kBackGroundFile, 115, text.str());
  }
  m_currentIndex = index;
  // With four entries, 2.25 gives i = 2 and f = 0.25: sprite 2 gets alpha 0.75 and sprite 3 alpha
  // 0.25.
  const int i = static_cast<int>(index);
  const float f = index - static_cast<float>(i);
  SetAlpha(m_sprites[i].get(), 1.0f - f);
  if (i < last) SetAlpha(m_sprites[i + 1].get(), f);
}

void InstallBackGroundService() {
  GetProgramServices().screens.makeBackground =
      [](HGE* engine, lua_State* L, const std::string& key, const std::string& screenId) {
        return std::unique_ptr<IScreenBackground>(new BackGround(engine, L, key, screenId));
      };
}
