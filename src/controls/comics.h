// Comics (kind "comics_container"): a sequence of strips that starts when one
// of its program-wide start events arrives. Each strip ("comics") fades in,
// then shows its speech bubbles ("comics_replic", labels with a bubble
// picture) one after another, typed out when the container asks for it.
// Clicks skip the fade, the typing, then the waits. Strips and bubbles are
// built only by their owner's loader; finished strips stay on screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "controls/label.h"
#include "hgesprite.h"
#include "lua/lua_function.h"

class ComicsContainer : public AControl {
 public:
  class Comics;
  class ComicsReplic;

  ComicsContainer(const std::string& id, int guiId, float x, float y, float w, float h);
  // Leaves its start events.
  ~ComicsContainer() override;

  // The background; the strips draw themselves above it (they follow it in
  // the GUI).
  void Render() override;
  // Moves on to the next strip once the current one has finished and the
  // pause between strips is over.
  void Update(float dt) override;
  // On release: passed to a strip showing its bubbles, or ends the pause
  // after a finished one. Never an activation.
  bool MouseLButton(bool down) override;
  // A start event starts the comics once; a second one changes nothing.
  void OnEvent(const Event& event) override;
  void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) override;

  void Start();
  // Back to the state before the first start event: every strip waiting and
  // hidden.
  void Reset() override;
  // The strips before `index` finished, the one at `index` current.
  void ShowComics(int index);
  // Every strip finished; none current.
  void ShowAll();
  void SetPaused(bool paused) { m_paused = paused; }
  bool IsStarted() const { return m_started; }
  // -1 when no strip is current.
  int GetCurrentComicsIndex() const;
  Comics* GetCurrentComics() const;
  // On the current strip; -1 when there is none.
  void ShowReplic(int index);
  int GetCurrentReplicIndex() const;

  // Given to every strip.
  void SetTimeBetweenReplics(float seconds);
  float GetTimeBetweenReplics() const { return m_timeBetweenReplics; }
  void SetTimeBetweenComics(float seconds) { m_timeBetweenComics = seconds; }
  float GetTimeBetweenComics() const { return m_timeBetweenComics; }
  void SetComicsAppearTime(float seconds) { m_appearTime = seconds; }
  float GetComicsAppearTime() const { return m_appearTime; }
  void SetReplicTypingSpeed(float perSecond) { m_typingSpeed = perSecond; }
  float GetReplicTypingSpeed() const { return m_typingSpeed; }
  void SetReplicTyping(bool on) { m_typing = on; }
  bool GetReplicTyping() const { return m_typing; }

  const std::vector<Comics*>& GetComics() const { return m_comics; }
  const std::vector<std::string>& GetStartEvents() const { return m_startEvents; }

 private:
  void ReadStartEvents(lua_State* L);
  void LoadComics(lua_State* L, const std::string& screenId, AScreen* screen);
  void NextComics();

  bool m_paused = false;
  bool m_started = false;
  bool m_typing = false;
  // Stored as given; no behaviour depends on them.
  bool m_needClickForNextReplic = false;
  bool m_needClickForNextComics = false;
  bool m_useClickForTextSetting = false;
  float m_timeBetweenReplics = 1.0f;
  float m_timeBetweenComics = 1.0f;
  float m_appearTime = 1.0f;
  float m_typingSpeed = 1.0f;
  float m_comicsTimer = 0.0f;
  LuaHandler m_onStarted;
  LuaHandler m_onComplete;
  LuaHandler m_onEntityShow;
  std::unique_ptr<hgeSprite> m_sprite;
  std::vector<std::string> m_startEvents;
  // Owned by the GUI.
  std::vector<Comics*> m_comics;
  // Index into m_comics; its size means none.
  std::size_t m_current = 0;
};

class ComicsContainer::Comics : public AControl {
 public:
  enum State { kAppearing = 0, kWaiting = 1, kFinished = 2, kShowingReplics = 3 };

  Comics(const std::string& id, int guiId, float x, float y, float w, float h);
  ~Comics() override;

  // The picture in the control's colour once the strip is on its way in.
  void Render() override;
  // The fade, then the bubbles one by one; nothing while paused.
  void Update(float dt) override;
  // On release: ends the fade, the typing or the wait before the next
  // bubble; a finished strip passes the click to its container.
  bool MouseLButton(bool down) override;
  void LoadFromLuaTable(lua_State* L, const std::string& screenId, AScreen* screen) override;

  // Waiting or appearing: the fade starts afresh, the bubbles hide, the
  // entities' particles stop and the strip takes no clicks. Finished: every
  // bubble shows.
  void SetState(int state);
  int GetState() const { return m_state; }
  // Bubbles up to `index` with their whole text; the next one comes after.
  void ShowReplic(int index);
  void ShowAllReplics();
  void SetPaused(bool paused);
  void SetFont(const std::shared_ptr<hgeFont>& font);

  void SetAppearTime(float seconds) { m_appearTime = seconds; }
  float GetAppearTime() const { return m_appearTime; }
  void SetTimeBetweenReplics(float seconds) { m_timeBetweenReplics = seconds; }
  float GetTimeBetweenReplics() const { return m_timeBetweenReplics; }
  void SetReplicTyping(bool on) { m_typing = on; }
  bool GetReplicTyping() const { return m_typing; }
  void SetTypingSpeed(float perSecond) { m_typingSpeed = perSecond; }
  float GetTypingSpeed() const { return m_typingSpeed; }
  void SetEntityShowHandler(const LuaHandler& handler) { m_onEntityShow = handler; }

  // -1 when no bubble is current.
  int GetCurrentReplicIndex() const;
  const std::vector<ComicsReplic*>& GetReplics() const { return m_replics; }

 private:
  void FinishAppearing();
  void ShowCurrentReplic();
  void ShowEntities();
  bool CurrentReplicTyped() const;

  int m_state = kWaiting;
  float m_appearLeft = 0.0f;
  float m_replicTimer = 0.0f;
  // Index into m_replics; its size means none.
  std::size_t m_current = 0;
  bool m_paused = false;
  bool m_typing = false;
  float m_appearTime = 0.0f;
  float m_timeBetweenReplics = 0.0f;
  float m_typingSpeed = 1.0f;
  LuaHandler m_onEntityShow;
  std::unique_ptr<hgeSprite> m_sprite;
  // Owned by the GUI.
  std::vector<ComicsReplic*> m_replics;
};

class ComicsContainer::ComicsReplic : public Label {
 public:
  ComicsReplic(const std::string& id, int guiId, float x, float y, float w, float h);
  ~ComicsReplic() override;

  // The bubble picture, then the text.
  void Render() override;
  // Nothing while paused.
  void Update(float dt) override;
  // Passed to its strip.
  bool MouseLButton(bool down) override;
  // The bubble picture ("buble"), then the label's keys.
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;

  void SetPaused(bool paused) { m_paused = paused; }
  bool IsPaused() const { return m_paused; }
  hgeSprite* GetBubble() const { return m_bubble.get(); }

 private:
  bool m_paused = false;
  std::unique_ptr<hgeSprite> m_bubble;
};
