// Switches the location's list of search items to pictures after a delay.
#pragma once

#include <memory>

#include "screens/location/alocation_effect.h"

class LocationScreen;

class ToImageEffect : public ALocationPostEffect {
 public:
  // The location owns its effects, so it is held weakly; a location gone by
  // the time the delay runs out is left alone.
  ToImageEffect(const std::weak_ptr<LocationScreen>& location, float delaySeconds);

  // Finished at once with no delay left; else on the update that uses it up,
  // which switches the list.
  bool Update(float dt) override;
  void Render() override {}
  bool OnClick(bool, const hgeVector&) override { return false; }

  float GetDelayLeft() const { return m_delayLeft; }

 private:
  float m_delayLeft;
  std::weak_ptr<LocationScreen> m_location;
};
