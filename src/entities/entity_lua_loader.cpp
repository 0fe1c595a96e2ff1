// Entity::LoadFromLuaTable: an entity from the table that content writes.
#include <cmath>

#include "core/common.h"
#include "core/debug.h"
#include "core/program_services.h"
#include "entities/animation_ex.h"
#include "entities/entity.h"
#include "entities/entity_file.h"
#include "entities/entity_strategies.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"

namespace {

// Returns null when no resource lookup is registered, so the loaders below report a missing
// sprite, animation or particle system the same way as an unknown name.
std::shared_ptr<hgeSprite> FindSprite(const std::string& name) {
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  return lookup ? lookup->GetSprite(name) : nullptr;
}
std::shared_ptr<hgeAnimation> FindAnimation(const std::string& name) {
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  return lookup ? lookup->GetAnimation(name) : nullptr;
}
std::shared_ptr<hgeParticleSystem> FindParticles(const std::string& name) {
  ILuaResourceLookup* lookup = GetLuaResourceLookup();
  return lookup ? lookup->GetParticleSystem(name) : nullptr;
}

// Layers are written as numbers; the fraction is cut toward zero, and one
// beyond the int range gives its nearest end.
int ReadLayer(lua_State* L) {
  // An entity table without "layer" lands on layer 0.
  return lua_get_int_field(L, "layer", 0);
}

void LoadSprite(Entity& entity, lua_State* L, const std::string& name,
                const std::string& screenId) {
  const std::shared_ptr<hgeSprite> resource = FindSprite(name);
  // The message names the entity, the sprite and the screen, so content authors can find the
  // faulty table.
  if (!resource)
    throw crush_exception(kEntityFile, __LINE__,
                          lua_resource_missing_text("can't find sprite from lua entity: '" +
                                                    entity.GetId() + " sprite: " + name +
                                                    " on screen: " + screenId));
  // Every field is read before the strategy switch, so a bad field fails before the entity
  // changes.
  const hgeVector position = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f));
  const float scale = lua_get_number_field(L, "scale", 1.0f);
  // The table gives degrees; kDegToRad turns them into the radians SetRotation takes.
  const float rotation = lua_get_number_field(L, "rotation", 0.0f) * kDegToRad;
  const int layer = ReadLayer(L);
  hgeVector hot;
  // SetSprite carries the previous strategy's hot spot over (only particle kinds give the sprite's
  // own), so the resource's hot spot is read here and set again after the switch.
  resource->GetHotSpot(&hot.x, &hot.y);
  entity.SetSprite(resource.get());
  entity.SetHotSpot(hot.x, hot.y);
  // Scale and rotation go in before the position: with a child attached at the centre, SetPosition
  // reads both to place it.
  entity.SetScale(scale);
  entity.SetRotation(rotation);
  entity.SetPosition(position.x, position.y);
  entity.SetLayer(layer);
}

void LoadAnimation(Entity& entity, lua_State* L, const std::string& name,
                   const std::string& screenId) {
  const std::shared_ptr<hgeAnimation> resource = FindAnimation(name);
  const std::string& id = entity.GetId();
  if (!resource)
    throw crush_exception(kEntityFile, __LINE__,
                          lua_resource_missing_text("can't find animation from lua entity: '" +
                                                    id + "' id: " + id + " on screen: " +
                                                    screenId + "."));
  const hgeVector position = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f));
  const float scale = lua_get_number_field(L, "scale", 1.0f);
  const float rotation = lua_get_number_field(L, "rotation", 0.0f) * kDegToRad;
  const int layer = ReadLayer(L);
  // SwitchStrategy carries the old position and rotation over; the sets that follow replace them
  // with the table's.
  entity.SetAnimation(resource.get());
  entity.SetPosition(position.x, position.y);
  entity.SetScale(scale);
  entity.SetRotation(rotation);
  entity.SetLayer(layer);
}

void LoadParticles(Entity& entity, lua_State* L, const std::string& name,
                   const std::string& screenId) {
  const std::shared_ptr<hgeParticleSystem> resource = FindParticles(name);
  const std::string& id = entity.GetId();
  if (!resource)
    throw crush_exception(kEntityFile, __LINE__,
                          lua_resource_missing_text("can't find particles from lua entity: '" +
                                                    id + "' id: " + id + " on screen: " +
                                                    screenId + "."));
  const hgeVector position = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f));
  // Only the position is read: rotation is carried over by SwitchStrategy, scale is not, and the
  // layer stays the entity's.
  entity.SetParticles(resource.get());
  entity.SetPosition(position.x, position.y);
}

