/*
 * Counts a delay down by each frame's time and, on the update that uses it up, switches the
 * location's search panel to images mode; that update and every later one report the effect done.
 */
#include "screens/location/to_image_effect.h"

#include "screens/location/location_screen.h"

ToImageEffect::ToImageEffect(const std::weak_ptr<LocationScreen>& location, float delaySeconds)
    : ALocationPostEffect(ToImageEffectKeys()), m_delayLeft(delaySeconds), m_location(location) {}

bool ToImageEffect::Update(float dt) {
  if (m_delayLeft <= 0.0f) return true;
  m_delayLeft -= dt;
  if (m_delayLeft > 0.0f) return false;
  if (const std::shared_ptr<LocationScreen> location = m_location.lock())
    location->Panel().SetListMode(LocationScreen::kImagesMode);
  return true;
}
