/*
 * Reads a font description through the engine's resource loader and keeps one sprite per defined
 * code point, in up to 256 pages of 256 glyphs, with bitmaps shared through the font texture
 * cache. Every text call decodes its UTF-8 into the reused buffer codes_, so measuring and drawing
 * calls overwrite each other's decoded text. DrawCodes walks the code points, steps down a line at
 * each '\n' and advances by each glyph's pre, width, post and tracking, times scale and
 * proportion; wrapped drawing first turns spaces in that buffer into line breaks. Colour, depth
 * and blend changes reach every glyph through defined_.
 */
#include "hgefont.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "hgefont_texture_cache.h"
#include "hgefont_utf8.h"
#include "hgesprite.h"

namespace {

// Passed as a count, it means the whole text: DrawCodes takes the smaller of it and the text's
// size.
const std::size_t kAll = std::numeric_limits<std::size_t>::max();
// Formatted text is cut at 4095 bytes.
const std::size_t kFormatBufferSize = 4096;

// Splits at every CR or LF and drops empty pieces, so "a\r\n\r\nb" gives two lines, and the header
// check reads the first non-empty one.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string::npos) stop = text.size();
    if (stop > start) lines.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return lines;
}

bool StartsWith(const std::string& line, const char* prefix) {
  return line.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// The folder of a file name, up to and including its last backslash, else its last slash.
std::string FolderOf(const std::string& filename) {
  std::size_t cut = filename.rfind('\\');
  if (cut == std::string::npos) cut = filename.rfind('/');
  return cut == std::string::npos ? std::string() : filename.substr(0, cut + 1);
}

// The word of "Bitmap = word"; empty when the line does not read so.
std::string BitmapName(const std::string& line) {
  // Example: "Bitmap = font.png" gives "font.png"; the name ends at the first space or tab.
  std::size_t p = std::strlen("Bitmap");
  while (p < line.size() && IsSpaceOrTab(line[p])) ++p;
  if (p >= line.size() || line[p] != '=') return {};
  ++p;
  while (p < line.size() && IsSpaceOrTab(line[p])) ++p;
  std::size_t stop = p;
  while (stop < line.size() && !IsSpaceOrTab(line[stop])) ++stop;
  return line.substr(p, stop - p);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct CharLine {
  std::uint32_t code;
  int x, y, w, h, pre, post;
};

// Reads 'Char = "A", x, y, w, h, pre, post' or 'Char = 41, ...'; false for a
// malformed line or a code beyond the Basic Multilingual Plane.
bool ParseCharLine(const std::string& line, CharLine* out) {
  std::size_t p = line.find('=', std::strlen("Char"));
  if (p == std::string::npos) return false;
  ++p;
  while (p < line.size() && IsSpaceOrTab(line[p])) ++p;
  if (p >= line.size()) return false;

  std::uint32_t code = 0;
  // The quoted form takes the single byte after the quote and skips one more, so only a one-byte
  // character can be named this way.
  if (line[p] == '"') {
    if (p + 2 >= line.size()) return false;
    code = static_cast<unsigned char>(line[p + 1]);
    p += 3;
  } else {
    std::size_t digits = 0;
    for (int d; p < line.size() && (d = HexDigit(line[p])) >= 0; ++p, ++digits) {
      // Once the value reaches 0x10000 it stops growing, so a long digit string cannot wrap the
      // 32-bit value back into range; it is refused below.
      if (code < 0x10000) code = code * 16 + static_cast<std::uint32_t>(d);
    }
    if (digits == 0 || code >= 0x10000) return false;
  }
  out->code = code;
  return std::sscanf(line.c_str() + p, " , %d , %d , %d , %d , %d , %d", &out->x, &out->y, &out->w,
                     &out->h, &out->pre, &out->post) == 6;
}

}  // namespace

hgeFont::hgeFont(const char* filename, bool bMipmap) : bMipmap_(bMipmap) {
  // Nothing loads without an engine reference or a file name, and the font then has no glyphs.
  if (hge_ && filename) Load(filename);
}

hgeFont::~hgeFont() {
  // The glyph sprites go before the bitmaps they show.
  for (auto& page : pages_) page.reset();
  // Each path in bitmaps_ took one reference in Load, even one whose texture failed, so each gives
  // back exactly one.
  for (const std::string& path : bitmaps_) FontTextureRelease(path, bMipmap_);
}

void hgeFont::Load(const char* filename) {
  std::uint32_t size = 0;
  void* data = hge_->Resource_Load(filename, &size);
  if (!data) return;
  const std::string text(static_cast<const char*>(data), size);
  hge_->Resource_Free(data);

  const std::vector<std::string> lines = SplitLines(text);
  if (lines.empty() || lines[0] != "[HGEFONT]") {
    // Several fonts may read one file (a resource script's and a screen's
    // own): the log names a bad file once.
    static std::set<std::string> reported;
    if (reported.insert(filename).second)
      hge_->System_Log("Font %s has incorrect format.", filename);
    return;
  }
  const std::string folder = FolderOf(filename);
  // A Bitmap line sets the texture for the Char lines after it. A Bitmap line without a name, or
  // whose texture fails, stops the reading and keeps the glyphs read so far; malformed Char lines
  // are skipped.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (StartsWith(line, "Bitmap")) {
      const std::string name = BitmapName(line);
      if (name.empty()) return;
      bitmaps_.push_back(folder + name);
      hTexture = FontTextureAcquire(bitmaps_.back(), bMipmap_);
      if (!hTexture) return;
    } else if (StartsWith(line, "Char")) {
      CharLine glyph;
      if (ParseCharLine(line, &glyph)) {
        DefineGlyph(glyph.code, glyph.x, glyph.y, glyph.w, glyph.h, glyph.pre, glyph.post);
      }
    }
  }
}

