// PostRender (kind "post_render"): a place in the GUI's drawing order where
// the current screen draws its own layer named by the control's id (a
// location's items between two groups of controls, for instance).
#pragma once

#include <string>

#include "controls/acontrol.h"

class PostRender : public AControl {
 public:
  PostRender(const std::string& id, int guiId, float x, float y, float w, float h);

  // The current screen's RenderLayer(id); nothing else, no children. A layer
  // that draws the GUI again does not come back here.
  void Render() override;

 private:
  bool m_rendering = false;
};
