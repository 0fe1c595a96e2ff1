// Input of one frame: key and button edges, held keys, the last key and its
// character, the wheel, the mouse position in game units, and the queue of
// input records that the frame's events produced.
#pragma once

#include <hge.h>
#include <SDL.h>

#include <bitset>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class InputState {
 public:
  // Maps window coordinates to game units.
  using MouseMapper = std::function<void(float wx, float wy, float* gx, float* gy)>;
  void SetMouseMapper(MouseMapper mapper) { m_mapper = std::move(mapper); }

  // Before the frame's events: edges, the last key, the wheel and the records go.
  void BeginFrame();
  void HandleEvent(const SDL_Event& event);

  bool KeyDown(int key) const { return Valid(key) && m_pressed[key]; }
  bool KeyUp(int key) const { return Valid(key) && m_released[key]; }
  bool KeyState(int key) const { return Valid(key) && m_held[key]; }
  int LastKey() const { return m_lastKey; }
  int LastChar() const { return m_lastChar; }
  int Wheel() const { return m_wheel; }
  void MousePos(float* x, float* y) const;
  void SetMousePos(float x, float y);
  bool MouseOver() const { return m_mouseOver; }
  void SetMouseOver(bool over) { m_mouseOver = over; }

  bool PopEvent(hgeInputEvent* event);
  std::vector<hgeInputEvent> Pending() const { return {m_queue.begin(), m_queue.end()}; }

  // States 32 and 33: presses are not recorded; held buttons are let go.
  void SetIgnoreButtons(bool ignore);
  void SetIgnoreRightButton(bool ignore);
  bool IgnoreButtons() const { return m_ignoreButtons; }
  bool IgnoreRightButton() const { return m_ignoreRight; }

 private:
  static bool Valid(int key) { return key > 0 && key < 256; }
  void Push(int type, int key, int flags, int chr = 0, int wheel = 0);
  void PushChar(int unit, int flags);
  void OnKey(const SDL_KeyboardEvent& e, bool down);
  void OnButton(const SDL_MouseButtonEvent& e, bool down);
  void OnText(const char* utf8);
  void MapMouse(float wx, float wy);
  bool ButtonIgnored(int key) const;

  std::bitset<256> m_held, m_pressed, m_released;
  std::deque<hgeInputEvent> m_queue;
  int m_lastKey = 0;
  int m_lastChar = 0;
  int m_wheel = 0;
  float m_x = 0.0f, m_y = 0.0f;
  bool m_mouseOver = false;
  bool m_ignoreButtons = false;
  bool m_ignoreRight = false;
  MouseMapper m_mapper;
};

}  // namespace engine
