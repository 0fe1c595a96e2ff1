/*
 * Implements the label. SetText shows the text at once, while StartTyping starts a state machine
 * that Update drives from kWaitPause through kTyping back to kFinishTyping. The text's length is
 * counted in UTF-16 units whenever the text changes. Each typing frame turns the elapsed time and
 * the speed into a count of shown characters, which Render hands to RenderTextBoxN; only
 * kFinishTyping draws the whole text. While characters remain, a random typing sound plays and
 * then waits out a random gap from typing_delay, and once the count reaches the total the finish
 * callback is called with the label's id.
 */
#include "controls/label.h"

#include <cmath>

#include "controls/text_alignment.h"
#include "core/common.h"
#include "core/debug.h"
#include "core/program_services.h"
#include "hgefont.h"
#include "hgefont_utf8.h"
#include "lua/lua_call.h"
#include "lua/lua_table_readers.h"
#include "managers/audio_manager.h"

namespace {

// UTF-16 units of UTF-8 text (decoded as the fonts decode it): code points
// beyond the Basic Multilingual Plane take two.
unsigned CountUtf16Units(const std::string& text) {
  std::u32string codes;
  DecodeUtf8(text.c_str(), codes);
  unsigned count = 0;
  // A code point at or above U+10000 counts two, so "aé" followed by one such code point counts 1
  // + 1 + 2 = 4.
  for (const char32_t code : codes) count += code >= 0x10000 ? 2 : 1;
  return count;
}

// Whole characters shown after `elapsed` seconds at `speed` a second.
unsigned ShownCharacters(float elapsed, float speed, unsigned total) {
  // The result is truncated, so a character shows only when it is complete: 0.95 s at 10 a second
  // gives 9.
  const float shown = std::trunc(elapsed * speed);
  // Zero, a negative product and NaN all give 0; counts past the total are clamped to it.
  if (!(shown > 0.0f)) return 0;
  if (shown >= static_cast<float>(total)) return total;
  return static_cast<unsigned>(shown);
}

// The typing sounds as given: a number is taken as its text, anything else
// is an error.
std::vector<std::string> ReadTypingSounds(lua_State* L) {
  std::vector<std::string> sounds;
  // A missing field or one that is not a table yields no sounds; the field is popped either way.
  lua_getfield(L, -1, "typing_snd");
  if (lua_istable(L, -1)) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, i);
      std::size_t length = 0;
      // lua_tolstring gives a number's text form, and the length keeps any embedded zero bytes.
      const char* name = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER
                             ? lua_tolstring(L, -1, &length)
                             : nullptr;
      if (!name) {
        // Both the entry and the table are popped before throwing, which leaves the control's
        // table on top.
        lua_pop(L, 2);
        throw crush_exception("Label::LoadLabelFromLua", __LINE__, "Nil value occure");
      }
      sounds.emplace_back(name, length);
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return sounds;
}

}  // namespace

Label::Label(const std::string& id, int guiId, float x, float y, float w, float h,
             std::shared_ptr<hgeFont> font,
             const std::string& text)
    : AControlWithShadow(id, guiId, x, y, w, h, "label"), m_font(std::move(font)), m_text(text) {
  // Counts the constructor's text, so typing and rendering start from the right total.
  RebuildText();
}

void Label::RebuildText() { m_characterCount = CountUtf16Units(m_text); }

void Label::SetText(const std::string& text) {
  m_text = text;
  // kFinishTyping stops any running typing without calling its finish function, and Render then
  // draws the whole text.
  m_state = kFinishTyping;
  RebuildText();
}

void Label::StartTyping(const std::string& text, float pauseMs, float speed,
                        const ScriptCallback& finish) {
  m_text = text;
  RebuildText();
  // A pause of 500 ms becomes 0.5 s.
  m_pause = pauseMs / 1000.0f;
  m_speed = speed;
  m_shownCount = 0;
  m_state = kWaitPause;
  // Typing restarts from no characters, and any earlier finish function is replaced.
  m_finishFunction = finish;
}

void Label::Update(float dt) {
  if (m_state == kWaitPause) {
    // The frame that ends the pause only switches to typing.
    m_pause -= dt;
    // The part of the frame left over after the pause is dropped, because typing time starts from
    // 0.
    if (m_pause <= 0.0f) {
      m_state = kTyping;
      m_elapsed = 0.0f;
    }
  } else if (m_state == kTyping) {
    UpdateTyping(dt);
  }
  AControl::Update(dt);
}

