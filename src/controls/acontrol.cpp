/*
 * Base behaviour of GUI controls: building one from a Lua table, keeping its child controls,
 * graphics entities, particle effects and transforms moving, colouring and hiding together, and
 * passing script events to its Lua handler. LoadFromLuaTable reads id and kind first, then bounds
 * and plain fields, then entities, the kind's own fields, event subscriptions and last the nested
 * controls, which need the control to be in a GUI. Position, colour, alpha and hiding changes
 * recurse through m_children and m_entities, walked with WalkForwards where callbacks may change
 * the lists. RefreshFlags follows each change to the entity, effect or transform lists. The
 * destructor unsubscribes events and releases every entity it holds.
 */
#include "controls/acontrol.h"

#include <algorithm>
#include <sstream>

#include "controls/control_effect.h"
#include "controls/control_factory.h"
#include "controls/ihint.h"
#include "core/common.h"
#include "core/debug.h"
#include "core/list_walk.h"
#include "core/player.h"
#include "core/program_services.h"
#include "entities/entity.h"
#include "framework/ascreen.h"
#include "hgecolor.h"
#include "lua/current_screen_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {

// Source name given to crush_exception for loading errors; kLoader names the loader in errors
// raised by TextOnTop.
const char kAControlFile[] = "src\\controls\\acontrol.cpp";
const char kLoader[] = "AControl::LoadFromLuaTable";

// A string, or a number as its text; anything else "Nil value occure" and
// what was read.
std::string TextOnTop(lua_State* L, const std::string& what) {
  // Numbers pass because lua_tostring turns them into text, e.g. a Lua 5 gives "5"; nil, booleans
  // and tables throw.
  if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
    throw crush_exception(kLoader, __LINE__, "Nil value occure" + what);
  return lua_tostring(L, -1);
}

// Field `key` as text; false when it is nil.
bool TextField(lua_State* L, const char* key, std::string& out) {
  // Expects the control's table on top; on both the nil and the text path the stack is left as it
  // was found.
  lua_getfield(L, -1, key);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  out = TextOnTop(L, std::string(" key: '") + key + "'");
  lua_pop(L, 1);
  return true;
}

}  // namespace

// ---- hide shift ----

bool IsControlMovedAway(const AControl* control) {
  // Moved away means the left edge lies beyond the hide threshold, so the two moves below never
  // shift the same way twice.
  return control->rect.x1 > static_cast<float>(GetGuiHideThreshold());
}

void MoveControlAway(AControl* control) {
  if (!IsControlMovedAway(control)) control->MoveBy(GetGuiHideOffset(), 0.0f);
}

void MoveControlBack(AControl* control) {
  if (IsControlMovedAway(control)) control->MoveBy(-GetGuiHideOffset(), 0.0f);
}

// ---- construction ----

AControl::AControl(const std::string& id, int guiId, float x, float y, float w, float h,
                   const std::string& kind)
    : Object(id), m_kind(kind) {
  // 0 and -1 mean no id was given, so a fresh GUI id is taken.
  this->id = (guiId == 0 || guiId == -1) ? TakeNextGuiId() : guiId;
  bStatic = true;
  SetVisibleFlag(true);
  SetEnabledFlag(false);
  SetBounds(hgeRect(x, y, x + w, y + h));
  SetOwnColor(0xFFFFFFFF);
}

AControl::~AControl() {
  // Listeners added in LoadOnEvent are removed from the player before the held entities are
  // released.
  UnsubscribeEvents();
  // Entities may live on elsewhere (on the cursor, attached to another
  // entity): none may keep pointing here.
  for (const auto& entity : m_entities) entity->ReleaseHolder(this);
}

void AControl::UnsubscribeEvents() {
  Player* player = Player::Get();
  // LoadOnEvent adds listeners only when a player exists; without one there are none to remove.
  if (!player) return;
  for (const std::string& name : m_eventNames) player->RemoveListener(name, this);
}

// ---- loading ----

