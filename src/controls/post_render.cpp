/*
 * Draws the current screen's layer named after the control's id.
 */
#include "controls/post_render.h"

#include "framework/agame_window.h"
#include "framework/iscreen.h"

PostRender::PostRender(const std::string& id, int guiId, float x, float y, float w, float h)
    : AControl(id, guiId, x, y, w, h, "post_render") {}

void PostRender::Render() {
  // The flag is set while the layer draws and is cleared on any exit, so a nested call returns at
  // once.
  if (m_rendering) return;
  const std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  if (!screen) return;
  struct Depth {
    bool& flag;
    explicit Depth(bool& f) : flag(f) { flag = true; }
    ~Depth() { flag = false; }
  } depth(m_rendering);
  screen->RenderLayer(GetId());
}
