// AControl: the base of every GUI control of the game. On top of the engine's
// GUI object it carries a text id, a kind word and a free param text, child
// controls (not owned: the GUI owns every control), drawable entities,
// attached particle effects, timed transforms, an optional tooltip, Lua
// handlers and subscriptions to program-wide events.
//
// A hidden control is moved off screen by the hide offset (GUI settings), so
// that the GUI never routes the mouse to it; every position read or write by
// scripts allows for that shift (IsControlMovedAway and friends).
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/gui_settings.h"
#include "core/event.h"
#include "core/itransform.h"
#include "core/itransformable.h"
#include "core/object.h"
#include "core/screen_services.h"
#include "hgegui.h"
#include "hgerect.h"
#include "hgevector.h"
#include "lua/lua_function.h"

class AControlEffect;
class AScreen;
class Entity;
class hgeFont;

class AControl : public hgeGUIObject,
                 public Object,
                 public IEventListener,
                 public ITransformable,
                 public IScreenControl {
 public:
  using Entities = std::vector<std::shared_ptr<Entity>>;
  using Children = std::vector<AControl*>;

  // The rectangle is (x, y, width, height). A guiId of 0 or -1 takes the next
  // GUI id. The control starts static, visible and disabled, coloured white.
  AControl(const std::string& id, int guiId, float x, float y, float w, float h,
           const std::string& kind);
  // Leaves every program-wide event it subscribed; deletes neither children
  // nor hint.
  ~AControl() override;

  // ---- engine GUI object ----
  // Entities (shifted by the offset rect), the hint when no GUI draws it,
  // the particle effects.
  // Kinds call it after their own drawing; children draw themselves.
  void Render() override;
  // Entities, particle effects, transforms.
  void Update(float dt) override;
  // Starts showing (over) or hiding the hint.
  void MouseOver(bool over) override;
  // Stores the colour and passes it to children and entities.
  void SetColor(std::uint32_t color) override;
  // The point lies in rect. Kinds that test otherwise say so in HitsByRect.
  bool HitTest(float x, float y) override;
  bool HitsByRect() const override { return true; }

  // ---- IObject ----
  // The multi-line description that control_to_string shows.
  std::string Dump() const override;

  // ---- IEventListener: nothing here; kinds with an on_event hook replace it.
  void OnEvent(const Event& event) override;
  // Not once the screen it was loaded for is deleted.
  bool IsListening() const override;

  // ---- ITransformable ----
  // MoveBy(x - rect.x1, y - rect.y1).
  void SetPosition(float x, float y) override;
  // Replaces the alpha (0..1) of the colour, then children and entities follow.
  void SetAlpha(float alpha) override;
  // Calls the global Lua function `name` with the control id ("" calls nothing).
  void OnTransformFinished(const ScriptCallback& name) override;
  // Calls on_transform with the id, then every child's step.
  void OnTransformStep() override;

  // ---- IScreenControl ----
  bool HasTransforms() override { return !m_transforms.empty(); }
  // Runs every transform once and drops the finished ones.
  void UpdateTransforms(float dt) override;
  void FinishTransforms() override;

  // Reads the common keys from the table on top of the stack, then the kind's
  // own keys (LoadFromLuaTableSpecial), on_event and the nested controls.
  // Kinds with a loader of their own override it and call this one. The
  // stack is restored also on failure; screen may be null.
  virtual void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen);
  virtual void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId);
  // Appends the kind's own lines to Dump.
  virtual void DumpSpecial(std::string& out) const;
  // Stores the draw offset and passes it to the children.
  virtual void SetRect(const hgeRect& offset);
  // Hiding clears bVisible, moves the control away and starts hiding the
  // hint; showing sets bVisible and moves it back. Children that are not
  // containers and all entities follow.
  virtual void SetHide(bool hide);
  // Called at the end of every MoveBy.
  virtual void OnMoved(float dx, float dy);
  virtual void FitToSize(float w, float h);

  // ---- tree ----
  // Ignores null and a child already added; moves the child by this
  // control's top-left corner once.
  void AddChild(AControl* child);
  // The hint becomes this control's hint and a child. A second hint replaces
  // the first as the hint; the first stays a child.
  void SetHint(AControl* hint);
  AControl* GetHint() const { return m_hint; }
  AControl* GetParent() const { return m_parent; }
  const Children& GetChildren() const { return m_children; }

  // Moves rect, children (recursively) and entities.
  void MoveBy(float dx, float dy);

  // ---- data ----
  const std::string& GetKind() const { return m_kind; }
  void SetKind(const std::string& kind) { m_kind = kind; }
  const std::string& GetParam() const { return m_param; }
  void SetParam(const std::string& param) { m_param = param; }
  const std::string& GetScreenId() const { return m_screenId; }
  // The control as the origin of a name its table gave names it: "<kind>
  // <id>", and " on screen <screen id>" when loaded for one.
  std::string TableOwner() const;
  // The same as ScriptCallback's origin for the name in field `key`.
  std::string FieldOrigin(const std::string& key) const;
  const hgeRect& GetOffsetRect() const { return m_offset; }
  bool IsContainer() const { return m_isContainer; }
  void SetContainer(bool container) { m_isContainer = container; }
  bool GetCheckLocation() const { return m_checkLocation; }
  const std::vector<std::string>& GetEventNames() const { return m_eventNames; }

  // Developer mode keeps the flags here while it makes every control react.
  void SetSavedEnabled(bool value) { m_savedEnabled = value; }
  bool GetSavedEnabled() const { return m_savedEnabled; }
  void SetSavedStatic(bool value) { m_savedStatic = value; }
  bool GetSavedStatic() const { return m_savedStatic; }
  // Saves bEnabled and bStatic (once, until restored), then makes the
  // control enabled and not static.
  void EnterDeveloperMode();
  // Puts the saved flags back; nothing when none were saved.
  void LeaveDeveloperMode();

  // ---- entities, effects, transforms ----
  const Entities& GetEntities() const { return m_entities; }
  // Empty when no entity has the id.
  std::shared_ptr<Entity> GetEntityById(const std::string& id) const;
  // The entity follows the control from now on (it is not moved).
  void AddEntity(const std::shared_ptr<Entity>& entity);
  void AttachMagicParticles(const std::shared_ptr<AControlEffect>& effect);
  // Drops every attached effect.
  void DetachMagicParticles();
  void AddTransformation(const std::shared_ptr<ITransform>& transform);
  // Takes effect at once, also during the control's own update.
  void ClearTransformations();

 protected:
  // ---- the event hook, step by step, for kinds that have one ----
  bool HasEventName(const std::string& name) const;
  // Throws "can't find event name '<name>'." unless the name was subscribed;
  // then false when check_location is set and the control's screen is not
  // the current one (the event is to be ignored).
  bool AcceptEvent(const Event& event) const;
  // True when the current screen is the one the control was loaded for.
  bool IsOwnerScreenCurrent() const;
  // Call the on_event handler with (name, sender) and "ss>s", "ss>f", "ss>i"
  // or "ss>b"; false when no handler is bound. The result is popped.
  bool CallEventHandler(const Event& event, std::string* result);
  bool CallEventHandler(const Event& event, float* result);
  bool CallEventHandler(const Event& event, int* result);
  bool CallEventHandler(const Event& event, bool* result);
  LuaHandler& GetEventHandler() { return m_onEvent; }

  void SetOffsetRect(const hgeRect& offset) {
    m_offset = offset;
    MarkChanged();
  }
  // Kinds whose Update does work of its own (the default) say when it starts
  // and ends: a control with none and nothing attached is left out of the
  // GUI's update walk.
  void SetOwnUpdateWork(bool work) {
    m_ownUpdateWork = work;
    RefreshFlags();
  }
  // The parts of Render and Update beyond the entities, for kinds that keep
  // their entities elsewhere.
  void RenderEffects();
  // Whether Render has entities, a hint or effects to draw.
  bool DrawsAttachments() const { return m_drawsAttachments; }
  void UpdateEffectsAndTransforms(float dt);

 private:
  // Keeps the idle flag and m_drawsAttachments true to the lists, the hint and the
  // kind's own work: every change of those calls it.
  void RefreshFlags() {
    m_drawsAttachments = !m_entities.empty() || m_hint || !m_effects.empty();
    MarkChanged();
    SetIdle(!m_ownUpdateWork && m_entities.empty() && m_effects.empty() && m_transforms.empty());
  }
  // The whole of Render and Update for a control with anything attached.
  void RenderAttachments();
  void UpdateAttachments(float dt);
  void LoadGraphicsEntities(lua_State* L, const std::string& screenId, AScreen* screen);
  // The entity is held by this control, and its animation listens to events
  // while this control's screen is not released.
  void Hold(Entity& entity);
  void LoadOnEvent(lua_State* L);
  void UnsubscribeEvents();
  void RenderEntities();
  void UpdateEffects(float dt);

  std::string m_screenId;
  const AScreen* m_screen = nullptr;  // owns the control's GUI: outlives it
  EventDispatcher m_dispatcher;
  AControl* m_parent = nullptr;
  Children m_children;
  AControl* m_hint = nullptr;
  Entities m_entities;
  LuaHandler m_onEvent;
  LuaHandler m_onTransform;
  bool m_checkLocation = false;
  std::vector<std::string> m_eventNames;
  bool m_savedEnabled = false;
  bool m_savedStatic = false;
  bool m_developerFlagsSaved = false;
  std::string m_kind;
  std::string m_param;
  bool m_isContainer = false;
  std::vector<std::shared_ptr<AControlEffect>> m_effects;
  std::vector<std::shared_ptr<ITransform>> m_transforms;
  // Last, next to a kind's first members: what every frame's render reads.
  hgeRect m_offset;
  bool m_ownUpdateWork = true;
  bool m_drawsAttachments = false;
};

