// The developer console (id and kind "console"): covers the top half of the
// screen, shows the tail of the log file and runs one-line Lua commands,
// with history, cursor editing, paste and completion of the script
// function names. The program's standard output goes into the log file, so
// whatever a command prints shows up here.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/acontrol.h"
#include "framework/window_console.h"

class hgeSprite;

class Console : public AControl, public IWindowConsole {
 public:
  // Typed or pasted text is taken only while the line is shorter than this.
  static constexpr std::size_t kLineLimit = 256;

  Console();
  ~Console() override;

  // Sizes the console to the top half of the screen, counts the lines above
  // the input line and redirects the standard output into the log file, or
  // leaves it where it was when no log file can be opened.
  void Init();
  // The layout part of Init, for a screen and a line height.
  void InitLayout(float screenWidth, float screenHeight, float lineHeight);

  void Render() override;
  // The keys that type no character: cursor and history keys, Delete and
  // Ctrl+V. Every other key acts through its character.
  bool KeyClick(int key, int chr) override;
  // One UTF-16 unit of typed text; Backspace (8), Tab (9), Enter (13) and
  // Escape (27) edit, complete or run the line.
  void CharInput(int unit) override;
  bool MouseLButton(bool down) override;
  // The line editing of one key (engine code, 0 for none) or character;
  // true when a character was added or removed.
  bool EditKey(int key, int chr);

  hgeGUIObject* GetGuiObject() override { return this; }
  bool IsVisible() const override { return bVisible; }
  // Showing brings the log tail up to date first.
  void SetVisible(bool visible) override;

  // Shows the log tail around scroll (0 the beginning, 1 the end).
  void Refresh(float scroll);
  // Keeps the last lines that fit, or pads at the top so the text sits at
  // the bottom of the box.
  void SetText(const std::string& text);
  // The n lines of the log whose middle lies at scroll; the whole log while
  // it has no more than n lines. Throws "no file!".
  std::string ReadLogTail(int n, float scroll, const std::string& logFile);

  const std::string& GetText() const { return m_text; }
  const std::string& GetLine() const { return m_line; }
  int GetCursor() const { return m_cursor; }
  int GetLineCount() const { return m_lineCount; }
  float GetInputLineY() const { return m_inputY; }
  const std::vector<std::string>& GetHistory() const { return m_history; }
  void SetLine(const std::string& line);
  // Where commands and listings are written (the standard output).
  void SetOutput(std::FILE* out) { m_out = out; }

 private:
  static bool IsEditingKey(int key);
  // EditKey's steps. The erasing ones take the line as EditKey read it.
  bool EraseBeforeCursor(std::u32string* line);
  void EraseAtCursor(std::u32string* line);
  // Up (back) and Down walk the history round; the line becomes the entry.
  void RecallHistory(bool back);
  // A key that no case of EditKey takes: Ctrl+V pastes the clipboard's first
  // line, a character is typed; both at the cursor and up to the line limit.
  bool TypeAtCursor(int key, int chr, std::u32string* line);
  void RunLine();
  void Complete();
  std::string LogFileName() const;

  float m_inputY = 128.0f;
  int m_lineCount = 0;
  std::string m_text;
  std::string m_line;
  std::vector<std::string> m_history;
  int m_historyIndex = 0;
  int m_cursor = 0;
  char32_t m_highSurrogate = 0;  // the first half of a pair, until the second comes
  // The character typed last and where, until anything else edits the line.
  char32_t m_lastTyped = 0;
  int m_lastTypedAt = 0;
  bool m_lButton = false;
  std::string m_tail;  // the last log read
  std::FILE* m_out = stdout;
  std::unique_ptr<hgeSprite> m_back;
};
