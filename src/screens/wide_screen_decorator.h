// The bars around the game picture in full screen on a desktop of another
// aspect ratio: textured side bars, mirrored about the picture, when the
// desktop is wider; plain black bars above and below when it is taller. They
// are drawn in game units just outside the 1024 x 768 area, where the engine
// core leaves the margins of its letterboxed view.
#pragma once

#include <hge.h>

#include <functional>
#include <memory>

#include "hgerect.h"

class hgeSprite;

class WideScreenDecorator {
 public:
  // The desktop's size in pixels; false when it is not known.
  using DesktopSize = std::function<bool(int& width, int& height)>;

  // The desktop size comes from the primary display unless a source is given.
  explicit WideScreenDecorator(HGE* engine, DesktopSize desktopSize = nullptr);
  // The bar texture stays with the engine.
  virtual ~WideScreenDecorator();
  WideScreenDecorator(const WideScreenDecorator&) = delete;
  WideScreenDecorator& operator=(const WideScreenDecorator&) = delete;

  // Loads the bar picture named in the ini, then lays the bars out.
  void Load();
  // Fits the bars to the desktop; run again whenever the video mode changes.
  void Layout();
  // Full screen only; loads on the first frame that allows it.
  void Render();

  bool IsEnabled() const { return m_enabled; }
  bool IsReloadPending() const { return m_reloadPending; }
  bool HasSideBars() const { return m_sideBars; }
  // Right or bottom bar.
  const hgeRect& GetBarA() const { return m_barA; }
  // Left or top bar.
  const hgeRect& GetBarB() const { return m_barB; }

 private:
  // The splash sequence keeps its steps smooth: the picture waits for its end.
  bool MayLoadNow() const;
  void RenderSideBar(const hgeRect& bar, const hgeSprite& sprite, bool mirrored);

  HGE* m_hge;
  DesktopSize m_desktopSize;
  bool m_enabled = true;
  bool m_reloadPending = true;
  bool m_sideBars = true;
  hgeRect m_barA{0, 0, 0, 0};
  hgeRect m_barB{0, 0, 0, 0};
  std::unique_ptr<hgeSprite> m_spriteA;
  std::unique_ptr<hgeSprite> m_spriteB;
};
