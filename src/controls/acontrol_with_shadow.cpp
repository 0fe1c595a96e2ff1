/*
 * Draws a control's text with an optional drop shadow. The loader reads the shadow font and
 * offset. Each of the three render helpers draws the shadow text first, shifted by that offset,
 * and then the main text. Both passes go through DrawInControlAlpha, so each font keeps its own
 * red, green and blue but takes the control's alpha.
 */
#include "controls/acontrol.h"

#include "hgefont.h"
#include "lua/lua_table_readers.h"

AControlWithShadow::AControlWithShadow(const std::string& id, int guiId, float x, float y,
                                       float w, float h, const std::string& kind)
    : AControl(id, guiId, x, y, w, h, kind) {}

void AControlWithShadow::LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) {
  AControl::LoadFromLuaTableSpecial(L, screenId);
  // When m_shadowFont ends up empty, every render helper skips the shadow pass.
  m_shadowFont = lua_get_font(L, "shadow_font", false);
  // The default offset (0, 0) puts the shadow exactly under the text.
  m_shadowOffset = lua_get_vector(L, "shadow_offset", hgeVector(0.0f, 0.0f));
}

namespace {

// Draws with the font's own red, green and blue and the control's alpha,
// then gives the font its colour back (fonts are shared).
template <class Draw>
void DrawInControlAlpha(hgeFont* font, std::uint32_t controlColor, Draw draw) {
  const std::uint32_t own = font->GetColor();
  // Keeps the control's alpha byte and the font's colour bytes; for example, control 0x80FFFFFF
  // with font 0xFF203040 draws in 0x80203040.
  font->SetColor((controlColor & 0xFF000000u) | (own & 0x00FFFFFFu));
  draw(font);
  font->SetColor(own);
}

}  // namespace

void AControlWithShadow::RenderText(hgeFont* font, float x, float y, int align,
                                    const std::string& text) {
  // The shadow goes first so the main text lands on top of it; a null main font draws the shadow
  // alone.
  if (m_shadowFont)
    DrawInControlAlpha(m_shadowFont.get(), color, [&](hgeFont* f) {
      f->Render(x + m_shadowOffset.x, y + m_shadowOffset.y, align, text.c_str());
    });
  if (font)
    DrawInControlAlpha(font, color, [&](hgeFont* f) { f->Render(x, y, align, text.c_str()); });
}

void AControlWithShadow::RenderTextBox(hgeFont* font, float x, float y, float w, float h,
                                       int align, const std::string& text) {
  if (m_shadowFont)
    DrawInControlAlpha(m_shadowFont.get(), color, [&](hgeFont* f) {
      f->printfb(x + m_shadowOffset.x, y + m_shadowOffset.y, w, h, align, "%s", text.c_str());
    });
  if (font)
    DrawInControlAlpha(font, color,
                       [&](hgeFont* f) { f->printfb(x, y, w, h, align, "%s", text.c_str()); });
}

// The same count limits both the shadow and the main text, so the two stay in step while typing.
void AControlWithShadow::RenderTextBoxN(hgeFont* font, float x, float y, float w, float h,
                                        int align, int count, const std::string& text) {
  if (m_shadowFont)
    DrawInControlAlpha(m_shadowFont.get(), color, [&](hgeFont* f) {
      f->printfbN(x + m_shadowOffset.x, y + m_shadowOffset.y, w, h, align, count, "%s",
                  text.c_str());
    });
  if (font)
    DrawInControlAlpha(font, color, [&](hgeFont* f) {
      f->printfbN(x, y, w, h, align, count, "%s", text.c_str());
    });
}
