/*
 * Implements the one-line text field. Typed characters arrive one UTF-16 unit at a time through
 * CharInput, which edits a UTF-16 copy of the stored UTF-8 text, converts it back, and then lets
 * the on_key_click hook replace the text with its string result. Update advances a caret timer
 * that wraps every second, and GetShownText reads it together with the flag that Focus sets.
 * Render draws the focus sprite while focused and the back sprite otherwise, then the shown text,
 * then the base's drawing.
 */
#include "controls/input.h"

#include <lua.hpp>

#include "core/program_services.h"
#include "core/utf16_text.h"
#include "framework/developer_mode.h"
#include "hgefont.h"
#include "lua/lua_table_readers.h"
#include "managers/audio_manager.h"

namespace {

std::unique_ptr<hgeSprite> CopyOf(const hgeSprite* sprite) {
  // Null stays null; otherwise the field owns its own copy, so later changes to the given sprite
  // do not reach it.
  return sprite ? std::make_unique<hgeSprite>(*sprite) : nullptr;
}

std::string FirstLine(const std::string& text) {
  // find_first_of returns npos when there is no break, and substr(0, npos) keeps the whole text;
  // "ab\r\ncd" gives "ab".
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

Input::Input(const std::string& id, int guiId, float x, float y, float w, float h,
             const hgeSprite* back, const hgeSprite* focus, std::shared_ptr<hgeFont> font,
             const std::string& value, int sizeMax)
    : AControlWithShadow(id, guiId, x, y, w, h, "input"),
      m_back(CopyOf(back)),
      m_focus(CopyOf(focus)),
      m_font(std::move(font)),
      m_value(FirstLine(value)),
      m_sizeMax(sizeMax) {
  bStatic = false;
  SetEnabledFlag(true);
  SetSavedEnabled(true);
}

Input::~Input() = default;

void Input::SetValue(const std::string& value) { m_value = FirstLine(value); }

void Input::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControlWithShadow::LoadFromLuaTableSpecial(L, screenId);
  m_back = lua_copy_sprite(L, "back_sprite");
  m_focus = lua_copy_sprite(L, "focus_sprite");
  m_font = lua_get_font(L, "font", true);
  // Goes through SetValue, so a multi-line value from the table is cut at its first break.
  SetValue(lua_get_string(L, "value", ""));
  m_isPassword = lua_get_bool_field(L, "is_password", false);
  // An absent size_max keeps the limit given to the constructor.
  m_sizeMax = lua_get_int_field(L, "size_max", m_sizeMax);
  m_onKeyClick.LoadFromLua(L, "on_key_click", false, TableOwner());
  m_keySound = lua_get_string(L, "on_key_click_snd", "");
}

void Input::DumpSpecial(std::string& out) const {
  out += "is_password = " + std::to_string(m_isPassword ? 1 : 0) +
         "\nsize_max = " + std::to_string(m_sizeMax);
}

void Input::PlayKeySound() {
  AudioManager* audio = GetProgramServices().audio;
  // Nothing plays without a sound name or without an audio manager.
  if (!m_keySound.empty() && audio) audio->PlayEffect(m_keySound, false);
}

void Input::CharInput(int chr) {
  // In developer mode typing is ignored entirely, and the hook does not run.
  if (IsDeveloperMode()) return;
  // With an empty text, backspace changes nothing, but the hook below still runs.
  if (chr == 8) {
    if (!m_value.empty()) {
      std::u16string units = Utf8ToUtf16(m_value);
      // A whole code point: half a surrogate pair would not convert back.
      RemoveLastCodePoint(units);
      m_value = Utf16ToUtf8(units);
      PlayKeySound();
    }
  } else if (chr == 9 || chr == 13 || chr == 27) {
    // Tab, Enter and Escape change nothing; their hook still runs.
  } else {
    // Other control characters are no typing.
    if (chr < 0x20 || chr == 0x7F) return;
    // A letter the font cannot draw is not taken, and the hook hears of it
    // (as of one a full field does not take), so that the page can tell the
    // player that the name lacks it.
    const bool drawable = m_font && m_font->HasGlyph(static_cast<std::uint32_t>(chr));
    std::u16string units = Utf8ToUtf16(m_value);
    // While Ctrl is held no character is added, so shortcuts do not type; the hook still sees the
    // character.
    const bool ctrlHeld = hge && hge->Input_GetKeyState(HGEK_CTRL);
    // The limit counts UTF-16 units: with size_max 64 and 64 units stored, a 65th character is
    // refused.
    if (drawable && static_cast<int>(units.size()) < m_sizeMax && !ctrlHeld) {
      units += static_cast<char16_t>(chr);
      m_value = Utf16ToUtf8(units);
      PlayKeySound();
    }
  }
  // The hook's string is copied before the pop, because the pointer refers to a Lua string that is
  // valid only while it is on the stack; a null result empties the field.
  const char* result = nullptr;
  if (m_onKeyClick.Call("ssi>s", GetId(), m_value, chr, &result)) {
    const std::string text = result ? result : "";
    lua_pop(GetProgramServices().lua, 1);
    SetValue(text);
  }
}

// Keys are never consumed here; text arrives through CharInput.
bool Input::KeyClick(int, int) { return false; }

void Input::Focus(bool focused) { m_focused = focused; }

void Input::Update(float dt) {
  AControlWithShadow::Update(dt);
  m_caretTimer += dt;
  // Together with the 0.5 test in GetShownText, the caret shows for about the first half of each
  // second.
  if (m_caretTimer >= 1.0f) m_caretTimer = 0.0f;
}

std::string Input::GetShownText() const {
  // One star per UTF-8 byte, so a two-byte letter shows two stars.
  std::string shown = m_isPassword ? std::string(m_value.size(), '*') : m_value;
  if (m_focused && m_caretTimer <= 0.5f) shown += "|";
  return shown;
}

void Input::Render() {
  const hgeRect& offset = GetOffsetRect();
  hgeSprite* back = (m_focused && m_focus) ? m_focus.get() : m_back.get();
  if (back) {
    back->SetColor(color);
    back->RenderStretch(rect.x1 + offset.x1, rect.y1 + offset.y1, rect.x2 + offset.x2,
                        rect.y2 + offset.y2);
  }
  if (m_font)
    RenderText(m_font.get(), rect.x1 + offset.x1, rect.y1 + offset.y1, HGETEXT_LEFT, GetShownText());
  AControlWithShadow::Render();
}

void Input::OnEvent(const Event& event) {
  if (!AcceptEvent(event)) return;
  std::string text;
  // A handler's text replaces the value and is cut at its first line break.
  if (CallEventHandler(event, &text)) SetValue(text);
}
