/*
 * Native Lua functions that read or change one graphic entity of a control on the current screen.
 * Positional functions take the control id and entity id as arguments 1 and 2 (ReadAddress). Table
 * functions take one table with control_id and entity_id (ReadTableAddress), read their other
 * fields while it is on top of the stack, then pop it. Both kinds go through FindEntityShared,
 * which fails when the control or the entity is missing, with one of the three texts chosen by
 * Missing. Every function reads its arguments before the lookup, and angles are converted between
 * script degrees and entity radians here.
 */
#include "script/lua_functions_control_entities.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "core/common.h"
#include "core/debug.h"
#include "entities/animation_ex.h"
#include "entities/entity.h"
#include "hgeanim.h"
#include "lua/lua_table_readers.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "lua/lua_resource_lookup.h"
#include "script/find_control.h"
#include "script/lua_transform_tables.h"
#include "script/script_conventions.h"
#include "script/script_services.h"
#include "script/table_fields.h"
#include "transforms/alpha_transform.h"
#include "transforms/motion_transform.h"
#include "transforms/rotation_transform.h"
#include "transforms/scale_transform.h"
#include "transforms/sync_transform.h"

namespace {

// The three texts of a missing entity.
enum class Missing { kUpper, kLower, kNotNull };

// kUpper serves the position and hot spot functions, kNotNull the timed transform functions, and
// kLower all the others.
std::string MissingText(Missing kind, const std::string& control, const std::string& entity) {
  switch (kind) {
    case Missing::kUpper:
      return "Can't find graphic entity with id:'" + entity + "' for control with id: " + control;
    case Missing::kLower:
      return "can't find graphic entity with id:'" + entity + "' for control with id: " + control;
    case Missing::kNotNull:
      break;
  }
  // kNotNull falls out of the switch to this text.
  return "entity should be not NULL entity id: " + entity + " in control: " + control;
}

// `function`: the hge function that looks, for the control lookup's text.
std::shared_ptr<Entity> FindEntityShared(const std::string& control, const std::string& entity,
                                         const char* function, Missing kind = Missing::kLower) {
  // The control must exist and be an AControl, or find_control raises its own error naming the
  // calling function; only then is the entity sought.
  std::shared_ptr<Entity> found =
      find_control<AControl>(control, function)->GetEntityById(entity);
  if (!found) Fail(__LINE__, MissingText(kind, control, entity));
  return found;
}

// Arguments 1 and 2 of the positional functions, and the function's name.
struct Address {
  std::string control;
  std::string entity;
  // Carried along so every later error names the script function.
  const char* function = nullptr;
};

Address ReadAddress(lua_State* L, const char* name) {
  Address address;
  address.control = ArgString(L, 1, name, __LINE__);
  address.entity = ArgString(L, 2, name, __LINE__);
  address.function = name;
  return address;
}

// The common keys of the table functions; the table is argument 1.
struct TableAddress {
  std::string control;
  std::string entity;
  // Left empty by ReadTableAddress; the functions that take on_finish fill it in.
  ScriptCallback onFinish;
  const char* function = nullptr;
};

TableAddress ReadTableAddress(lua_State* L, const char* name) {
  ArgTable(L, 1, __LINE__, NotTableMessage(name));
  // Extra arguments are dropped so the table is the top of the stack for the field readers the
  // caller uses next; the caller pops it before the lookup.
  lua_settop(L, 1);
  const TableFields fields(L, name);
  TableAddress address;
  address.control = fields.String("control_id", "");
  address.entity = fields.String("entity_id", "");
  address.function = name;
  return address;
}

// Serves both Address and TableAddress, which share the control, entity and function members.
template <class AddressOf>
std::shared_ptr<Entity> FindShared(const AddressOf& address, Missing kind = Missing::kLower) {
  return FindEntityShared(address.control, address.entity, address.function, kind);
}

template <class AddressOf>
Entity& Find(const AddressOf& address, Missing kind) {
  return *FindShared(address, kind);
}

// The centre of the orbit functions, field "anchor" of the table on top.
hgeVector FiniteAnchor(lua_State* L, const TableAddress& address) {
  // A missing anchor is the origin; a non-finite component fails under the name "anchor".
  const hgeVector anchor =
      TableFields(L, address.function).Vector("anchor", hgeVector(0.0f, 0.0f));
  Finite(anchor.x, "anchor");
  Finite(anchor.y, "anchor");
  return anchor;
}

[[noreturn]] void CannotRestart(const Address& address) {
  // Shared by control_ge_restart and control_ge_finish, so finishing an unsupported kind reports
  // the restart text.
  Fail(__LINE__, "can't restart graphics entity with id:'" + address.entity +
                     "' for control with id: " + address.control);
}

// True when `target` is `from` or hangs (directly or further down) on it.
bool IsSelfOrAttached(const Entity* from, const Entity* target) {
  // Bounded: a chain cannot be longer than the entities that exist, and
  // attaching refuses cycles, but a stray one must not hang the check.
  for (int depth = 0; from && depth < 100000; ++depth) {
    // Follows GetAttachedEntity links from `from`; a null link ends the chain.
    if (from == target) return true;
    from = from->GetAttachedEntity().get();
  }
  return false;
}

// What the cursor asks of the entity it carries, and a parent in centre mode
// of itself, at every frame: its box and its hot spot. A kind that has none
// (particles) is refused at the call, with that kind's own text and the
// function's name, not at the next frame, outside any script.
void RequirePlaceable(const Entity& entity, const char* function) {
  // Only crush_exception is caught; it is thrown again with the function's name appended in
  // parentheses, while any other exception passes through unchanged.
  try {
    static_cast<void>(entity.GetBoundingBox());
    static_cast<void>(entity.GetHotSpot());
  } catch (const crush_exception& e) {
    throw e.WithAddedText(std::string(" (") + function + ")");
  }
}

}  // namespace

