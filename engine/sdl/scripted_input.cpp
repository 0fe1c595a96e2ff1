/*
 * Parses a line-based script of timed input steps: each line that is not blank and does not start
 * with '#' holds a time (a frame number, or seconds ending in 's'), an action word and that
 * action's arguments. ParseScriptedInput splits the text into lines, drops a trailing carriage
 * return and hands each line to ParseStep, which reads words through LineReader and, for key and
 * text actions, takes the rest of the line. The first bad line stops the parse with "name:line:
 * reason" and leaves *steps unchanged; only a script that parses in full replaces it.
 */
#include "sdl/scripted_input.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "file_read.h"

namespace engine {
namespace {

// The largest frame number accepted; it fits in the int field it is stored in.
constexpr long kMaxFrame = 100000000;

struct ActionName {
  const char* name;
  ScriptedInputStep::Action action;
};

// Action words are compared exactly, so case matters: "Move" is unknown.
constexpr ActionName kActions[] = {
    {"move", ScriptedInputStep::Action::Move},       {"press", ScriptedInputStep::Action::Press},
    {"release", ScriptedInputStep::Action::Release}, {"click", ScriptedInputStep::Action::Click},
    {"keydown", ScriptedInputStep::Action::KeyDown}, {"keyup", ScriptedInputStep::Action::KeyUp},
    {"key", ScriptedInputStep::Action::Key},         {"type", ScriptedInputStep::Action::Type},
    {"text", ScriptedInputStep::Action::Text},       {"window", ScriptedInputStep::Action::Window},
};

struct WindowEventName {
  const char* name;
  SDL_WindowEventID event;
};

constexpr WindowEventName kWindowEvents[] = {
    {"focus_lost", SDL_WINDOWEVENT_FOCUS_LOST}, {"focus_gained", SDL_WINDOWEVENT_FOCUS_GAINED},
    {"minimized", SDL_WINDOWEVENT_MINIMIZED},   {"restored", SDL_WINDOWEVENT_RESTORED},
    {"hidden", SDL_WINDOWEVENT_HIDDEN},         {"shown", SDL_WINDOWEVENT_SHOWN},
    {"close", SDL_WINDOWEVENT_CLOSE},
};

// Splits one line into words, keeping what follows each word for the
// actions that take the rest of the line.
class LineReader {
 public:
  explicit LineReader(const std::string& line) : m_line(line) {}