void AControl::LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) {
  LuaStackTopGuard guard(L);
  m_screenId = screenId;
  m_screen = screen;
  if (!lua_istable(L, -1)) throw crush_exception(kAControlFile, __LINE__, "not table on top of stack.");

  std::string text;
  if (!TextField(L, "id", text)) throw crush_exception(kAControlFile, __LINE__, "no id element.");
  SetId(text);
  if (!TextField(L, "kind", text))
    throw crush_exception(kAControlFile, __LINE__, "no 'kind' element in table.");
  // The table's kind must equal the kind this object was made with, so a table cannot build a
  // control of another class.
  if (text != m_kind) throw crush_exception(kAControlFile, __LINE__, "kind is not '" + m_kind + "'.");

  // id_in_cpp replaces the numeric GUI id; 0 and -1, as in the constructor, keep the id already
  // taken.
  const int cppId = lua_get_int_field(L, "id_in_cpp", 0);
  if (cppId != 0 && cppId != -1) id = cppId;
  m_hint = nullptr;
  RefreshFlags();

  // A missing rect gives an empty box at 0, 0.
  SetBounds(lua_get_rect_xywh(L, "rect", hgeRect(0.0f, 0.0f, 0.0f, 0.0f)));
  m_kind = lua_get_string(L, "kind", "");
  m_param = lua_get_string(L, "param", "");
  m_isContainer = lua_get_bool_field(L, "is_container", false);
  // Read as text: a packed colour must not pass through floats.
  if (TextField(L, "color", text)) SetOwnColor(StringToUInt(text));
  m_onTransform.LoadFromLua(L, "on_transform", false, TableOwner());

  // Entities come before the kind's own fields and the event subscriptions; nested controls are
  // loaded last, once this control's rect and entities are in place.
  LoadGraphicsEntities(L, screenId, screen);
  LoadFromLuaTableSpecial(L, screenId);
  LoadOnEvent(L);

  lua_getfield(L, -1, "controls");
  if (lua_istable(L, -1)) {
    // Nested controls are placed in the parent's GUI, so a control outside any GUI cannot have
    // them.
    if (!gui) throw crush_exception(kAControlFile, __LINE__, "control " + GetId() + " is in no GUI.");
    LoadControlsFromLuaTable(L, gui, this, screenId, screen);
  }
  // Pops the controls field, table or not.
  lua_pop(L, 1);
}

void AControl::LoadGraphicsEntities(lua_State* L, const std::string& screenId, AScreen* screen) {
  lua_getfield(L, -1, "graphics_entities");
  if (lua_istable(L, -1)) {
    // Elements 1 to count are read in order; a missing element makes lua_push_table_element report
    // the field and this control's id.
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
      lua_push_table_element(L, i, kAControlFile, __LINE__, "graphics_entities",
                             " of control with id: " + GetId());
      // sync = true builds a SyncEntity, anything else a plain Entity.
      std::shared_ptr<Entity> entity = lua_get_bool_field(L, "sync", false)
                                           ? std::make_shared<SyncEntity>()
                                           : std::make_shared<Entity>();
      entity->LoadFromLuaTable(L, screenId);
      // Without a screen there is no control id to collide with.
      if (screen && screen->FindControlId(entity->GetId()) != -1)
        throw crush_exception(kAControlFile, __LINE__,
                              "entity with id: " + entity->GetId() +
                                  " collide with control with this id.");
      // Table positions are relative to the control: an entity at (10, 5) in a control at (100,
      // 200) ends at (110, 205).
      const hgeVector position = entity->GetPosition();
      entity->SetPosition(position.x + rect.x1, position.y + rect.y1);
      // Hold makes this control the holder and ties the entity to the screen's release mark before
      // it joins the list.
      Hold(*entity);
      m_entities.push_back(entity);
      RefreshFlags();
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
}

void AControl::LoadOnEvent(lua_State* L) {
  lua_getfield(L, -1, "on_event");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  // A value that is not a table has no event names either.
  if (!lua_istable(L, -1))
    throw crush_exception(kAControlFile, __LINE__, "can't find 'event_names' element.");
  // event_names must be a table inside on_event; its elements are read as text, numbers included.
  lua_getfield(L, -1, "event_names");
  if (!lua_istable(L, -1))
    throw crush_exception(kAControlFile, __LINE__, "can't find 'event_names' element.");
  const int count = static_cast<int>(lua_objlen(L, -1));
  Player* player = Player::Get();
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    const std::string name = TextOnTop(L, " key: 'event_names' element: " + std::to_string(i));
    lua_pop(L, 1);
    // Names are recorded even without a player, so HasEventName and AcceptEvent still know them.
    if (player) player->AddListener(name, this);
    m_eventNames.push_back(name);
  }
  // Pops event_names, leaving on_event on top for the handler and check_location reads.
  lua_pop(L, 1);
  m_onEvent.LoadFromLua(L, "handler", false, "on_event of " + TableOwner());
  m_checkLocation = lua_get_bool_field(L, "check_location", false);
  // Pops on_event.
  lua_pop(L, 1);
}

