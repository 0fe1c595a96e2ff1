// The straight flight of an item to its panel: from a start point toward a
// target on the high layer, by the fraction of the way covered.
#pragma once

#include "entities/entity.h"
#include "hgevector.h"
#include "particles/magic/magic_particles.h"

// Layer of a flying item: above everything on the field.
constexpr int kFlightLayer = Entity::kTopLayer;

// covered / length clamped to 0..1; a way of no length is covered.
float FlightFraction(float covered, float length);
// start + (target - start) x fraction.
hgeVector FlightPoint(const hgeVector& start, const hgeVector& target, float fraction);
// One step of the burst an item landed with; true once it has faded (it is
// then dropped) or when there is none.
bool FadeLandingBurst(MagicParticles* burst, float dt);
