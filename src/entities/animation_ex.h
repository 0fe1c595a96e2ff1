// A scripted animation: named sequences (each its own copy of an animation
// resource), one playing at a time. Lua decides what plays next: a global
// function asked when a sequence ends, and a handler asked when one of the
// listened program events arrives. Either replies "stop", "pause" or the name
// of the sequence to play.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/event.h"
#include "hgerect.h"
#include "hgevector.h"
#include "core/object.h"
#include "core/release_mark.h"
#include "core/script_callback.h"

class hgeAnimation;

class AnimationEx : public Object, public IEventListener {
 public:
  enum State : int { kIdle = 0, kPlaying = 1, kPaused = 2 };

  AnimationEx();
  // Leaves the program-wide event bus.
  ~AnimationEx() override;

  // Reads the table on top of the stack (stack kept, also on errors) and
  // registers for its events. Ends idle.
  void LoadFromLuaTable(lua_State* L, const std::string& screenId);

  // Only while playing.
  void Update(float dt);
  void OnEvent(const Event& event) override;
  // Not once the mark of the screen it was loaded for is set.
  bool IsListening() const override { return !m_releaseMark || !m_releaseMark->IsSet(); }
  void SetReleaseMark(std::shared_ptr<const ReleaseMark> mark) { m_releaseMark = std::move(mark); }

  // The current sequence from its first frame.
  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const;
  // Throws for an unknown name and keeps the current sequence.
  void SelectSequence(const std::string& name);

  // Draws while playing or paused.
  void Render(float x, float y, float rotation, float scale);
  hgeAnimation* GetCurrentAnimation() const;
  int GetFrame() const;
  void SetFrame(int frame);
  hgeVector GetHotSpot() const;
  // Every sequence's animation.
  void SetHotSpot(const hgeVector& hotSpot);
  hgeRect GetBoundingBox(float x, float y) const;

  int GetState() const { return m_state; }
  const std::string& GetCurrentSequenceName() const;

 private:
  struct Sequence {
    std::string name;
    std::shared_ptr<hgeAnimation> animation;
  };

  void Load(lua_State* L, const std::string& screenId);
  void LoadEvents(lua_State* L);
  void LoadSequences(lua_State* L);
  // Calls the global function with two strings and returns its reply.
  std::string AskLua(const ScriptCallback& function, const std::string& first,
                     const std::string& second, bool fromUpdate);
  // As the origin of a name its table gave names it: "animation_ex <name>",
  // and " on screen <id>" when loaded for one.
  std::string TableOwner() const;
  void ActOnReply(const std::string& reply);
  const Sequence& Current() const { return m_sequences.at(static_cast<std::size_t>(m_current)); }

  int m_state = kIdle;
  std::vector<Sequence> m_sequences;
  ScriptCallback m_onFinishSequence;
  ScriptCallback m_handler;
  std::vector<std::string> m_eventNames;
  int m_current = 0;
  bool m_checkLocation = false;
  std::string m_screenId;
  std::shared_ptr<const ReleaseMark> m_releaseMark;
};