// Nothing beyond the common fields is read here.
void AControl::LoadFromLuaTableSpecial(lua_State*, const std::string&) {}

std::string AControl::TableOwner() const {
  // E.g. kind "button", id "ok", screen "menu" gives "button ok on screen menu"; with no screen id
  // the suffix is left out.
  return m_kind + " " + GetId() + (m_screenId.empty() ? "" : " on screen " + m_screenId);
}

std::string AControl::FieldOrigin(const std::string& key) const {
  return TableFieldOrigin(key, TableOwner());
}

// ---- developer mode ----

void AControl::EnterDeveloperMode() {
  // Saving again would keep the forced flags in place of the control's own.
  if (!m_developerFlagsSaved) {
    m_savedEnabled = bEnabled;
    m_savedStatic = bStatic;
    m_developerFlagsSaved = true;
  }
  // Developer mode forces the control enabled and bStatic false until LeaveDeveloperMode.
  SetEnabledFlag(true);
  bStatic = false;
}

void AControl::LeaveDeveloperMode() {
  // Nothing to restore without an earlier EnterDeveloperMode, so a second call does nothing.
  if (!m_developerFlagsSaved) return;
  SetEnabledFlag(m_savedEnabled);
  bStatic = m_savedStatic;
  m_developerFlagsSaved = false;
}

// ---- tree and geometry ----

void AControl::AddChild(AControl* child) {
  if (!child) return;
  // A child already present is neither added nor shifted a second time.
  if (std::find(m_children.begin(), m_children.end(), child) != m_children.end()) return;
  m_children.push_back(child);
  // Child coordinates are taken as relative to this control: a child at (5, 5) under a parent at
  // (100, 50) moves to (105, 55).
  child->MoveBy(rect.x1, rect.y1);
  child->m_parent = this;
}

void AControl::SetHint(AControl* hint) {
  // A null hint leaves the current one in place.
  if (!hint) return;
  m_hint = hint;
  RefreshFlags();
  // The hint also becomes a child, so it moves with this control.
  AddChild(hint);
}

void AControl::MoveBy(float dx, float dy) {
  MoveBounds(dx, dy);
  // A kind's OnMoved may change the lists.
  WalkForwards(m_children, [dx, dy](AControl* child) { child->MoveBy(dx, dy); });
  WalkForwards(m_entities, [dx, dy](const std::shared_ptr<Entity>& entity) {
    const hgeVector position = entity->GetPosition();
    entity->SetPosition(position.x + dx, position.y + dy);
  });
  // OnMoved runs after the bounds, children and entities have all moved.
  OnMoved(dx, dy);
}

// Turns an absolute target into a shift so children and entities follow: from x1 = 40 to x = 100
// everything moves by 60.
void AControl::SetPosition(float x, float y) { MoveBy(x - rect.x1, y - rect.y1); }

void AControl::OnMoved(float, float) {}

void AControl::FitToSize(float, float) {}

void AControl::SetRect(const hgeRect& offset) {
  // Only the offset rect is set, and each child gets the same offset unchanged.
  SetOffsetRect(offset);
  WalkForwards(m_children, [&offset](AControl* child) { child->SetRect(offset); });
}

void AControl::SetHide(bool hide) {
  if (hide) {
    SetVisibleFlag(false);
    MoveControlAway(this);
    // The hint starts hiding only when m_hint is an IHint.
    if (IHint* hint = dynamic_cast<IHint*>(m_hint)) hint->StartHide();
  } else {
    SetVisibleFlag(true);
    MoveControlBack(this);
  }
  WalkForwards(m_children, [hide](AControl* child) {
    // Children marked as containers keep their own hidden state.
    if (!child->m_isContainer) child->SetHide(hide);
  });
  for (const auto& entity : m_entities) entity->SetHidden(hide);
}

bool AControl::HitTest(float x, float y) { return rect.TestPoint(x, y); }

void AControl::MouseOver(bool over) {
  IHint* hint = dynamic_cast<IHint*>(m_hint);
  if (!hint) return;
  if (over)
    hint->StartShow();
  else
    hint->StartHide();
}

// ---- colour ----

void AControl::SetColor(std::uint32_t value) {
  SetOwnColor(value);
  WalkForwards(m_children, [value](AControl* child) { child->SetColor(value); });
  for (const auto& entity : m_entities) entity->SetColor(value);
}