int lua_control_ge_get_position(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_get_position");
  const hgeVector position = Find(address, Missing::kUpper).GetPosition();
  // Returns two values, x then y.
  return PushResults(L, position.x, position.y);
}

int lua_control_ge_set_position(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_set_position");
  // Non-finite coordinates are refused before the entity is looked up.
  const float x = ArgFiniteFloat(L, 3, "position");
  const float y = ArgFiniteFloat(L, 4, "position");
  Find(address, Missing::kUpper).SetPosition(x, y);
  return 0;
}

int lua_control_ge_set_hotspot(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_set_hotspot");
  const float x = ArgFiniteFloat(L, 3, "hot spot");
  const float y = ArgFiniteFloat(L, 4, "hot spot");
  Find(address, Missing::kUpper).SetHotSpot(x, y);
  return 0;
}

int lua_control_ge_get_hotspot(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_get_hotspot");
  const hgeVector hotSpot = Find(address, Missing::kUpper).GetHotSpot();
  return PushResults(L, hotSpot.x, hotSpot.y);
}

int lua_control_ge_restart(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_restart");
  ScriptCallback onFinish;
  // The third argument is optional; only a Magic Particles entity uses the callback, and
  // animations restart without it.
  const bool hasOnFinish = ArgCountMoreThan(L, 2);
  if (hasOnFinish)
    onFinish = {ArgString(L, 3, "control_ge_restart", __LINE__), CallOrigin(L, "control_ge_restart")};
  Entity& entity = Find(address, Missing::kLower);
  switch (entity.GetStrategyType()) {
    case Entity::kAnimation:
      entity.GetAnimation()->Play();
      break;
    case Entity::kAnimationEx:
      entity.GetAnimationEx()->Play();
      break;
    case Entity::kMagicParticles:
      // The callback goes in by address only when one was given, and null otherwise.
      entity.RestartMagicParticles(hasOnFinish ? &onFinish : nullptr);
      break;
    default:
      CannotRestart(address);
  }
  return 0;
}