void hgeFont::DefineGlyph(std::uint32_t code, int x, int y, int w, int h, int pre, int post) {
  // The high byte picks the page and the low byte the slot: 0x0416 goes to page 0x04, slot 0x16.
  // ParseCharLine keeps codes below 0x10000, so the page index stays within the 256.
  std::unique_ptr<GlyphPage>& page = pages_[code >> 8];
  if (!page) page = std::make_unique<GlyphPage>();
  Glyph& glyph = (*page)[code & 0xFF];
  // A code defined again replaces its earlier glyph.
  if (!glyph.sprite) defined_.push_back(code);
  glyph.sprite = std::make_unique<hgeSprite>(hTexture, static_cast<float>(x), static_cast<float>(y),
                                             static_cast<float>(w), static_cast<float>(h));
  glyph.pre = static_cast<float>(pre);
  glyph.post = static_cast<float>(post);
  fHeight = std::max(fHeight, static_cast<float>(h));
}

const hgeFont::Glyph* hgeFont::FindGlyph(std::uint32_t code) const {
  // Checked before indexing: a decoded code can lie far beyond the pages.
  if (code >= 0x10000) return nullptr;
  const GlyphPage* page = pages_[code >> 8].get();
  if (!page) return nullptr;
  const Glyph& glyph = (*page)[code & 0xFF];
  return glyph.sprite ? &glyph : nullptr;
}

const hgeFont::Glyph* hgeFont::GlyphFor(char32_t code) const {
  const Glyph* glyph = FindGlyph(code);
  return glyph ? glyph : FindGlyph(U'?');
}

bool hgeFont::HasGlyph(std::uint32_t code) const { return FindGlyph(code) != nullptr; }

void hgeFont::AddWidths(float* sum, const char32_t* begin, const char32_t* end) const {
  for (const char32_t* p = begin; p != end; ++p) {
    // A code with no glyph and no question mark adds nothing; tracking is added after every glyph,
    // the last one too.
    if (const Glyph* glyph = GlyphFor(*p)) {
      *sum += glyph->sprite->GetWidth() + glyph->pre + glyph->post + fTracking;
    }
  }
}

