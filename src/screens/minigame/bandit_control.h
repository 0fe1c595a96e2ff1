// An invisible button per shooting-gallery target, through which the screen's
// GUI (and the scripts' control functions) move and size the target.
#pragma once

#include <string>

#include "controls/acontrol.h"
#include "screens/minigame/mini_game_screen.h"

class Bandit;

class MiniGameScreen::BanditControl : public AControl {
 public:
  BanditControl(const std::string& id, int guiId, const hgeRect& rect);
  ~BanditControl() override;

  // The rectangle takes the bandit's scaled picture.
  void SetBandit(Bandit* bandit);

  void OnMoved(float dx, float dy) override;
  // The larger argument picks the axis whose rectangle side sets a uniform
  // scale.
  void FitToSize(float width, float height) override;
  void DumpSpecial(std::string& out) const override;

 private:
  Bandit* m_bandit = nullptr;
};