int lua_control_ge_finish(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_finish");
  Entity& entity = Find(address, Missing::kLower);
  switch (entity.GetStrategyType()) {
    case Entity::kAnimation:
      // Each kind stops in its own way; any other kind is refused.
      entity.GetAnimation()->Stop();
      break;
    case Entity::kAnimationEx:
      entity.GetAnimationEx()->Stop();
      break;
    case Entity::kMagicParticles:
      entity.GetMagicParticles().Stop();
      break;
    default:
      CannotRestart(address);
  }
  return 0;
}

int lua_control_ge_set_hide(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_set_hide");
  const bool hide = ArgBool(L, 3);
  Find(address, Missing::kLower).SetHidden(hide);
  return 0;
}

int lua_control_ge_get_hide(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_get_hide");
  // Scripts read this as "is shown".
  return PushResults(L, !Find(address, Missing::kLower).IsHidden());
}

int lua_control_ge_set_scale(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_set_scale");
  // Checked after reading, so NaN or infinity fail under the name "scale".
  const float scale = Finite(ArgFloat(L, 3), "scale");
  Find(address, Missing::kLower).SetScale(scale);
  return 0;
}

int lua_control_ge_set_alpha(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_set_alpha");
  const float alpha = ArgFiniteFloat(L, 3, "alpha");
  Find(address, Missing::kLower).SetAlpha(alpha);
  return 0;
}

int lua_control_ge_get_alpha(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_get_alpha");
  return PushResults(L, Find(address, Missing::kLower).GetAlpha());
}

int lua_control_ge_set_rotation_ex(lua_State* L) {
  const TableAddress address = ReadTableAddress(L, "control_ge_set_rotation_ex");
  // rotation is given in degrees and turned into radians; anchor and radius default to the origin
  // and 0.
  const float rotation = Finite(lua_get_number_field(L, "rotation", 0.0f) * kDegToRad, "rotation");
  const hgeVector anchor = FiniteAnchor(L, address);
  const float radius = Finite(lua_get_number_field(L, "radius", 0.0f), "radius");
  // The table is popped before the lookup; the entity is then placed on the orbit point at that
  // angle, without adding a transform.
  lua_pop(L, 1);
  Entity& entity = Find(address, Missing::kLower);
  const hgeVector point = RotationTransformEx::OrbitPoint(anchor.x, anchor.y, radius, rotation);
  entity.SetPosition(point.x, point.y);
  return 0;
}

int lua_control_ge_set_rotation(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_set_rotation");
  const float radians = Finite(ArgFloat(L, 3) * kDegToRad, "rotation");
  Find(address, Missing::kLower).SetRotation(radians);
  return 0;
}

int lua_control_ge_get_rotation(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_get_rotation");
  // Read back in degrees: set 90 and get 90, up to float rounding.
  return PushResults(L, Find(address, Missing::kLower).GetRotation() * kRadToDeg);
}

int lua_control_ge_add_rotation(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_add_rotation");
  const float delta = Finite(ArgFloat(L, 3) * kDegToRad, "rotation");
  Entity& entity = Find(address, Missing::kLower);
  // The sum is checked as well before it is stored.
  entity.SetRotation(Finite(entity.GetRotation() + delta, "rotation"));
  return 0;
}

int lua_control_ge_move_to(lua_State* L) {
  TableAddress address = ReadTableAddress(L, "control_ge_move_to");
  const TableFields fields(L, address.function);
  const std::string motion = fields.String("type_of_motion", "line");
  // on_finish defaults to empty text; the call's origin is kept with it.
  address.onFinish = {fields.String("on_finish", ""), CallOrigin(L, address.function)};
  std::vector<hgeVector> points;
  lua_read_points(L, "points", points);
  const float speed = lua_get_number_field(L, "speed", 1.0f);
  lua_pop(L, 1);
  Entity& entity = Find(address, Missing::kNotNull);
  auto transform = std::make_shared<MotionTransform>(
      &entity, motion == "line" ? MotionTransform::kLine : MotionTransform::kCurve, points, speed,
      address.onFinish);
  // The entity starts at the first point, and the transform carries it along the rest.
  entity.SetPosition(points.front().x, points.front().y);
  entity.AddTransform(transform);
  return 0;
}