float hgeFont::LineWidth(const char32_t* begin, const char32_t* end) const {
  float sum = 0.0f;
  AddWidths(&sum, begin, std::find(begin, end, U'\n'));
  return sum * fScale * fProportion;
}

// Returns the widest line. Runs of CR and LF between lines are skipped together, so empty lines
// are not measured; with bMultiline false only the first line counts.
float hgeFont::GetStringWidth(const char* string, bool bMultiline) {
  if (!string) return 0.0f;
  DecodeUtf8(string, codes_);
  const char32_t* p = codes_.data();
  const char32_t* end = p + codes_.size();
  float width = 0.0f;
  for (;;) {
    const float line = LineWidth(p, end);
    if (!bMultiline) return line;
    width = std::max(width, line);
    p = std::find(p, end, U'\n');
    while (p != end && (*p == U'\n' || *p == U'\r')) ++p;
    if (p == end) return width;
  }
}

float hgeFont::GetStringHeight(const char* string, bool bMultiline) {
  if (!string) return 0.0f;
  // The height of one line plus one more per '\n'; fSpacing does not enter, and a single-line
  // query gives one line even for empty text.
  float height = fHeight;
  if (bMultiline) {
    DecodeUtf8(string, codes_);
    height += fHeight * static_cast<float>(std::count(codes_.begin(), codes_.end(), U'\n'));
  }
  return height * fScale * fProportion;
}

void hgeFont::DrawCodes(float x, float y, int align, const std::u32string& codes, std::size_t count) {
  align &= HGETEXT_HORZMASK;
  const char32_t* begin = codes.data();
  const char32_t* end = begin + std::min(codes.size(), count);
  const char32_t* text_end = begin + codes.size();
  auto line_x = [&](const char32_t* line) {
    if (align == HGETEXT_RIGHT) return x - LineWidth(line, text_end);
    if (align == HGETEXT_CENTER) return x - std::trunc(LineWidth(line, text_end) / 2);
    return x;
  };
  // Line steps are whole pixels: height 13, scale 1.5 and spacing 1 give 19.5, stepped as 19.
  const float line_step = std::trunc(fHeight * fScale * fSpacing);
  const float hscale = fScale * fProportion;

  float fx = line_x(begin);
  for (const char32_t* p = begin; p != end; ++p) {
    if (*p == U'\n') {
      y += line_step;
      fx = line_x(p + 1);
      continue;
    }
    const Glyph* glyph = GlyphFor(*p);
    // A code with neither its own glyph nor a question mark is skipped without advancing.
    if (!glyph) continue;
    fx += glyph->pre * hscale;
    glyph->sprite->RenderEx(fx, y, fRot, hscale, fScale);
    fx += (glyph->sprite->GetWidth() + glyph->post + fTracking) * hscale;
  }
}

void hgeFont::Render(float x, float y, int align, const char* string) {
  DecodeUtf8(string, codes_);
  DrawCodes(x, y, align, codes_, kAll);
}

void hgeFont::RenderN(float x, float y, int align, int count, const char* string) {
  if (count <= 0) return;
  DecodeUtf8(string, codes_);
  DrawCodes(x, y, align, codes_, static_cast<std::size_t>(count));
}

