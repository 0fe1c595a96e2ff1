/*
 * Turns parsed script steps into synthetic SDL events, one frame at a time. Frame first releases
 * the buttons clicked in the frame before, then runs, in file order, every step not yet run whose
 * frame or time has come, then adds at most one character of pending typing. State shared across
 * frames includes the pointer position that button events reuse, whether the window has heard the
 * pointer enter, the queued click releases, and the typing buffer with its read offset. m_done
 * runs parallel to m_steps, so each step runs once.
 */
#include "sdl/scripted_input_player.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Float frame times summed over many frames land a hair below the mark.
constexpr double kTimeSlack = 1e-6;

// Only type, state, symbol and scancode are set; every other field, modifiers and window id
// included, stays zero.
SDL_Event KeyEvent(SDL_Keycode sym, SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  return event;
}

// A continuation or invalid lead byte counts as 1, so scans always advance; for example 0xE2 gives
// 3 and 0x9C gives 1.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// One done flag per step, at the same index, all false at the start.
ScriptedInputPlayer::ScriptedInputPlayer(std::vector<ScriptedInputStep> steps)
    : m_steps(std::move(steps)), m_done(m_steps.size(), false) {}

// Steps are marked done, so a frame step whose frame was skipped still runs on the first later
// frame. A timed step at 2.5 s is due when the summed time is 2.4999999.
bool ScriptedInputPlayer::Due(const ScriptedInputStep& step, int frame, double time) const {
  return step.frame >= 0 ? frame >= step.frame : time + kTimeSlack >= step.seconds;
}

std::vector<SDL_Event> ScriptedInputPlayer::Frame(int frame, double time) {
  std::vector<SDL_Event> events;
  // The list is taken out first, so a Click run below queues its release for the next frame and
  // not for this one.
  const std::vector<Uint8> releases = std::move(m_releaseNextFrame);
  m_releaseNextFrame.clear();
  for (Uint8 button : releases) {
    // Each release repeats the pointer's last position before the button comes up.
    Motion(m_x, m_y, &events);
    Button(button, false, &events);
  }
  for (std::size_t i = 0; i < m_steps.size(); ++i) {
    if (m_done[i] || !Due(m_steps[i], frame, time)) continue;
    m_done[i] = true;
    Run(m_steps[i], &events);
  }
  // A Type step run this frame already sends its first character here.
  TypeNext(&events);
  return events;
}

void ScriptedInputPlayer::Run(const ScriptedInputStep& step, std::vector<SDL_Event>* events) {
  using Action = ScriptedInputStep::Action;
  switch (step.action) {
    case Action::Move: Motion(step.x, step.y, events); break;
    case Action::Press:
    case Action::Release:
    case Action::Click:
      // Button reads m_x and m_y, so the move has to come first to put the press at the step's
      // point.
      if (step.hasPoint) Motion(step.x, step.y, events);
      Button(step.button, step.action != Action::Release, events);
      if (step.action == Action::Click) m_releaseNextFrame.push_back(step.button);
      break;
    case Action::KeyDown:
    case Action::KeyUp:
    case Action::Key: {
      // The key symbol follows the current keyboard layout for that scancode.
      const SDL_Keycode sym = SDL_GetKeyFromScancode(step.scancode);
      if (step.action != Action::KeyUp) events->push_back(KeyEvent(sym, step.scancode, true));
      if (step.action != Action::KeyDown) events->push_back(KeyEvent(sym, step.scancode, false));
      break;
    }
    case Action::Type:
      // Typing still under way goes first; the new text follows it.
      m_typing.erase(0, m_typed);
      // The offset drops back to 0 because the typed prefix is gone: with "abc", 1 typed, and new
      // "de", the buffer becomes "bcde".
      m_typed = 0;
      m_typing += step.text;
      break;
    case Action::Text: TextAtOnce(step.text, events); break;
    case Action::Window: {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.event = static_cast<Uint8>(step.windowEvent);
      events->push_back(event);
      break;
    }
  }
}

// Text events hold at most 31 bytes: longer text comes in several, each
// ending on a whole character. A line break is Enter, pressed in its place.
void ScriptedInputPlayer::TextAtOnce(const std::string& text, std::vector<SDL_Event>* events) {
  std::size_t start = 0;
  while (start < text.size()) {
    if (text[start] == '\n') {
      events->push_back(KeyEvent(SDLK_RETURN, SDL_SCANCODE_RETURN, true));
      events->push_back(KeyEvent(SDLK_RETURN, SDL_SCANCODE_RETURN, false));
      ++start;
      continue;
    }
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // One byte is kept for the terminator, which the zeroed event already holds; in SDL2 that
    // leaves 31 bytes. Forty ASCII bytes come as 31 then 9.
    const std::size_t room = sizeof event.text.text - 1;
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n') {
      // A sequence cut short at the end of the text counts only the bytes that are left.
      const std::size_t length =
          std::min(Utf8Length(static_cast<unsigned char>(text[end])), text.size() - end);
      // A character that would cross the limit starts the next event, so a 3-byte character at
      // offset 30 ends this event at 30 bytes.
      if (end + length - start > room) break;
      end += length;
    }
    // copy writes no terminator; the zeroed buffer ends the string.
    text.copy(event.text.text, end - start, start);
    events->push_back(event);
    start = end;
  }
}

void ScriptedInputPlayer::Motion(int x, int y, std::vector<SDL_Event>* events) {
  // The pointer comes into the window as a real one does: the window hears
  // it enter (the drawn cursor shows only over the window).
  if (!m_entered) {
    m_entered = true;
    SDL_Event enter{};
    enter.type = SDL_WINDOWEVENT;
    enter.window.event = SDL_WINDOWEVENT_ENTER;
    events->push_back(enter);
  }
  // Later button events and click releases use this position.
  m_x = x;
  m_y = y;
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = x;
  move.motion.y = y;
  events->push_back(move);
}

// clicks is always 1, so no multi-click count is ever reported.
void ScriptedInputPlayer::Button(Uint8 button, bool down, std::vector<SDL_Event>* events) const {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = m_x;
  event.button.y = m_y;
  events->push_back(event);
}

// One character: its key pressed, its text, its key released. Enter has no
// text; characters beyond ASCII come as text alone.
void ScriptedInputPlayer::TypeNext(std::vector<SDL_Event>* events) {
  // Nothing left gives no events; each frame takes one character at most.
  if (m_typed >= m_typing.size()) return;
  const unsigned char lead = static_cast<unsigned char>(m_typing[m_typed]);
  const std::size_t length = std::min(Utf8Length(lead), m_typing.size() - m_typed);
  const std::string character = m_typing.substr(m_typed, length);
  m_typed += length;
  const bool ascii = lead < 0x80;
  // Uppercase ASCII is sent as its lowercase key with no Shift, while its text keeps the case. sym
  // is used only for ASCII, so tolower on a non-ASCII lead has no effect on the output.
  const SDL_Keycode sym =
      lead == '\n' ? SDLK_RETURN : static_cast<SDL_Keycode>(std::tolower(lead));
  if (ascii) events->push_back(KeyEvent(sym, SDL_GetScancodeFromKey(sym), true));
  if (lead != '\n') {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // At most 31 bytes are copied; a character has 4 at most.
    character.copy(text.text.text, sizeof text.text.text - 1);
    events->push_back(text);
  }
  if (ascii) events->push_back(KeyEvent(sym, SDL_GetScancodeFromKey(sym), false));
}

}  // namespace engine