void AControl::SetAlpha(float alpha) {
  // Only the alpha of the current colour changes; its red, green and blue stay, and children and
  // entities get the same alpha.
  hgeColorRGB rgb(color);
  rgb.a = alpha;
  SetOwnColor(rgb.GetHWColor());
  WalkForwards(m_children, [alpha](AControl* child) { child->SetAlpha(alpha); });
  for (const auto& entity : m_entities) entity->SetAlpha(alpha);
}

// ---- drawing and update ----

void AControl::RenderAttachments() {
  if (!m_entities.empty()) RenderEntities();
  // A hint in a GUI is drawn there, above its owner; drawing it here too
  // would blend it twice.
  if (m_hint && m_hint->bVisible && !m_hint->gui) m_hint->Render();
  RenderEffects();
}

void AControl::RenderEffects() {
  // Most controls have none: no walk then.
  if (!m_effects.empty()) WalkForwards(m_effects, [](const auto& effect) { effect->Render(); });
}

void AControl::UpdateEffectsAndTransforms(float dt) {
  // The effect and transform half of UpdateAttachments, without updating entities.
  if (!m_effects.empty()) UpdateEffects(dt);
  if (!m_transforms.empty()) UpdateTransforms(dt);
}

void AControl::RenderEntities() {
  // Entities are drawn shifted by the offset rect's corner and put back right after, so stored
  // positions never keep the shift; with a zero offset they are drawn as they are.
  const float dx = m_offset.x1;
  const float dy = m_offset.y1;
  WalkForwards(m_entities, [dx, dy](const std::shared_ptr<Entity>& entity) {
    if (dx == 0.0f && dy == 0.0f) {
      entity->Render();
      return;
    }
    const hgeVector position = entity->GetPosition();
    entity->SetPosition(position.x + dx, position.y + dy);
    entity->Render();
    entity->SetPosition(position.x, position.y);
  });
}

void AControl::UpdateAttachments(float dt) {
  // Most controls have none of these: no copies then.
  if (!m_entities.empty())
    WalkForwards(m_entities, [dt](const auto& entity) { entity->Update(dt); });
  if (!m_effects.empty()) UpdateEffects(dt);
  if (!m_transforms.empty()) UpdateTransforms(dt);
}

void AControl::UpdateEffects(float dt) {
  // A finish callback may detach the effects while the walk runs.
  WalkForwards(m_effects, [this, dt](const std::shared_ptr<AControlEffect>& effect) {
    // True from Update means the effect is done; it is looked up again because a callback may
    // already have removed it.
    if (!effect->Update(dt)) return;
    auto it = std::find(m_effects.begin(), m_effects.end(), effect);
    if (it != m_effects.end()) m_effects.erase(it);
  });
  RefreshFlags();
}

void AControl::UpdateTransforms(float dt) {
  // A transform's handlers may clear or add transforms of this control.
  WalkForwards(m_transforms, [dt](const std::shared_ptr<ITransform>& transform) {
    transform->Update(dt);
  });
  // Finished transforms are dropped after the walk, not during it.
  m_transforms.erase(std::remove_if(m_transforms.begin(), m_transforms.end(),
                                    [](const std::shared_ptr<ITransform>& t) {
                                      return t->IsFinished();
                                    }),
                     m_transforms.end());
  RefreshFlags();
}

void AControl::FinishTransforms() {
  WalkForwards(m_transforms, [](const std::shared_ptr<ITransform>& transform) {
    // Unfinished transforms get OnFinish so their end handlers run; the list is then emptied
    // whatever those handlers added.
    if (!transform->IsFinished()) transform->OnFinish();
  });
  m_transforms.clear();
  RefreshFlags();
}

void AControl::OnTransformFinished(const ScriptCallback& name) {
  // An empty callback name calls nothing; otherwise the callback gets this control's id.
  if (!name.empty()) call_callback(name, "s", GetId());
}

void AControl::OnTransformStep() {
  m_onTransform.Call("s", GetId());
  // The step is passed down through every child.
  WalkForwards(m_children, [](AControl* child) { child->OnTransformStep(); });
}

// ---- entities, effects, transforms ----

std::shared_ptr<Entity> AControl::GetEntityById(const std::string& entityId) const {
  // The first entity with that id wins; no match gives an empty pointer.
  for (const auto& entity : m_entities)
    if (entity->GetId() == entityId) return entity;
  return std::shared_ptr<Entity>();
}

void AControl::AddEntity(const std::shared_ptr<Entity>& entity) {
  if (!entity) return;
  Hold(*entity);
  m_entities.push_back(entity);
  RefreshFlags();
}