void Label::UpdateTyping(float dt) {
  m_elapsed += dt;
  // With speed 20, 0.26 s gives trunc(5.2) = 5 of a 12-unit text.
  m_shownCount = ShownCharacters(m_elapsed, m_speed, m_characterCount);
  if (m_shownCount < m_characterCount) {
    UpdateTypingSound(dt);
    return;
  }
  // The finish call comes after the switch to kFinishTyping, so a callback that calls StartTyping
  // begins a fresh run that nothing here overwrites.
  m_shownCount = 0;
  m_state = kFinishTyping;
  if (!m_finishFunction.empty()) call_callback(m_finishFunction, "s", GetId());
}

void Label::UpdateTypingSound(float dt) {
  // With no sounds, or with sounds switched off, nothing plays and the gap timer does not advance.
  if (m_typingSounds.empty() || !m_typingSoundOn) return;
  if (!m_soundWaiting) {
    const int last = static_cast<int>(m_typingSounds.size()) - 1;
    int index = hge->Random_Int(0, last);
    // A value outside the list falls back to the first sound.
    if (index < 0 || index > last) index = 0;
    if (AudioManager* audio = GetProgramServices().audio)
      audio->PlayEffect(m_typingSounds[index], false);
    // After a sound plays, the next one waits until a gap has passed.
    m_soundWaiting = true;
    m_soundTimer = 0.0f;
    return;
  }
  m_soundTimer += dt;
  // A fresh gap every frame: the next sound starts the frame after one fits.
  if (hge->Random_Float(m_typingDelay.x, m_typingDelay.y) <= m_soundTimer) m_soundWaiting = false;
}

void Label::Render() {
  if (m_font && !m_text.empty()) {
    const hgeRect& offset = GetOffsetRect();
    const float x = rect.x1 + offset.x1;
    const float y = rect.y1 + offset.y1;
    const float w = rect.x2 - rect.x1;
    const float h = rect.y2 - rect.y1;
    // Until typing ends, only the first m_shownCount units are drawn; during the pause that count
    // is 0.
    if (m_state == kFinishTyping)
      RenderTextBox(m_font.get(), x, y, w, h, m_alignment, m_text);
    else
      RenderTextBoxN(m_font.get(), x, y, w, h, m_alignment, static_cast<int>(m_shownCount), m_text);
  }
  AControl::Render();
}

void Label::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControlWithShadow::LoadFromLuaTableSpecial(L, screenId);
  m_font = lua_get_font(L, "font", true);
  // SetText also ends any typing that was running before the load.
  SetText(lua_get_string(L, "text", ""));
  m_alignment = ApplyHorizontalAlignmentWord(lua_get_string(L, "alignment", ""), m_alignment);
  // Each word is applied on top of the flags already set, horizontal first and then vertical.
  m_alignment = ApplyVerticalAlignmentWord(lua_get_string(L, "alignment_vert", ""), m_alignment);
  hgeVector delay = lua_get_vector(L, "typing_delay", hgeVector(0.0f, 0.0f));
  // Data gives milliseconds; a range with a zero end is kept as written.
  if (delay.x != 0.0f && delay.y != 0.0f) delay = hgeVector(delay.x / 1000.0f, delay.y / 1000.0f);
  // A range of {50, 150} becomes 0.05 to 0.15 seconds.
  m_typingDelay = delay;
  const std::vector<std::string> sounds = ReadTypingSounds(L);
  // Sounds are appended, so loading twice keeps the earlier ones as well.
  m_typingSounds.insert(m_typingSounds.end(), sounds.begin(), sounds.end());
}

void Label::DumpSpecial(std::string& out) const {
  AControlWithShadow::DumpSpecial(out);
  // Only the alignment flags are written after the base's dump.
  out += "alignment = " + IntToString(m_alignment);
}

void Label::OnEvent(const Event& event) {
  if (!AcceptEvent(event)) return;
  std::string text;
  // A handler's text replaces the label's text and ends any typing.
  if (CallEventHandler(event, &text)) SetText(text);
}