void hgeFont::printf(float x, float y, int align, const char* format, ...) {
  char buffer[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the text to fit the buffer and its terminator; a UTF-8 sequence cut in half is
  // then dropped by the decoder.
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  Render(x, y, align, buffer);
}

void hgeFont::printfb(float x, float y, float w, float h, int align, const char* format, ...) {
  char buffer[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  DrawWrapped(x, y, w, h, align, kAll, buffer);
}

void hgeFont::printfbN(float x, float y, float w, float h, int align, int count, const char* format, ...) {
  if (count <= 0) return;
  char buffer[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  DrawWrapped(x, y, w, h, align, static_cast<std::size_t>(count), buffer);
}

// Walks word by word, a word running to the next space or line break, and adds widths only from
// measured onward, so the space before a word counts in its line. Example with glyphs 20 wide and
// w 100: "aaa bbb" reaches 140 at bbb, the space at index 3 becomes '\n', and the new line
// restarts at 60 with bbb alone. The count covers both inserted and existing breaks.
int hgeFont::WrapCodes(std::u32string& codes, float w) const {
  const float scale = fScale * fProportion;
  const std::size_t n = codes.size();
  int breaks = 0;
  std::size_t line_start = 0;
  std::size_t measured = 0;  // the line's width is summed up to here
  float line_sum = 0.0f;
  for (std::size_t i = 0;; ++i) {
    const std::size_t word_start = i;
    while (i < n && codes[i] != U' ' && codes[i] != U'\n') ++i;
    AddWidths(&line_sum, codes.data() + measured, codes.data() + i);
    measured = i;
    if (line_sum * scale > w) {
      if (word_start == line_start) {
        // An over-long first word keeps its line; the break goes after it
        // (the line-break branch below counts it), never past the end.
        if (i < n) codes[i] = U'\n';
      } else {
        codes[word_start - 1] = U'\n';
        ++breaks;
        line_start = word_start;
        line_sum = 0.0f;
        AddWidths(&line_sum, codes.data() + word_start, codes.data() + i);
      }
    }
    if (i >= n) return breaks;
    if (codes[i] == U'\n') {
      ++breaks;
      line_start = i + 1;
      measured = i + 1;
      line_sum = 0.0f;
    }
  }
}

void hgeFont::DrawWrapped(float x, float y, float w, float h, int align, std::size_t count, const char* text) {
  DecodeUtf8(text, codes_);
  const int breaks = WrapCodes(codes_, w);
  // Lines times the scaled line spacing: 2 breaks, height 10, spacing 1.2 and scale 1 give 36.
  const float block_height = fHeight * fSpacing * fScale * static_cast<float>(breaks + 1);

  // The anchor moves to the box's right edge or middle, and DrawCodes then aligns each line to it.
  switch (align & HGETEXT_HORZMASK) {
    case HGETEXT_RIGHT:
      x += w;
      break;
    case HGETEXT_CENTER:
      x += std::trunc(w / 2);
      break;
    default:
      break;
  }
  switch (align & HGETEXT_VERTMASK) {
    case HGETEXT_BOTTOM:
      y += h - block_height;
      break;
    case HGETEXT_MIDDLE:
      y += std::trunc((h - block_height) / 2);
      break;
    default:
      break;
  }
  DrawCodes(x, y, align, codes_, count);
}

void hgeFont::SetColor(std::uint32_t col) {
  // Example: 0x80FFFFFF with alpha scale 0.5 stores 0x40FFFFFF; the product is clamped to 0..255
  // and truncated.
  const float alpha = std::clamp(static_cast<float>(col >> 24) * fAlphaScale, 0.0f, 255.0f);
  const std::uint32_t scaled = (col & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
  // Text drawers set their colour on every draw; the glyphs already have it.
  if (scaled == dwCol) return;
  dwCol = scaled;
  // Every code in defined_ got a sprite in DefineGlyph, so FindGlyph finds it; glyphs are defined
  // only while loading, before any of these setters can run.
  for (std::uint32_t code : defined_) FindGlyph(code)->sprite->SetColor(dwCol);
}

void hgeFont::SetZ(float z) {
  fZ = z;
  for (std::uint32_t code : defined_) FindGlyph(code)->sprite->SetZ(z);
}

void hgeFont::SetBlendMode(int blend) {
  nBlend = blend;
  for (std::uint32_t code : defined_) FindGlyph(code)->sprite->SetBlendMode(blend);
}
