/*
 * Loads a named set of animation sequences from a Lua table and plays one at a time, letting
 * script functions pick what follows. The on_event part registers the object with the player for
 * each listed event name. An event, or the end of a playing sequence, calls a global Lua function
 * whose string reply is "stop", "pause" or the name of the sequence to play next. Every query,
 * render and frame call works on the current sequence, and loading throws unless at least one
 * sequence exists.
 */
#include "entities/animation_ex.h"

#include <lua.hpp>

#include <algorithm>

#include "core/program_services.h"
#include "lua/current_screen_lookup.h"
#include "core/debug.h"
#include "hgeanim.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_table_readers.h"
#include "core/player.h"

namespace {
const char* const kAnimationExFile = "src\\effects\\animation_ex.cpp";
}

AnimationEx::AnimationEx() : Object("no id") {}

AnimationEx::~AnimationEx() {
  // A dispatcher must never keep pointing at a dead listener.
  if (Player* player = Player::Get())
    for (const std::string& name : m_eventNames) player->RemoveListener(name, this);
}

// Stop runs only after a complete load. On failure the stack is cut back to its height on entry
// and the error is rethrown.
void AnimationEx::LoadFromLuaTable(lua_State* L, const std::string& screenId) {
  const int top = lua_gettop(L);
  try {
    Load(L, screenId);
  } catch (const std::exception&) {  // a Lua error keeps its message on top
    lua_settop(L, top);
    throw;
  }
  Stop();
}

void AnimationEx::Load(lua_State* L, const std::string& screenId) {
  m_screenId = screenId;
  const std::string name = lua_get_string(L, "name", "");
  if (name.empty()) throw crush_exception(kAnimationExFile, __LINE__, "anim_ex don't have 'name' tag");
  SetId(name);
  m_onFinishSequence = {lua_get_string(L, "on_finish_sequence", ""),
                        TableFieldOrigin("on_finish_sequence", TableOwner())};
  LoadEvents(L);
  LoadSequences(L);
}

// A missing on_event leaves the object without listeners; any other non-table value throws.
void AnimationEx::LoadEvents(lua_State* L) {
  lua_getfield(L, -1, "on_event");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  if (!lua_istable(L, -1))
    throw crush_exception(kAnimationExFile, __LINE__,
                          "'on_event' of anim_ex name: '" + GetId() + "' is not a table.");
  lua_getfield(L, -1, "event_names");
  if (!lua_istable(L, -1))
    throw crush_exception(kAnimationExFile, __LINE__, "can't find 'event_names' element.");
  // Names are read by index from 1 to the table's length, so keys outside that sequence are
  // skipped. A numeric entry passes lua_isstring and is taken as text.
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    if (!lua_isstring(L, -1))
      throw crush_exception("AnimationEx::LoadFromLuaTable", __LINE__, "Nil value occure");
    const std::string eventName = lua_tostring(L, -1);
    lua_pop(L, 1);
    // Remembered first, so that the destructor also undoes a half-done load.
    m_eventNames.push_back(eventName);
    if (Player* player = Player::Get()) player->AddListener(eventName, this);
  }
  lua_pop(L, 1);
  // Read from on_event, which is back on top once event_names has been popped.
  m_handler = {lua_get_string(L, "handler", ""),
               TableFieldOrigin("handler", "on_event of " + TableOwner())};
  // When set, OnEvent ignores events that arrive while another screen is current.
  m_checkLocation = lua_get_bool_field(L, "check_location", false);
  lua_pop(L, 1);
}

void AnimationEx::LoadSequences(lua_State* L) {
  lua_getfield(L, -1, "sequences");
  if (lua_istable(L, -1)) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    m_sequences.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, i);
      if (!lua_istable(L, -1))
        throw crush_exception(kAnimationExFile, __LINE__,
                              "error in sequence in anim_ex name: '" + GetId() + "'.");
      const std::string sequenceName = lua_get_string(L, "name", "");
      if (sequenceName.empty())
        throw crush_exception(kAnimationExFile, __LINE__, "no 'name' tag in anim_ex sequence.");
      const std::shared_ptr<hgeAnimation> animation = lua_get_anim(L, "hge_anim");
      if (!animation)
        throw crush_exception(kAnimationExFile, __LINE__,
                              lua_resource_missing_text("anim_ex with name: '" + GetId() +
                                                        "' don't have 'hge_anim'"));
      // Each sequence gets its own copy of the resource animation, so its frame and play state are
      // not shared with other users of the same resource.
      m_sequences.push_back({sequenceName, std::make_shared<hgeAnimation>(*animation)});
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  // Every operation works on a current sequence.
  if (m_sequences.empty())
    throw crush_exception(kAnimationExFile, __LINE__,
                          "anim_ex with name: '" + GetId() + "' has no sequences");
}

// When the sequence stops on its own and on_finish_sequence is set, the function gets the object's
// id and the finished sequence's name, and its reply picks the next action. Without it the state
// stays playing while the animation itself is stopped.
void AnimationEx::Update(float dt) {
  if (m_state != kPlaying) return;
  hgeAnimation& animation = *Current().animation;
  animation.Update(dt);
  if (animation.IsPlaying() || m_onFinishSequence.empty()) return;
  ActOnReply(AskLua(m_onFinishSequence, GetId(), Current().name, true));
}

