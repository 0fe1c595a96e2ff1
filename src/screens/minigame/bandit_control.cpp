/*
 * Ties a Bandit to an invisible GUI control so that GUI moves and resizes act on the bandit.
 * SetBandit sizes the control to the bandit's scaled sprite, OnMoved shifts the bandit by the same
 * delta, and FitToSize rescales it uniformly.
 */
#include "screens/minigame/bandit_control.h"

#include <sstream>

#include "hgesprite.h"
#include "items/bandit.h"

MiniGameScreen::BanditControl::BanditControl(const std::string& id, int guiId,
                                             const hgeRect& r)
    : AControl(id, guiId, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, "button") {}

MiniGameScreen::BanditControl::~BanditControl() = default;

void MiniGameScreen::BanditControl::SetBandit(Bandit* bandit) {
  m_bandit = bandit;
  // A null bandit, or one without a sprite, is still stored, but the bounds stay as they were.
  hgeSprite* sprite = bandit ? bandit->GetSprite() : nullptr;
  if (!sprite) return;
  const hgeVector at = bandit->GetPosition();
  const float scale = bandit->GetScaleX();
  SetBounds(
      hgeRect(at.x, at.y, at.x + sprite->GetWidth() * scale, at.y + sprite->GetHeight() * scale));
}

void MiniGameScreen::BanditControl::OnMoved(float dx, float dy) {
  if (!m_bandit) return;
  const hgeVector at = m_bandit->GetPosition();
  m_bandit->SetPosition(at.x + dx, at.y + dy);
}

void MiniGameScreen::BanditControl::FitToSize(float width, float height) {
  hgeSprite* sprite = m_bandit ? m_bandit->GetSprite() : nullptr;
  if (!sprite || (width <= 0.0f && height <= 0.0f)) return;
  if (sprite->GetWidth() <= 0.0f || sprite->GetHeight() <= 0.0f) return;
  // The arguments are only compared with each other; the scale comes from the control's current
  // side. E.g. a rectangle 100 wide and a 50x40 sprite with width >= height give scale 2, and the
  // bounds become 100x80.
  const float scale = width >= height ? (rect.x2 - rect.x1) / sprite->GetWidth()
                                      : (rect.y2 - rect.y1) / sprite->GetHeight();
  m_bandit->SetScale(scale);
  hgeRect fitted = rect;
  fitted.x2 = rect.x1 + sprite->GetWidth() * scale;
  fitted.y2 = rect.y1 + sprite->GetHeight() * scale;
  SetBounds(fitted);
}

void MiniGameScreen::BanditControl::DumpSpecial(std::string& out) const {
  if (!m_bandit) return;
  std::ostringstream line;
  // Appends, e.g., 'scale: 2.000000', since std::fixed prints six decimals.
  line << std::fixed << "scale: " << m_bandit->GetScaleX();
  out += line.str();
}