void LoadMagicParticles(Entity& entity, lua_State* L, const std::string& name) {
  const hgeVector position = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f));
  MagicParticlesManager* manager = GetProgramServices().magicParticles;
  // Without a Magic Particles manager the entity cannot be built, so loading stops here.
  if (!manager)
    throw crush_exception(kEntityFile, __LINE__,
                          "can't find emitter by name: '" + name + "' (no particle manager)");
  MagicParticles effect = manager->CreateEffect(name, position.x, position.y, true, "");
  const bool move = lua_get_bool_field(L, "move_particles", true);
  // Unlike the other kinds, this switch also keeps the current scale.
  entity.SetMagicParticles(effect, move);
  entity.SetPosition(position.x, position.y);
  // Defaults to false, so the effect runs from load unless the table asks otherwise.
  if (lua_get_bool_field(L, "stop_on_load", false)) effect.Stop();
}

void LoadAnimationEx(Entity& entity, lua_State* L, const std::string& screenId) {
  const std::string& id = entity.GetId();
  // Pushes the sub-table; a throw leaves it on the stack for the guard in LoadFromLuaTable to
  // drop.
  lua_getfield(L, -1, "animation_ex");
  if (!lua_istable(L, -1))
    throw crush_exception(kEntityFile, __LINE__,
                          "animation_ex is incorrect in entity with id:'" + id + "' id: " + id +
                              " on screen: " + screenId + ".");
  auto animationEx = std::make_shared<AnimationEx>();
  // AnimationEx reads the sub-table now on top and registers for its events.
  animationEx->LoadFromLuaTable(L, screenId);
  // Also hands the entity's release mark, when one is set, to the new animation.
  entity.SetAnimationEx(animationEx);
  // Pops the sub-table so that the reads below see the entity table again.
  lua_pop(L, 1);
  const hgeVector position = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f));
  const float scale = lua_get_number_field(L, "scale", 1.0f);
  // No rotation is read for this kind; the one carried over by the switch stays.
  const int layer = ReadLayer(L);
  entity.SetScale(scale);
  entity.SetPosition(position.x, position.y);
  entity.SetLayer(layer);
}

}  // namespace

// The first of the keys "sprite", "animation", "particles" and
// "magic_particles" that is set names what the entity draws, else
// "animation_ex" does.
void Entity::LoadFromLuaTable(lua_State* L, const std::string& screenId) {
  // Restores the stack top however the load ends, throws included.
  LuaStackTopGuard guard(L);
  const std::string id = lua_get_string(L, "id", "");
  // The id comes first because every later error message names it.
  if (id.empty()) throw crush_exception(kEntityFile, __LINE__, "no 'id' tag in lua entity table.");
  SetId(id);

  // All names are read up front; an empty string means the key is absent or empty.
  const std::string sprite = lua_get_string(L, "sprite", "");
  const std::string animation = lua_get_string(L, "animation", "");
  const std::string particles = lua_get_string(L, "particles", "");
  const std::string magic = lua_get_string(L, "magic_particles", "");
  std::shared_ptr<hgeFont> font = lua_get_font(L, "font", false);
  const std::string text = lua_get_string(L, "text", "");

  // A Magic Particles effect takes no caption.
  bool captioned = true;
  // The first non-empty name wins: a table with both "sprite" and "animation" gets a sprite. With
  // none set, "animation_ex" must hold a table or the load throws.
  if (!sprite.empty()) {
    LoadSprite(*this, L, sprite, screenId);
  } else if (!animation.empty()) {
    LoadAnimation(*this, L, animation, screenId);
  } else if (!particles.empty()) {
    LoadParticles(*this, L, particles, screenId);
  } else if (!magic.empty()) {
    LoadMagicParticles(*this, L, magic);
    captioned = false;
  } else {
    LoadAnimationEx(*this, L, screenId);
  }
  if (captioned) {
    // SetFont ignores a null font, so a table without "font" keeps the strategy's own; the text is
    // set even when empty.
    SetFont(std::move(font));
    SetText(text);
  }

  // Properties come last, once the entity draws what the table names.
  LoadPropertiesFromLuaTable(L);
}

void Entity::LoadPropertiesFromLuaTable(lua_State* L) {
  LuaStackTopGuard guard(L);
  lua_getfield(L, -1, "properties");
  // No "properties" table is not an error; the guard drops the pushed value.
  if (!lua_istable(L, -1)) return;
  // An absolute index, because the pushes in the loop shift relative ones.
  const int table = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    // Converting the key in place would break the traversal: convert a copy.
    lua_pushvalue(L, -2);
    // Numbers pass lua_isstring and become text, e.g. a key 1 is stored as "1".
    const char* key = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    const char* value = lua_isstring(L, -2) ? lua_tostring(L, -2) : nullptr;
    // A boolean, table or other non-text key or value aborts the load.
    if (!key || !value)
      throw crush_exception("Entity::LoadPropertiesFromLuaTable", __LINE__, "Nil value occure");
    SetProperty(key, value);
    // Pops the key copy and the value, leaving the original key for lua_next.
    lua_pop(L, 2);
  }
}