void AnimationEx::OnEvent(const Event& event) {
  // Only names registered in LoadEvents are accepted.
  if (std::find(m_eventNames.begin(), m_eventNames.end(), event.GetName()) == m_eventNames.end())
    throw crush_exception(kAnimationExFile, __LINE__,
                          "OnEvent call with error event type: " + event.GetName());
  if (m_handler.empty()) return;
  if (m_checkLocation && CurrentScreenId() != m_screenId) return;
  ActOnReply(AskLua(m_handler, event.GetName(), event.GetSender(), false));
}

std::string AnimationEx::TableOwner() const {
  return "animation_ex " + GetId() + (m_screenId.empty() ? "" : " on screen " + m_screenId);
}

// Calls a global function with two strings and expects a string back. Every path, returning or
// throwing, restores the stack to its height on entry.
std::string AnimationEx::AskLua(const ScriptCallback& callback, const std::string& first,
                                const std::string& second, bool fromUpdate) {
  const std::string& function = callback.name;
  lua_State* L = GetProgramServices().lua;
  if (!L) throw crush_exception(kAnimationExFile, __LINE__, "can't find global function by name: " + function);
  const int top = lua_gettop(L);
  lua_getglobal(L, function.c_str());
  if (!lua_isfunction(L, -1)) {
    lua_settop(L, top);
    throw crush_exception(kAnimationExFile, __LINE__,
                          "can't find global function by name: " + function + callback.GivenNote());
  }
  lua_pushstring(L, first.c_str());
  lua_pushstring(L, second.c_str());
  // No message handler is given: on failure the error value is on top and becomes the message
  // text.
  if (lua_pcall(L, 2, 1, 0) != 0) {
    const char* message = lua_tostring(L, -1);
    const std::string text = "error running function " + function + ": " +
                             (message ? message : "(error object is not a string)");
    lua_settop(L, top);
    throw crush_exception(kAnimationExFile, __LINE__, text);
  }
  if (!lua_isstring(L, -1)) {
    lua_settop(L, top);
    if (fromUpdate)
      throw crush_exception(kAnimationExFile, __LINE__,
                            "can't switch animation_ex: id = " + GetId() + " handler = " +
                                m_onFinishSequence.name + " finish sequence name = " + Current().name);
    throw crush_exception("AnimationEx::OnEvent", __LINE__, "Nil value occure");
  }
  // Copied before the stack is cut back, since lua_tostring points into a string owned by Lua.
  const std::string reply = lua_tostring(L, -1);
  lua_settop(L, top);
  return reply;
}

void AnimationEx::ActOnReply(const std::string& reply) {
  if (reply == "stop") {
    Stop();
  } else if (reply == "pause") {
    Pause();
  } else {
    // An unknown name throws from SelectSequence before Play runs, leaving the current sequence
    // and state unchanged.
    SelectSequence(reply);
    Play();
  }
}

// Always restarts from frame 0, also when the reply names the sequence already playing.
void AnimationEx::Play() {
  hgeAnimation& animation = *Current().animation;
  animation.SetFrame(0);
  animation.Play();
  m_state = kPlaying;
}

void AnimationEx::Pause() {
  if (m_state == kPaused || m_state == kIdle) return;
  m_state = kPaused;
  Current().animation->Stop();
}

// Same as Pause: a playing object keeps its frame, and Render still draws it in the paused state.
void AnimationEx::Stop() { Pause(); }

bool AnimationEx::IsPlaying() const {
  return m_state == kPlaying && Current().animation->IsPlaying();
}

void AnimationEx::SelectSequence(const std::string& name) {
  for (std::size_t i = 0; i < m_sequences.size(); ++i) {
    if (m_sequences[i].name == name) {
      m_current = static_cast<int>(i);
      return;
    }
  }
  throw crush_exception(kAnimationExFile, __LINE__, "can't find sequence with name '" + name + "'.");
}

void AnimationEx::Render(float x, float y, float rotation, float scale) {
  if (m_state != kPlaying && m_state != kPaused) return;
  Current().animation->RenderEx(x, y, rotation, scale, scale);
}

hgeAnimation* AnimationEx::GetCurrentAnimation() const { return Current().animation.get(); }

int AnimationEx::GetFrame() const { return Current().animation->GetFrame(); }

void AnimationEx::SetFrame(int frame) { Current().animation->SetFrame(frame); }

hgeVector AnimationEx::GetHotSpot() const {
  hgeVector hotSpot;
  Current().animation->GetHotSpot(&hotSpot.x, &hotSpot.y);
  return hotSpot;
}

// Applied to every sequence, so switching sequences keeps the anchor, while GetHotSpot reads only
// the current one.
void AnimationEx::SetHotSpot(const hgeVector& hotSpot) {
  for (Sequence& sequence : m_sequences) sequence.animation->SetHotSpot(hotSpot.x, hotSpot.y);
}

hgeRect AnimationEx::GetBoundingBox(float x, float y) const {
  const hgeAnimation& animation = *Current().animation;
  float hotX = 0.0f;
  float hotY = 0.0f;
  animation.GetHotSpot(&hotX, &hotY);
  // Example: at (100, 50) with hot spot (16, 8) and a 32 by 32 frame, the box runs from (84, 42)
  // to (116, 74).
  return hgeRect(x - hotX, y - hotY, x - hotX + animation.GetWidth(),
                 y - hotY + animation.GetHeight());
}

const std::string& AnimationEx::GetCurrentSequenceName() const { return Current().name; }
