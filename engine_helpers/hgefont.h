// A bitmap font read from a "[HGEFONT]" description file: one glyph sprite per
// code point of the Basic Multilingual Plane, UTF-8 text.
#pragma once

#include <hge.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hge_engine_ref.h"

class hgeSprite;

// Alignment flags: horizontal (align & HGETEXT_HORZMASK), vertical (align & HGETEXT_VERTMASK).
enum : int {
  HGETEXT_LEFT = 0,
  HGETEXT_RIGHT = 1,
  HGETEXT_CENTER = 2,
  HGETEXT_HORZMASK = 0x03,
  HGETEXT_TOP = 0,
  HGETEXT_BOTTOM = 4,
  HGETEXT_MIDDLE = 8,
  HGETEXT_VERTMASK = 0x0C,
};

class hgeFont {
 public:
  // A missing file leaves an empty font; a file that is not a font description
  // is logged ("Font %s has incorrect format.").
  explicit hgeFont(const char* filename, bool bMipmap = false);
  ~hgeFont();
  hgeFont(const hgeFont&) = delete;
  hgeFont& operator=(const hgeFont&) = delete;

  void Render(float x, float y, int align, const char* string);
  // Draws no more than count code points (a line break counts as one).
  void RenderN(float x, float y, int align, int count, const char* string);
  // The formatted text is cut at 4095 bytes.
  void printf(float x, float y, int align, const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 5, 6)))
#endif
      ;
  // Word-wraps the formatted text into the box w wide and places the block in
  // the box by the alignment.
  void printfb(float x, float y, float w, float h, int align, const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 7, 8)))
#endif
      ;
  // As printfb, drawing only the first count code points of the wrapped text.
  void printfbN(float x, float y, float w, float h, int align, int count, const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 8, 9)))
#endif
      ;

  float GetStringWidth(const char* string, bool bMultiline = true);
  float GetStringHeight(const char* string, bool bMultiline = true);
  // True when code is below 0x10000 and the font has a glyph for it.
  bool HasGlyph(std::uint32_t code) const;

  // The colour's alpha is multiplied by the alpha scale before it is stored.
  void SetColor(std::uint32_t col);
  void SetZ(float z);
  void SetBlendMode(int blend);
  void SetScale(float scale) { fScale = scale; }
  void SetProportion(float prop) { fProportion = prop; }
  void SetRotation(float rot) { fRot = rot; }
  void SetTracking(float tracking) { fTracking = tracking; }
  void SetSpacing(float spacing) { fSpacing = spacing; }
  void SetAlphaScale(float scale) { fAlphaScale = scale; }

  std::uint32_t GetColor() const { return dwCol; }
  float GetScale() const { return fScale; }
  float GetHeight() const { return fHeight; }

 private:
  struct Glyph {
    std::unique_ptr<hgeSprite> sprite;
    float pre = 0.0f;
    float post = 0.0f;
  };
  // Glyphs in pages of 256 code points, allocated as the file defines them.
  using GlyphPage = std::array<Glyph, 256>;

  void Load(const char* filename);
  void DefineGlyph(std::uint32_t code, int x, int y, int w, int h, int pre, int post);
  const Glyph* FindGlyph(std::uint32_t code) const;
  // The glyph drawn for code: its own, else the question mark's, else null.
  const Glyph* GlyphFor(char32_t code) const;
  // Adds the advance of every code in [begin, end) to *sum, unscaled.
  void AddWidths(float* sum, const char32_t* begin, const char32_t* end) const;
  // The scaled width of the line that starts at begin.
  float LineWidth(const char32_t* begin, const char32_t* end) const;
  // Breaks codes into lines no wider than w where words allow; returns the line breaks.
  int WrapCodes(std::u32string& codes, float w) const;
  void DrawCodes(float x, float y, int align, const std::u32string& codes, std::size_t count);
  void DrawWrapped(float x, float y, float w, float h, int align, std::size_t count, const char* text);

  std::array<std::unique_ptr<GlyphPage>, 256> pages_;
  std::vector<std::uint32_t> defined_;  // codes in the order of their Char lines
  std::vector<std::string> bitmaps_;    // cache paths this font holds a reference to
  bool bMipmap_;

  HTEXTURE hTexture = 0;
  float fHeight = 0.0f;
  float fScale = 1.0f;
  float fProportion = 1.0f;
  float fRot = 0.0f;
  float fTracking = 0.0f;
  float fSpacing = 1.0f;
  std::uint32_t dwCol = 0xFFFFFFFF;
  float fZ = 0.5f;
  int nBlend = BLEND_DEFAULT;
  float fAlphaScale = 1.0f;

  std::u32string codes_;  // decode buffer reused between calls
  hgeEngineRef hge_;
};
