/*
 * A developer console that edits one command line and runs it as Lua. The line is kept as UTF-8 in
 * m_line, while m_cursor counts characters; each edit turns the line into UTF-32, changes it and
 * writes it back. CharInput receives typed characters and joins surrogate pairs, and KeyClick
 * receives the keys that type nothing. Both end in EditKey, which erases, moves the cursor,
 * recalls history, types, runs or completes. Running a command prints it and any error to m_out,
 * the log. Refresh then reads the log file back through ReadLogTail, and SetText pads or trims the
 * text to the m_lineCount lines that InitLayout fits above the input line.
 */
#include "controls/console.h"

#include <hge.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/common.h"
#include "core/debug.h"
#include "core/program_services.h"
#include "core/utf16_text.h"
#include "core/debug_font.h"
#include "core/game_files.h"
#include "hgefont.h"
#include "hgefont_utf8.h"
#include "hgesprite.h"
#include "lua/lua_state.h"

namespace {

// The file name given in the "no file!" exception that ReadLogTail throws.
const char* const kConsoleFile = "src\\console";

// Lua's print and the script log separate their values with tabs, which the
// font has no glyph for: they become spaces up to the next stop.
constexpr int kTabStop = 8;

// Columns count characters, not bytes: a UTF-8 continuation byte (10xxxxxx) does not advance the
// column. For example, in "ab\tc" the tab sits at column 2, so it becomes 8 - 2 = 6 spaces and "c"
// lands at column 8.
std::string ExpandTabs(const std::string& text) {
  if (text.find('\t') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 16);
  int column = 0;
  for (const char c : text) {
    if (c == '\t') {
      const int spaces = kTabStop - column % kTabStop;
      out.append(static_cast<std::size_t>(spaces), ' ');
      column += spaces;
      continue;
    }
    out.push_back(c);
    if (c == '\n') {
      column = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;  // a character's first byte
    }
  }
  return out;
}

// Cursor positions index this UTF-32 form, so one cursor step is one character and not one byte.
std::u32string Wide(const std::string& utf8) {
  std::u32string out;
  DecodeUtf8(utf8.c_str(), out);
  return out;
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

int CountLineFeeds(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// The 256 by 256 bounds last only until Init. The console is not static, so it takes input, and it
// stays hidden until SetVisible shows it.
Console::Console() : AControl("console", 0, 0.0f, 0.0f, 256.0f, 256.0f, "console") {
  bStatic = false;
  SetEnabledFlag(true);
  SetVisibleFlag(false);
}

Console::~Console() = default;

void Console::Init() {
  const float width = static_cast<float>(hge->System_GetState(HGE_SCREENWIDTH));
  const float height = static_cast<float>(hge->System_GetState(HGE_SCREENHEIGHT));
  hgeFont* font = GetDebugFont();
  // Without a debug font, a line is taken to be 16 pixels high.
  InitLayout(width, height, font ? font->GetHeight() * font->GetScale() : 16.0f);
  m_out = stdout;
  // A log that cannot be opened (a read-only user folder) stops nothing: the
  // engine's lines then go to stderr, which says once why, and standard
  // output stays where it was.
  const std::string log = LogFileName();
  // With no log file name, standard output is left alone.
  if (log.empty()) return;
  AppendStandardOutputTo(log);
}

void Console::InitLayout(float screenWidth, float screenHeight, float lineHeight) {
  // Example: on a 600-pixel-high screen with 20-pixel lines, the box is 300 high and the input
  // line sits at y 280. The loop then fits 280 / 20 = 14 lines, so m_text starts as 14 line feeds
  // and the box starts blank.
  SetBounds(hgeRect(0.0f, 0.0f, screenWidth, screenHeight / 2.0f));
  m_inputY = screenHeight / 2.0f - lineHeight;
  m_text.clear();
  m_lineCount = 0;
  // Guards a zero line height as well.
  float space = m_inputY;
  // A zero or negative line height ends the loop at once, leaving no lines.
  while (lineHeight > 0.0f && space >= lineHeight) {
    space -= lineHeight;
    m_text += "\n";
    ++m_lineCount;
  }
  m_line.clear();
  m_cursor = 0;
}

std::string Console::LogFileName() const { return hge->System_GetState(HGE_LOGFILE); }

void Console::SetVisible(bool visible) {
  // Only the change from hidden to shown reads the log. The flush puts everything written so far
  // into the file, and scroll 1 shows its end.
  if (visible && !bVisible) {
    std::fflush(m_out);
    // The console must open even when the log cannot be read.
    try {
      Refresh(1.0f);
    } catch (const crush_exception&) {
    }
  }
  SetVisibleFlag(visible);
}

// Clearing m_lastTyped keeps the console key's undo in KeyClick from erasing a character of the
// new line.
void Console::SetLine(const std::string& line) {
  m_lastTyped = 0;
  m_line = line;
  m_cursor = static_cast<int>(Wide(m_line).size());
}

void Console::Render() {
  // The sprite is made on the first render. It has no texture and is 1 by 1, stretched over the
  // box as a black background.
  if (!m_back) m_back = std::make_unique<hgeSprite>(0, 0.0f, 0.0f, 1.0f, 1.0f);
  m_back->SetColor(0xFF000000u);
  m_back->RenderStretch(rect.x1, rect.y1, rect.x2, rect.y2);
  if (hgeFont* font = GetDebugFont()) {
    // The debug font is shared, so its colour is put back after drawing.
    const std::uint32_t saved = font->GetColor();
    font->SetColor(0xFF00FF00u);
    font->printfb(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1,
                  HGETEXT_LEFT | HGETEXT_TOP, "%s", m_text.c_str());
    const std::string prompt = ">" + m_line;
    font->Render(rect.x1, rect.y1 + m_inputY, HGETEXT_LEFT, prompt.c_str());
    const std::u32string wide = Wide(m_line);
    // The bar's x is the width of the prompt up to the cursor. Example: with line "héllo" and
    // cursor 2, it is the width of ">hé", found by turning the first two characters back into
    // UTF-8.
    const std::string before = ">" + Utf8(wide.substr(0, static_cast<std::size_t>(m_cursor)));
    font->Render(rect.x1 + font->GetStringWidth(before.c_str(), false), rect.y1 + m_inputY,
                 HGETEXT_LEFT, "|");
    font->SetColor(saved);
  }
  AControl::Render();
}

// Releasing the button picks how far into the log to look: the click's height within the box
// becomes the scroll. Example: in a 300-high box, a click at y 75 gives scroll 0.25. A click below
// the box counts as 1.
bool Console::MouseLButton(bool down) {
  m_lButton = down;
  if (!down) {
    float x = 0.0f, y = 0.0f;
    hge->Input_GetMousePos(&x, &y);
    const float height = rect.y2 - rect.y1;
    const float scroll = height > 0.0f ? std::min(y / height, 1.0f) : 1.0f;
    Refresh(scroll);
  }
  return false;
}

void Console::Refresh(float scroll) {
  // The flush comes first so lines just written are in the file before it is read.
  std::fflush(m_out);
  SetText(ReadLogTail(m_lineCount, scroll, LogFileName()));
}

// Example: with 14 lines, a text with 20 line feeds keeps what follows the 15th feed from the end,
// which is the last 14 lines. A text with 3 feeds gets 11 feeds in front, which pushes it to the
// bottom of the box.
void Console::SetText(const std::string& shown) {
  const std::string text = ExpandTabs(shown);
  const int lines = CountLineFeeds(text);
  if (lines > m_lineCount) {
    // After the (N + 1)-th line feed from the end.
    int seen = 0;
    std::size_t pos = text.size();
    // Since the text has more than m_lineCount feeds, the break always comes before pos reaches 0,
    // and pos is left on that feed.
    while (pos > 0) {
      --pos;
      if (text[pos] == '\n' && ++seen == m_lineCount + 1) break;
    }
    m_text = text.substr(pos + 1);
  } else if (lines < m_lineCount) {
    m_text = std::string(static_cast<std::size_t>(m_lineCount - lines), '\n') + text;
  } else {
    m_text = text;
  }
}

std::string Console::ReadLogTail(int n, float scroll, const std::string& logFile) {
  std::string text, failure;
  if (!ReadGameFile(logFile, &text, &failure))
    throw crush_exception(kConsoleFile, 413, "no file! " + failure);
  const int lines = CountLineFeeds(text);
  // A log that fits is shown whole (SetText puts it at the bottom).
  if (lines <= n) {
    m_tail = text;
    return m_tail;
  }
  const float half = static_cast<float>(n) / static_cast<float>(lines) * 0.5f;
  float s = scroll;
  if (s + half > 1.0f) s = 1.0f - half;
  if (s < half) s = half;
  const int skip = static_cast<int>((s - half) * static_cast<float>(lines) + 0.5f);
  std::size_t start = 0;
  // skip is at most lines - n, which is less than the number of feeds, so each find meets a feed.
  for (int i = 0; i < skip; ++i) start = text.find('\n', start) + 1;
  std::size_t end = start;
  // A last line with no line feed after it runs to the end of the text, which is why end can
  // become npos.
  for (int i = 0; i < n && end != std::string::npos; ++i) {
    end = text.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  m_tail = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return m_tail;
}

// Keys that type no character; the others act through their characters,
// which reach CharInput in the order they were typed, several in a frame.
bool Console::KeyClick(int key, int chr) {
  // These four keys arrive again as characters through CharInput, which does their editing.
  // Handling them here too would do each one twice.
  switch (key) {
    case HGEK_BACKSPACE:
    case HGEK_TAB:
    case HGEK_ESCAPE:
    case HGEK_ENTER:
      return false;
    // The console key's character reaches CharInput before this key event. If that character was
    // the last one typed, and the cursor is still just past it, it is erased again.
    case HGEK_GRAVE:
      // The console's own key typed its character before it got here.
      if (chr > 0 && m_lastTyped == static_cast<char32_t>(chr) && m_cursor == m_lastTypedAt + 1)
        EditKey(HGEK_BACKSPACE, 8);
      m_lastTyped = 0;
      return false;
    default:
      break;
  }
  // Ctrl+V goes through EditKey to TypeAtCursor. Any other key that is not an editing key acts
  // only through its character.
  const bool paste = key == HGEK_V && hge->Input_GetKeyState(HGEK_CTRL);
  if (!paste && !IsEditingKey(key)) return false;
  m_lastTyped = 0;
  return EditKey(key, chr);
}

void Console::CharInput(int unit) {
  // These units edit the line and drop any half surrogate pair that is waiting.
  if (unit == HGEK_BACKSPACE || unit == HGEK_TAB || unit == HGEK_ENTER || unit == HGEK_ESCAPE) {
    m_highSurrogate = 0;
    m_lastTyped = 0;
    EditKey(unit, unit);
    return;
  }
  char32_t character = static_cast<char32_t>(unit);
  // A high surrogate types nothing on its own and waits for the next unit.
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    m_highSurrogate = character;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (!m_highSurrogate) return;  // half a pair
    // Example: the units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    character = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (character - 0xDC00);
  }
  m_highSurrogate = 0;
  // Other control characters (a line feed) type nothing.
  if (character < 0x20 || character == 0x7F) return;
  // The character and its position (the cursor before it moved) are kept only when typing it
  // actually changed the line. The console-key check in KeyClick compares against them.
  m_lastTyped = 0;
  if (EditKey(0, static_cast<int>(character))) {
    m_lastTyped = character;
    m_lastTypedAt = m_cursor - 1;
  }
}

bool Console::IsEditingKey(int key) {
  switch (key) {
    case HGEK_END:
    case HGEK_HOME:
    case HGEK_LEFT:
    case HGEK_RIGHT:
    case HGEK_UP:
    case HGEK_DOWN:
    case HGEK_DELETE:
      return true;
    default:
      return false;
  }
}

// The cursor is clamped because m_line may have changed since the cursor was last set. Only
// erasing before the cursor and typing return true.
bool Console::EditKey(int key, int chr) {
  std::u32string line = Wide(m_line);
  const int length = static_cast<int>(line.size());
  m_cursor = std::clamp(m_cursor, 0, length);
  switch (key) {
    case HGEK_BACKSPACE:
      return EraseBeforeCursor(&line);
    case HGEK_TAB:
    case HGEK_ESCAPE:
      // Tab and Escape both complete the line.
      Complete();
      return false;
    case HGEK_ENTER:
      RunLine();
      return false;
    case HGEK_END:
      m_cursor = length;
      return false;
    case HGEK_HOME:
      m_cursor = 0;
      return false;
    case HGEK_LEFT:
      m_cursor = std::max(0, m_cursor - 1);
      return false;
    case HGEK_RIGHT:
      m_cursor = std::min(length, m_cursor + 1);
      return false;
    case HGEK_UP:
    case HGEK_DOWN:
      RecallHistory(key == HGEK_UP);
      return false;
    case HGEK_DELETE:
      EraseAtCursor(&line);
      return false;
    // The console key typed as a key changes nothing. Its character, if it has one, still arrives
    // through CharInput as key 0.
    case HGEK_GRAVE:
      return false;
    default:
      return TypeAtCursor(key, chr, &line);
  }
}

// Backspace on an empty line, or with the cursor at 0, changes nothing and returns false.
bool Console::EraseBeforeCursor(std::u32string* line) {
  if (line->empty() || m_cursor <= 0) return false;
  --m_cursor;
  line->erase(static_cast<std::size_t>(m_cursor), 1);
  m_line = Utf8(*line);
  return true;
}

void Console::EraseAtCursor(std::u32string* line) {
  if (line->empty() || m_cursor >= static_cast<int>(line->size())) return;
  line->erase(static_cast<std::size_t>(m_cursor), 1);
  m_line = Utf8(*line);
}

// m_historyIndex is the entry to show next, and it wraps round. Example: with history [a, b, c]
// and index 2, Up shows c, then b, then a, and the index goes from -1 round to 2.
void Console::RecallHistory(bool back) {
  if (m_history.empty()) return;
  const int count = static_cast<int>(m_history.size());
  // The stored index may be out of range, so it is clamped before use.
  m_historyIndex = std::clamp(m_historyIndex, 0, count - 1);
  m_line = m_history[static_cast<std::size_t>(m_historyIndex)];
  m_historyIndex += back ? -1 : 1;
  if (m_historyIndex < 0) m_historyIndex = count - 1;
  if (m_historyIndex >= count) m_historyIndex = 0;
  m_cursor = static_cast<int>(Wide(m_line).size());
}

bool Console::TypeAtCursor(int key, int chr, std::u32string* line) {
  // The limit is measured in UTF-8 bytes of the line and is checked before the insert, so one
  // paste or character is taken whole.
  if (m_line.size() >= kLineLimit) return false;
  // Ctrl+V types no character on every system, so it is tested first.
  if (key == HGEK_V && hge->Input_GetKeyState(HGEK_CTRL)) {
    std::u32string paste = Wide(GetTextFromClipboard());
    // Only the clipboard's text before its first line break is pasted.
    const std::size_t lineBreak = paste.find_first_of(U"\r\n");
    if (lineBreak != std::u32string::npos) paste.erase(lineBreak);
    line->insert(static_cast<std::size_t>(m_cursor), paste);
    m_cursor += static_cast<int>(paste.size());
    m_line = Utf8(*line);
    return true;
  }
  // A key that carries no character types nothing.
  if (chr == 0) return false;
  line->insert(line->begin() + m_cursor, static_cast<char32_t>(chr));
  ++m_cursor;
  m_line = Utf8(*line);
  return true;
}

// An empty line only resets the cursor; it is neither run nor added to the history.
void Console::RunLine() {
  if (m_line.empty()) {
    m_cursor = 0;
    return;
  }
  // The command is echoed to the log so it shows above its own output.
  std::fprintf(m_out, "%s\n", m_line.c_str());
  std::fflush(m_out);
  lua_State* L = GetProgramServices().lua;
  if (L) {
    // Restoring the stack top drops the chunk's results or its error value.
    const int top = lua_gettop(L);
    std::string error;
    // A C++ exception thrown from inside the command is reported like a Lua error.
    try {
      int status = luaL_loadstring(L, m_line.c_str());
      if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
      if (status != 0) {
        // Lua's own wording for an error that is not text, e.g. error({}).
        const char* message = lua_tostring(L, -1);
        error = message ? message : "(error object is not a string)";
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
    // The command's results are not kept.
    lua_settop(L, top);
    if (!error.empty()) {
      std::fprintf(m_out, "%s\n", error.c_str());
      std::fflush(m_out);
    }
  }
  std::fflush(m_out);
  // The view scrolls to the end so the command, its output and any error are shown.
  Refresh(1.0f);
  // A line already in the history is not added again, and the index is left where it was. A new
  // line becomes the entry that Up recalls first.
  if (std::find(m_history.begin(), m_history.end(), m_line) == m_history.end()) {
    m_history.push_back(m_line);
    m_historyIndex = static_cast<int>(m_history.size()) - 1;
  }
  m_line.clear();
  m_cursor = 0;
}

// One matching name replaces the line, with the cursor at its end. Several names are printed one
// per line with a blank line after them, and shown through Refresh.
void Console::Complete() {
  if (m_line.empty()) return;
  const std::vector<std::string> names = lua_get_registered_names(m_line);
  if (names.empty()) return;
  if (names.size() == 1) {
    SetLine(names.front());
    return;
  }
  for (const std::string& name : names) std::fprintf(m_out, "%s\n", name.c_str());
  std::fprintf(m_out, "\n");
  std::fflush(m_out);
  Refresh(1.0f);
}