void AControl::Hold(Entity& entity) {
  entity.SetHolder(this);
  // Without a screen the entity gets no release mark.
  entity.SetReleaseMark(m_screen ? m_screen->GetReleaseMark() : nullptr);
}

void AControl::AttachMagicParticles(const std::shared_ptr<AControlEffect>& effect) {
  // A null effect is not added, but the flags are refreshed anyway.
  if (effect) m_effects.push_back(effect);
  RefreshFlags();
}

void AControl::DetachMagicParticles() {
  m_effects.clear();
  RefreshFlags();
}

void AControl::AddTransformation(const std::shared_ptr<ITransform>& transform) {
  if (transform) m_transforms.push_back(transform);
  RefreshFlags();
}

void AControl::ClearTransformations() {
  m_transforms.clear();
  RefreshFlags();
}

// ---- events ----

void AControl::OnEvent(const Event&) {}

// A control without a screen always listens; one whose screen is released does not.
bool AControl::IsListening() const { return !m_screen || !m_screen->IsReleased(); }

bool AControl::HasEventName(const std::string& name) const {
  return std::find(m_eventNames.begin(), m_eventNames.end(), name) != m_eventNames.end();
}

bool AControl::IsOwnerScreenCurrent() const { return CurrentScreenId() == m_screenId; }

bool AControl::AcceptEvent(const Event& event) const {
  // An event this control never subscribed to throws rather than being refused.
  if (!HasEventName(event.GetName()))
    throw crush_exception(kAControlFile, __LINE__, "can't find event name '" + event.GetName() + "'.");
  // With check_location set, events are accepted only while the owner screen is current.
  return !(m_checkLocation && !IsOwnerScreenCurrent());
}

namespace {

// Pops the handler's result however the call ends.
struct ResultPop {
  // The Lua state whose top holds the handler's result.
  lua_State* L;
  // Set only after a successful call, when a result is on the stack.
  bool active = false;
  ~ResultPop() {
    if (active) lua_pop(L, 1);
  }
};

}  // namespace

bool AControl::CallEventHandler(const Event& event, std::string* result) {
  const char* text = nullptr;
  // "ss>s" passes name and sender as strings and reads one string back; the result stays on the
  // Lua stack until pop runs at scope end, after the text is copied.
  if (!m_onEvent.Call("ss>s", event.GetName(), event.GetSender(), &text)) return false;
  ResultPop pop{GetProgramServices().lua, true};
  *result = text ? text : "";
  return true;
}

bool AControl::CallEventHandler(const Event& event, float* result) {
  if (!m_onEvent.Call("ss>f", event.GetName(), event.GetSender(), result)) return false;
  ResultPop pop{GetProgramServices().lua, true};
  return true;
}

bool AControl::CallEventHandler(const Event& event, int* result) {
  if (!m_onEvent.Call("ss>i", event.GetName(), event.GetSender(), result)) return false;
  ResultPop pop{GetProgramServices().lua, true};
  return true;
}

bool AControl::CallEventHandler(const Event& event, bool* result) {
  if (!m_onEvent.Call("ss>b", event.GetName(), event.GetSender(), result)) return false;
  ResultPop pop{GetProgramServices().lua, true};
  return true;
}

// ---- dump ----

std::string AControl::Dump() const {
  std::ostringstream out;
  // Position relative to the parent; a top-level control shows 0, 0.
  const float px = m_parent ? rect.x1 - m_parent->rect.x1 : 0.0f;
  const float py = m_parent ? rect.y1 - m_parent->rect.y1 : 0.0f;
  // Written as Lua-style assignments; rect is x, y, width, height, so x1 10 and x2 60 give width
  // 50.
  out << "id = \"" << GetId() << "\"\nkind = \"" << m_kind << "\"\nrect = {" << rect.x1 << ", "
      << rect.y1 << ", " << rect.x2 - rect.x1 << ", " << rect.y2 - rect.y1 << "}\nparent = {" << px
      << " ," << py << "}\nbStatic = " << (bStatic ? 1 : 0) << "\nbEnabled = " << (bEnabled ? 1 : 0)
      << "\nbVisible = " << (bVisible ? 1 : 0) << "\ncolor = " << ColorToHexString(hgeColorRGB(color))
      << "\nparam = " << m_param << "\n";
  std::string special;
  // A kind's own lines follow the common ones; the base adds none.
  DumpSpecial(special);
  return out.str() + special;
}

void AControl::DumpSpecial(std::string&) const {}