int lua_control_ge_alpha_to(lua_State* L) {
  // alpha_to, rotate_to and scale_to share this shape: address, on_finish, time line, pop, lookup
  // with kNotNull, take the first key at once, then add the transform.
  TableAddress address = ReadTableAddress(L, "control_ge_alpha_to");
  address.onFinish = {TableFields(L, address.function).String("on_finish", ""),
                      CallOrigin(L, address.function)};
  FloatKeyFrames keyFrames;
  lua_read_time_line(L, "time_line", keyFrames);
  lua_pop(L, 1);
  Entity& entity = Find(address, Missing::kNotNull);
  auto transform = std::make_shared<AlphaTransform>(&entity, 0, keyFrames, address.onFinish);
  // The entity takes the first key's alpha at once.
  entity.SetAlpha(keyFrames.front().m_value);
  entity.AddTransform(transform);
  return 0;
}

int lua_control_ge_rotate_to(lua_State* L) {
  TableAddress address = ReadTableAddress(L, "control_ge_rotate_to");
  address.onFinish = {TableFields(L, address.function).String("on_finish", ""),
                      CallOrigin(L, address.function)};
  FloatKeyFrames keyFrames;
  // kDegToRad scales the key values as they are read, so the first key's value below is already in
  // radians.
  lua_read_time_line(L, "time_line", keyFrames, kDegToRad);
  lua_pop(L, 1);
  Entity& entity = Find(address, Missing::kNotNull);
  auto transform = std::make_shared<RotationTransform>(&entity, keyFrames, address.onFinish);
  entity.SetRotation(keyFrames.front().m_value);
  entity.AddTransform(transform);
  return 0;
}

int lua_control_ge_rotate_ex_to(lua_State* L) {
  TableAddress address = ReadTableAddress(L, "control_ge_rotate_ex_to");
  // anchor and radius are read before on_finish and the time line, all from the table still on
  // top.
  const hgeVector anchor = FiniteAnchor(L, address);
  const float radius = Finite(lua_get_number_field(L, "radius", 0.0f), "radius");
  address.onFinish = {TableFields(L, address.function).String("on_finish", ""),
                      CallOrigin(L, address.function)};
  FloatKeyFrames keyFrames;
  lua_read_time_line(L, "time_line", keyFrames, kDegToRad);
  lua_pop(L, 1);
  Entity& entity = Find(address, Missing::kNotNull);
  auto transform = std::make_shared<RotationTransformEx>(&entity, keyFrames, anchor.x, anchor.y,
                                                         radius, address.onFinish);
  // The start is the orbit point of the first key's angle, so the entity begins on the orbit
  // rather than at its old position.
  const hgeVector point =
      RotationTransformEx::OrbitPoint(anchor.x, anchor.y, radius, keyFrames.front().m_value);
  entity.SetPosition(point.x, point.y);
  entity.AddTransform(transform);
  return 0;
}

int lua_control_ge_scale_to(lua_State* L) {
  TableAddress address = ReadTableAddress(L, "control_ge_scale_to");
  address.onFinish = {TableFields(L, address.function).String("on_finish", ""),
                      CallOrigin(L, address.function)};
  FloatKeyFrames keyFrames;
  lua_read_time_line(L, "time_line", keyFrames);
  lua_pop(L, 1);
  Entity& entity = Find(address, Missing::kNotNull);
  auto transform = std::make_shared<ScaleTransform>(&entity, keyFrames, address.onFinish);
  // The entity takes the first key's scale at once.
  entity.SetScale(keyFrames.front().m_value);
  entity.AddTransform(transform);
  return 0;
}

