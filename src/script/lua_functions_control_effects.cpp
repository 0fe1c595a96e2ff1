/*
 * Native Lua functions that act on a control found by id on the current screen. They describe it,
 * pass it a left-button state, attach or drop a Magic Particles effect, start motion and alpha
 * transforms, reorder or remove entities of an entity holder, and hit-test a button. Each function
 * reads its arguments first, then looks the control up through find_control, and only then changes
 * anything.
 */
#include "script/lua_functions_control_effects.h"

#include <memory>
#include <vector>

#include "controls/acontrol.h"
#include "controls/button.h"
#include "controls/control_effect.h"
#include "controls/entity_holder.h"
#include "core/program_services.h"
#include "entities/entity.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "script/find_control.h"
#include "script/lua_transform_tables.h"
#include "script/script_conventions.h"
#include "script/table_fields.h"
#include "transforms/alpha_transform.h"
#include "transforms/motion_transform.h"

namespace {

MagicParticlesManager& MagicManager() {
  MagicParticlesManager* manager = GetProgramServices().magicParticles;
  if (!manager) Fail(__LINE__, "no Magic Particles manager");
  return *manager;
}

// The table argument, checked, for the two transform functions.
void TableArgument(lua_State* L, const char* name) {
  ArgTable(L, 1, __LINE__, NotTableMessage(name));
  // Extra arguments are dropped so the table is the top of the stack for the field readers that
  // follow; each caller pops it before the lookup.
  lua_settop(L, 1);
}

}  // namespace

int lua_entity_holder_ge_move_on_top(lua_State* L) {
  const std::string holderId = ArgString(L, 1, "entity_holder_ge_move_on_top", __LINE__);
  const std::string entityId = ArgString(L, 2, "entity_holder_ge_move_on_top", __LINE__);
  EntityHolder* holder = find_control<EntityHolder>(holderId, "entity_holder_ge_move_on_top");
  // The entity is looked up in the holder itself; an unknown id fails with both the entity id and
  // the holder id.
  const std::shared_ptr<Entity> entity = holder->GetEntityById(entityId);
  if (!entity)
    Fail(__LINE__, "Can't find graphic entity with id:'" + entityId +
                       "' for control with id: " + holderId);
  holder->GetEntityManager().MoveToTop(entity);
  return 0;
}

int lua_control_to_string(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_to_string", __LINE__);
  // Any control class answers with its Dump text.
  return PushResults(L, find_control<AControl>(id, "control_to_string")->Dump());
}

int lua_control_mouse_l_button(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_mouse_l_button", __LINE__);
  const bool pressed = ArgBool(L, 2);
  AControl* control = find_control<AControl>(id, "control_mouse_l_button");
  return PushResults(L, control->MouseLButton(pressed));
}

int lua_control_attach_magic_particles(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_attach_magic_particles", __LINE__);
  const std::string effectName = ArgString(L, 2, "control_attach_magic_particles", __LINE__);
  const float x = ArgFiniteFloat(L, 3, "position");
  const float y = ArgFiniteFloat(L, 4, "position");
  ScriptCallback callback;
  // A fifth argument, when given, names a script callback handed to the effect, together with
  // where the script made the call.
  if (ArgCountMoreThan(L, 4))
    callback = {ArgString(L, 5, "control_attach_magic_particles", __LINE__),
                CallOrigin(L, "control_attach_magic_particles")};
  // The control is looked up only after every argument is read, so a bad argument is reported
  // before a missing control.
  AControl* control = find_control<AControl>(id, "control_attach_magic_particles");
  // The effect is created at (x, y) and wrapped in a ControlEffect that is handed to the control.
  const MagicParticles effect = MagicManager().CreateEffect(effectName, x, y, false, callback);
  control->AttachMagicParticles(std::make_shared<ControlEffect>(effect));
  return 0;
}

int lua_control_detach_magic_particles(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_detach_magic_particles", __LINE__);
  find_control<AControl>(id, "control_detach_magic_particles")->DetachMagicParticles();
  return 0;
}

int lua_control_clear_transformations(lua_State* L) {
  const std::string id = ArgString(L, 1, "control_clear_transformations", __LINE__);
  find_control<AControl>(id, "control_clear_transformations")->ClearTransformations();
  return 0;
}

int lua_control_move_to(lua_State* L) {
  TableArgument(L, "control_move_to");
  const TableFields fields(L, "control_move_to");
  const std::string id = fields.String("control_id", "");
  const std::string motion = fields.String("type_of_motion", "line");
  const ScriptCallback onFinish{fields.String("on_finish", ""), CallOrigin(L, "control_move_to")};
  std::vector<hgeVector> points;
  // points and speed are read while the table is still on top; the pop below removes it before the
  // lookup.
  lua_read_points(L, "points", points);
  const float speed = lua_get_number_field(L, "speed", 1.0f);
  lua_pop(L, 1);
  AControl* control = find_control<AControl>(id, "control_move_to");
  auto transform = std::make_shared<MotionTransform>(
      control, motion == "line" ? MotionTransform::kLine : MotionTransform::kCurve, points, speed,
      onFinish);
  // The control jumps to the first point, so the motion starts there and not from wherever the
  // control stood.
  control->SetPosition(points.front().x, points.front().y);
  control->AddTransformation(transform);
  return 0;
}

int lua_control_alpha_to(lua_State* L) {
  TableArgument(L, "control_alpha_to");
  const TableFields fields(L, "control_alpha_to");
  const std::string id = fields.String("control_id", "");
  fields.String("type_of_motion", "line");
  const ScriptCallback onFinish{fields.String("on_finish", ""), CallOrigin(L, "control_alpha_to")};
  FloatKeyFrames keyFrames;
  // The time line gives alpha keys; the control takes the first key's value at once, as the motion
  // functions take their first point.
  lua_read_time_line(L, "time_line", keyFrames);
  lua_pop(L, 1);
  AControl* control = find_control<AControl>(id, "control_alpha_to");
  auto transform = std::make_shared<AlphaTransform>(control, 0, keyFrames, onFinish);
  control->SetAlpha(keyFrames.front().m_value);
  control->AddTransformation(transform);
  return 0;
}

int lua_holder_remove_ge(lua_State* L) {
  const std::string holderId = ArgString(L, 1, "holder_remove_ge", __LINE__);
  const std::string entityId = ArgString(L, 2, "holder_remove_ge", __LINE__);
  EntityHolder* holder = find_control<EntityHolder>(holderId, "holder_remove_ge");
  holder->GetEntityManager().RemoveEntity(entityId);
  return 0;
}

int lua_button_test_point(lua_State* L) {
  const std::string id = ArgString(L, 1, "button_test_point", __LINE__);
  const float x = ArgFiniteFloat(L, 2, "position");
  const float y = ArgFiniteFloat(L, 3, "position");
  // Pushes whatever the button's HitTest returns for the point; the control must be a
  // Controls::Button, not just any control.
  return PushResults(L, find_control<Controls::Button>(id, "button_test_point")->HitTest(x, y));
}