// Inline: nearly every control has nothing attached, and these run for every
// control every frame.
inline void AControl::Render() {
  if (m_drawsAttachments) RenderAttachments();
}

inline void AControl::Update(float dt) {
  if (!m_entities.empty() || !m_effects.empty() || !m_transforms.empty()) UpdateAttachments(dt);
}

// The hide shift.
bool IsControlMovedAway(const AControl* control);
void MoveControlAway(AControl* control);
void MoveControlBack(AControl* control);

// The base of the controls that draw text: an optional shadow drawn first
// with its own font at an offset. Text is drawn in each font's own red,
// green and blue with the control's alpha, always as data, never as a
// format.
class AControlWithShadow : public AControl {
 public:
  AControlWithShadow(const std::string& id, int guiId, float x, float y, float w, float h,
                     const std::string& kind);

  // Reads shadow_font and shadow_offset {x, y}.
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;

  void SetShadowFont(std::shared_ptr<hgeFont> font) { m_shadowFont = std::move(font); }
  hgeFont* GetShadowFont() const { return m_shadowFont.get(); }

 protected:
  // Text at a point (font->Render alignment).
  void RenderText(hgeFont* font, float x, float y, int align, const std::string& text);
  // Text word-wrapped in a box.
  void RenderTextBox(hgeFont* font, float x, float y, float w, float h, int align,
                     const std::string& text);
  // The same showing only the first `count` characters (typing).
  void RenderTextBoxN(hgeFont* font, float x, float y, float w, float h, int align, int count,
                      const std::string& text);

 private:
  std::shared_ptr<hgeFont> m_shadowFont;
  hgeVector m_shadowOffset;
};