int lua_control_ge_attach_to_mouse(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_attach_to_mouse");
  // Without a third argument the mode is "center".
  std::string mode = "center";
  if (ArgCountMoreThan(L, 2)) mode = ArgString(L, 3, "control_ge_attach_to_mouse", __LINE__);
  const std::shared_ptr<Entity> entity = FindShared(address);
  // Checked in every mode, not only "center", before the mode is applied.
  RequirePlaceable(*entity, "control_ge_attach_to_mouse");
  if (mode == "center") {
    const hgeRect box = entity->GetBoundingBox();
    // The hot spot is half the box's width and height, an offset from the entity's own origin: a
    // box from (10, 20) to (74, 52) gives (32, 16). Any other mode keeps the current hot spot.
    entity->SetHotSpot((box.x2 - box.x1) * 0.5f, (box.y2 - box.y1) * 0.5f);
  }
  ScriptCursors().AttachEntity(entity);
  return 0;
}

int lua_control_ge_attach_ge(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_attach_ge");
  const std::string childControl = ArgString(L, 3, "control_ge_attach_ge", __LINE__);
  const std::string childEntity = ArgString(L, 4, "control_ge_attach_ge", __LINE__);
  std::string mode = "center";
  if (ArgCountMoreThan(L, 4)) mode = ArgString(L, 5, "control_ge_attach_ge", __LINE__);
  const std::shared_ptr<Entity> parent = FindShared(address);
  // The child is sought with the same function name and the lower-case missing text.
  const std::shared_ptr<Entity> child =
      FindEntityShared(childControl, childEntity, address.function);
  // A loop would make every move follow itself without end.
  if (IsSelfOrAttached(child.get(), parent.get()))
    Fail(__LINE__, "can't attach graphic entity to itself or its child");
  // Only "center" attaches by centre; any other text attaches at the same point, and only centre
  // mode asks the parent for its box and hot spot.
  const bool centre = mode == "center";
  if (centre) RequirePlaceable(*parent, "control_ge_attach_ge");
  parent->AttachEntity(child, centre ? Entity::kAttachCentre : Entity::kAttachSamePoint);
  return 0;
}

int lua_control_ge_sync_with_sound(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_sync_with_sound");
  const std::string sound = ArgString(L, 3, "control_ge_sync_with_sound", __LINE__);
  // Argument 4 is required here, unlike the optional callbacks of the other functions.
  const ScriptCallback onFinish{ArgString(L, 4, "control_ge_sync_with_sound", __LINE__),
                                CallOrigin(L, "control_ge_sync_with_sound")};
  Entity& entity = Find(address, Missing::kLower);
  // Checked before the sound starts, so a refused call leaves nothing playing.
  if (!dynamic_cast<SyncEntity*>(&entity))
    Fail(__LINE__, "entity is not a sync entity. entity id: " + address.entity +
                       " in control: " + address.control);
  // The sound starts as a long effect, and its channel drives the sync transform.
  const HCHANNEL channel = ScriptAudio().PlayLongEffect(sound);
  auto transform = std::make_shared<SyncTransform>(&entity, channel, onFinish);
  // Existing transforms are removed with finish false, as control_ge_remove_transform does without
  // its third argument, before the sync transform is added.
  entity.RemoveTransforms(false);
  entity.AddTransform(transform);
  return 0;
}

int lua_control_ge_remove_transform(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_remove_transform");
  bool finish = false;
  // finish defaults to false and is passed to RemoveTransforms unchanged.
  if (ArgCountMoreThan(L, 2)) finish = ArgBool(L, 3);
  Find(address, Missing::kLower).RemoveTransforms(finish);
  return 0;
}

int lua_control_ge_set_sprite(lua_State* L) {
  const Address address = ReadAddress(L, "control_ge_set_sprite");
  const std::string name = ArgString(L, 3, "control_ge_set_sprite", __LINE__);
  // The entity is found first, so a missing entity is reported before a missing sprite.
  Entity& entity = Find(address, Missing::kLower);
  ILuaResourceLookup* resources = GetLuaResourceLookup();
  // Having no resource lookup counts as a missing sprite.
  const std::shared_ptr<hgeSprite> sprite = resources ? resources->GetSprite(name) : nullptr;
  if (!sprite) Fail(__LINE__, lua_resource_missing_text("Can't find sprite by name: " + name));
  entity.SetSprite(sprite.get());
  return 0;
}
