// The label: UTF-8 text word-wrapped in its rectangle with an alignment and
// an optional shadow. It can also type its text: after a pause the
// characters appear at a fixed rate with random typing sounds, and a Lua
// function is called once the whole text stands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "hgevector.h"

class hgeFont;

class Label : public AControlWithShadow {
 public:
  enum State { kFinishTyping = 0, kWaitPause = 1, kTyping = 2 };

  Label(const std::string& id, int guiId, float x, float y, float w, float h,
        std::shared_ptr<hgeFont> font = nullptr, const std::string& text = std::string());

  void Render() override;
  void Update(float dt) override;
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;
  // "ss>s": the handler's text replaces the label's (typing ends).
  void OnEvent(const Event& event) override;

  // Shows the text at once; running typing ends without its finish call.
  void SetText(const std::string& text);
  const std::string& GetText() const { return m_text; }
  // Waits pauseMs milliseconds, then types `speed` characters a second and
  // calls the global Lua function `finish` (if named) with the label's id.
  void StartTyping(const std::string& text, float pauseMs, float speed,
                   const ScriptCallback& finish);

  void SetFont(std::shared_ptr<hgeFont> font) { m_font = std::move(font); }
  hgeFont* GetFont() const { return m_font.get(); }
  void SetAlignment(int flags) { m_alignment = flags; }
  int GetAlignment() const { return m_alignment; }
  int GetState() const { return m_state; }
  void EnableTypingSound(bool on) { m_typingSoundOn = on; }
  bool IsTypingSoundOn() const { return m_typingSoundOn; }

  unsigned GetCharacterCount() const { return m_characterCount; }
  unsigned GetShownCount() const { return m_shownCount; }
  const hgeVector& GetTypingDelay() const { return m_typingDelay; }

 private:
  void RebuildText();
  void UpdateTyping(float dt);
  void UpdateTypingSound(float dt);

  std::shared_ptr<hgeFont> m_font;
  std::string m_text;
  unsigned m_characterCount = 0;
  int m_alignment = 2;
  int m_state = kFinishTyping;
  float m_pause = 0.0f;
  float m_speed = 0.0f;
  unsigned m_shownCount = 0;
  float m_elapsed = 0.0f;
  ScriptCallback m_finishFunction;
  bool m_soundWaiting = false;
  std::vector<std::string> m_typingSounds;
  float m_soundTimer = 0.0f;
  hgeVector m_typingDelay;
  bool m_typingSoundOn = true;
};
