/*
 * Pure helpers for an item's straight flight and for one fade step of its landing burst.
 */
#include "items/flight.h"

#include <algorithm>

float FlightFraction(float covered, float length) {
  // Zero, negative and NaN lengths all fail this test, so each counts as fully covered.
  if (!(length > 0.0f)) return 1.0f;
  return std::min(1.0f, std::max(0.0f, covered / length));
}

hgeVector FlightPoint(const hgeVector& start, const hgeVector& target, float fraction) {
  return start + (target - start) * fraction;
}

bool FadeLandingBurst(MagicParticles* burst, float dt) {
  if (!burst->IsInitialized()) return true;
  burst->Update(dt);
  if (burst->GetState() != 0) return false;
  burst->Reset();
  return true;
}
