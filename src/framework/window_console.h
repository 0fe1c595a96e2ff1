// What the game window needs of the in-game console: a control it can show
// and hide in a GUI of its own. The console control implements it.
#pragma once

class hgeGUIObject;

class IWindowConsole {
 public:
  virtual ~IWindowConsole() = default;
  // The control the window's console GUI holds.
  virtual hgeGUIObject* GetGuiObject() = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};