  bool AtEnd() {
    SkipSpaces();
    return m_pos >= m_line.size();
  }
  std::string Word() {
    SkipSpaces();
    const std::size_t start = m_pos;
    while (m_pos < m_line.size() && !IsSpace(m_line[m_pos])) ++m_pos;
    return m_line.substr(start, m_pos - start);
  }
  // Everything after the single space or tab that ends the last word.
  std::string Rest() {
    // Only one separator is skipped, so for a text action further spaces or tabs belong to the
    // text.
    if (m_pos < m_line.size()) ++m_pos;
    std::string rest = m_line.substr(m_pos);
    m_pos = m_line.size();
    return rest;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t'; }
  void SkipSpaces() {
    while (m_pos < m_line.size() && IsSpace(m_line[m_pos])) ++m_pos;
  }

  // A reference to the caller's string: the reader must not outlive that line.
  const std::string& m_line;
  std::size_t m_pos = 0;
};

bool ParseInt(const std::string& word, long min, long max, long* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(word.c_str(), &end, 10);
  // *end != '\0' rejects trailing characters such as "12x"; errno catches values that overflow
  // long.
  if (errno != 0 || *end != '\0' || n < min || n > max) return false;
  *value = n;
  return true;
}

bool ParseWhen(const std::string& word, ScriptedInputStep* step) {
  long frame = 0;
  // Only plain digits count as a frame, so "+5" and "-1" are refused; an all-digit word above
  // kMaxFrame falls through and then fails the seconds test, because it does not end in 's'.
  if (word.find_first_not_of("0123456789") == std::string::npos &&
      ParseInt(word, 0, kMaxFrame, &frame)) {
    step->frame = static_cast<int>(frame);
    return true;
  }
  // "2.5s" passes: it ends in 's' and the first character other than a digit or a dot is that 's',
  // at index 3 = size - 1. A lone "s" is refused by the length test.
  if (word.size() < 2 || word.back() != 's' ||
      word.find_first_not_of("0123456789.") != word.size() - 1)
    return false;
  char* end = nullptr;
  const double seconds = std::strtod(word.c_str(), &end);
  // strtod must use every character before the 's': "1.2.3s" passes the filter above, but the
  // parse stops after "1.2" and the word is refused, as is ".s", where nothing is parsed.
  if (end != word.c_str() + word.size() - 1 || !std::isfinite(seconds) || seconds > 1e6)
    return false;
  step->seconds = seconds;
  return true;
}

// "\n" and "\\" are the only escapes: the file is line-based.
bool Unescape(const std::string& raw, std::string* text, std::string* reason) {
  text->clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      *text += raw[i];
      continue;
    }
    // A backslash at the very end sees '\0' and is reported as an unknown escape.
    const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (next == 'n') {
      *text += '\n';
    } else if (next == '\\') {
      *text += '\\';
    } else {
      *reason = "unknown escape in text (only \\n and \\\\)";
      return false;
    }
    ++i;
  }
  return true;
}

bool ParsePoint(LineReader& reader, bool required, ScriptedInputStep* step, std::string* reason) {
  // The point is optional only when nothing follows; a single word there must still be followed by
  // a second number.
  if (!required && reader.AtEnd()) return true;
  long x = 0, y = 0;
  const std::string wx = reader.Word();
  const std::string wy = reader.Word();
  if (!ParseInt(wx, -100000, 100000, &x) || !ParseInt(wy, -100000, 100000, &y)) {
    *reason = "expected a point X Y";
    return false;
  }
  step->hasPoint = true;
  step->x = static_cast<int>(x);
  step->y = static_cast<int>(y);
  return true;
}

bool ParseStep(const std::string& line, ScriptedInputStep* step, std::string* reason) {
  using Action = ScriptedInputStep::Action;
  LineReader reader(line);
  const std::string when = reader.Word();
  if (!ParseWhen(when, step)) {
    *reason = "bad time '" + when + "' (a frame number, or seconds such as 2.5s)";
    return false;
  }
  const std::string name = reader.Word();
  bool known = false;
  // No break: every entry is compared, and since the names are distinct at most one matches.
  for (const ActionName& a : kActions)
    if (name == a.name) {
      step->action = a.action;
      known = true;
    }
  if (!known) {
    *reason = name.empty() ? "missing action" : "unknown action '" + name + "'";
    return false;
  }
  // The key and text cases return from inside the switch: Rest has already used up the line, so
  // the trailing-words check below does not apply to them.
  switch (step->action) {
    case Action::Move:
      if (!ParsePoint(reader, true, step, reason)) return false;
      break;
    case Action::Press:
    case Action::Release:
    case Action::Click: {
      const std::string button = reader.Word();
      if (button == "left") {
        step->button = SDL_BUTTON_LEFT;
      } else if (button == "right") {
        step->button = SDL_BUTTON_RIGHT;
      } else {
        *reason = "expected the button left or right, not '" + button + "'";
        return false;
      }
      if (!ParsePoint(reader, false, step, reason)) return false;
      break;
    }
    case Action::KeyDown:
    case Action::KeyUp:
    case Action::Key: {
      // Names such as "Left Shift" hold spaces.
      std::string key = reader.Rest();
      // Both ends are trimmed; on an all-blank rest the first erase leaves an empty string, and
      // npos + 1 wraps to 0, so the second erase does nothing.
      key.erase(0, key.find_first_not_of(" \t"));
      key.erase(key.find_last_not_of(" \t") + 1);
      if (key.empty()) {
        *reason = "expected a key name";
        return false;
      }
      step->scancode = SDL_GetScancodeFromName(key.c_str());
      if (step->scancode == SDL_SCANCODE_UNKNOWN) {
        *reason = "unknown key '" + key + "'";
        return false;
      }
      return true;
    }
    case Action::Window: {
      const std::string event = reader.Word();
      for (const WindowEventName& w : kWindowEvents)
        if (event == w.name) step->windowEvent = w.event;
      // No event name matched when windowEvent still equals SDL_WINDOWEVENT_NONE.
      if (step->windowEvent == SDL_WINDOWEVENT_NONE) {
        *reason = event.empty() ? "expected a window event"
                                : "unknown window event '" + event + "'";
        return false;
      }
      break;
    }
    case Action::Type:
    case Action::Text: {
      // The raw rest keeps inner and trailing spaces; only the single separator after the action
      // word is gone.
      const std::string raw = reader.Rest();
      if (raw.empty()) {
        *reason = "expected text to type";
        return false;
      }
      return Unescape(raw, &step->text, reason);
    }
  }
  // Move, Press, Release, Click and Window end here; any further word fails the line.
  if (!reader.AtEnd()) {
    *reason = "unexpected '" + reader.Word() + "'";
    return false;
  }
  return true;
}

}  // namespace

bool ScriptedInputStep::operator==(const ScriptedInputStep& o) const {
  return frame == o.frame && seconds == o.seconds && action == o.action &&
         hasPoint == o.hasPoint && x == o.x && y == o.y && button == o.button &&
         scancode == o.scancode && text == o.text && windowEvent == o.windowEvent;
}

bool ParseScriptedInput(const std::string& text, const std::string& name,
                        std::vector<ScriptedInputStep>* steps, std::string* error) {
  std::istringstream in(text);
  std::string line;
  std::vector<ScriptedInputStep> parsed;
  // The counter goes up for every line, blank and comment lines included, so the numbers in errors
  // match the file.
  for (int number = 1; std::getline(in, line); ++number) {
    // Files with CRLF line ends parse like LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    ScriptedInputStep step;
    std::string reason;
    if (!ParseStep(line, &step, &reason)) {
      *error = name + ":" + std::to_string(number) + ": " + reason;
      return false;
    }
    parsed.push_back(std::move(step));
  }
  *steps = std::move(parsed);
  return true;
}

bool LoadScriptedInput(const std::string& path, std::vector<ScriptedInputStep>* steps,
                       std::string* error) {
  std::string text, failure;
  // The failure text from the read is not passed on; the error names only the path.
  if (ReadFileOfKind(path, FileKind::kData, &text, &failure) != FileRead::kRead) {
    *error = path + ": can't read the input file";
    return false;
  }
  return ParseScriptedInput(text, path, steps, error);
}

}  // namespace engine
